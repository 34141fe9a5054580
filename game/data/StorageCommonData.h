// StorageCommonData: persisted facts about the player: whether the rate-us prompt was answered.
//
//   if (!StorageManager::Instance()->GetStorage<StorageCommonData>()->IsRateUs()) ...
#pragma once

#include "data/StorageBase.h"

class StorageCommonData : public StorageBase {
public:
    static constexpr const char* ClassName = "StorageCommonData";

    bool IsRateUs() const { return _isRateUs; }
    void SetIsRateUs(bool value);

    std::string GetClassName() const override { return ClassName; }
    nlohmann::ordered_json ToJson() const override;
    void Populate(const nlohmann::ordered_json& json) override;

private:
    bool _isRateUs = false;
};
