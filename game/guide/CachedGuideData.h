// CachedGuideData: the guides and guide steps completed so far, in completion order. The guide
// system keeps it in step with the player data (StorageGuideData), so progress outlives a run.
//
//   CachedGuideData::Instance().RefreshData(stored->ListBigStepId());
//   bool done = Contains(CachedGuideData::Instance().ListGuideId, 3);
#pragma once

#include <vector>

namespace engine {
class Services;
}

class CachedGuideData {
    friend class engine::Services;  // made once per runtime

public:
    static CachedGuideData& Instance();

    std::vector<int> ListBigStepId;
    std::vector<int> ListGuideId;

    // Replaces the completed steps.
    void RefreshData(std::vector<int> list) { ListBigStepId = std::move(list); }
    // Replaces the completed guides.
    void RefreshGuides(std::vector<int> list) { ListGuideId = std::move(list); }

private:
    CachedGuideData() = default;
};
