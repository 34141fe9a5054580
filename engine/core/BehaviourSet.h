// BehaviourSet: the behaviours that have woken up, in creation order, for the Start, Update and
// FixedUpdate passes of the frame. Behaviours that wake during a pass wait in a pending list and
// join at the next pass, so a pass never sees the list change under it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;

class BehaviourSet {
public:
    void Add(Behaviour& behaviour);
    // Joins the pending ones (in creation order) and drops the dead.
    void Merge();
    // Calls `fn` on each behaviour present when the pass began that is still alive.
    void ForEach(const std::function<void(Behaviour&)>& fn);
    int size() const { return static_cast<int>(live_.size() + pending_.size()); }

private:
    std::vector<Ref<Behaviour>> live_;
    std::vector<Ref<Behaviour>> pending_;
};

}  // namespace engine
