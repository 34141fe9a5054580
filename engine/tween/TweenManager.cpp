/*
 * Holds shared handles to the running top-level tweens and steps them once per Advance. A tween
 * adopted by a sequence is skipped by all queries here and dropped at the next sweep, so it isn't
 * driven twice.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

void TweenManager::Add(TweenHandle tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        TweenHandle t = tweens_[i];  // a callback may clear the list
        if (!t->IsPlaying() || t->InSequence()) continue;
        // Each tween picks its own clock, so paused game time stops only the scaled ones.
        t->Advance(t->unscaled() ? unscaledDelta : scaledDelta);
        if (tweens_.empty()) return;
    }
    // Ended tweens leave only after the loop, which keeps the indices steady while stepping.
    std::erase_if(tweens_, [](const TweenHandle& t) { return !t->IsPlaying() || t->InSequence(); });
}

int TweenManager::Kill(const GameObject* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Completing a tween runs callbacks that may add others, so the loop walks a copy.
    std::vector<TweenHandle> copy = tweens_;
    for (const TweenHandle& t : copy) {
        if (t->InSequence() || !t->IsPlaying() || t->target() != target) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const GameObject* target) const {
    return target && std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenHandle& t) {
               return !t->InSequence() && t->IsPlaying() && t->target() == target;
           });
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenHandle& t) {
        return !t->InSequence() && t->IsPlaying();
    }));
}

void TweenManager::Clear() {
    std::vector<TweenHandle> all;
    all.swap(tweens_);
    for (const TweenHandle& t : all) t->Kill(false);
}

}  // namespace engine
