// StorageGuideData: persisted guide progress: the guides and the guide steps completed, in
// completion order, so that a guide is shown once per install.
//
//   auto guides = StorageManager::Instance()->GetStorage<StorageGuideData>();
//   CachedGuideData::Instance().RefreshData(guides->ListBigStepId());
#pragma once

#include <vector>

#include "data/StorageBase.h"

class StorageGuideData : public StorageBase {
public:
    static constexpr const char* ClassName = "StorageGuideData";

    const std::vector<int>& ListBigStepId() const { return _listBigStepId; }
    const std::vector<int>& ListGuideId() const { return _listGuideId; }
    void SetLists(std::vector<int> bigStepIds, std::vector<int> guideIds);

    std::string GetClassName() const override { return ClassName; }
    nlohmann::ordered_json ToJson() const override;
    void Populate(const nlohmann::ordered_json& json) override;

private:
    std::vector<int> _listBigStepId;
    std::vector<int> _listGuideId;
};
