// TweenManager: the runtime's running tweens, advanced once per frame (phase 6).
#pragma once

#include <vector>

#include "engine/tween/Tweener.h"

namespace engine {

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() { Clear(); }

    void Add(TweenHandle tween);
    // Tweens added while this runs start on the next call.
    void Advance(float scaledDelta, float unscaledDelta);
    // Kills the top-level tweens aimed at `target`; returns how many.
    int Kill(const GameObject* target, bool complete = false);
    bool IsTweening(const GameObject* target) const;
    int PlayingCount() const;
    // Kills every tween without completing it.
    void Clear();

private:
    std::vector<TweenHandle> tweens_;
};

}  // namespace engine
