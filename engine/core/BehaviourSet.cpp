/*
 * Keeps woken behaviours sorted by instance ID for the passes of a frame. Add only appends to
 * pending_; Merge drops dead refs and folds the rest into live_, which ForEach walks.
 */
#include "engine/core/BehaviourSet.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {
namespace {
bool ByCreation(const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
    return a->GetInstanceID() < b->GetInstanceID();
}
}  // namespace

void BehaviourSet::Add(Behaviour& behaviour) {
    pending_.emplace_back(&behaviour);
}

void BehaviourSet::Merge() {
    std::erase_if(live_, [](const Ref<Behaviour>& b) { return !b; });
    if (pending_.empty()) return;
    std::erase_if(pending_, [](const Ref<Behaviour>& b) { return !b; });
    // ByCreation dereferences both sides, so the null refs had to be erased first.
    std::sort(pending_.begin(), pending_.end(), ByCreation);
    size_t middle = live_.size();
    // With live IDs 1, 4 and pending 5, 6 appending is enough; with pending 2 the two sorted runs
    // are merged at `middle`.
    bool inOrder = live_.empty() || pending_.empty() || ByCreation(live_.back(), pending_.front());
    live_.insert(live_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    if (!inOrder)
        std::inplace_merge(live_.begin(), live_.begin() + static_cast<long>(middle), live_.end(), ByCreation);
}

void BehaviourSet::ForEach(const std::function<void(Behaviour&)>& fn) {
    // New behaviours land in pending_, so live_ holds still during the pass.
    for (size_t i = 0, n = live_.size(); i < n; ++i)
        if (Behaviour* b = live_[i].Get()) fn(*b);
}

}  // namespace engine
