/*
 * Turns elapsed seconds into eased progress and carries a tween from waiting to completed or
 * killed. Advance, a completing Kill and a parent sequence all go through SeekTo, which runs Begin
 * once, then Apply, OnUpdate and, at the end, Complete. Both end states are final.
 */
#include "engine/tween/Tweener.h"

#include <cmath>
#include <limits>

#include "engine/core/Guarded.h"

namespace engine {

// hasTarget_ records that a target was given, which later tells a destroyed target from none at
// all.
Tweener::Tweener(GameObject* target, float duration)
    : target_(target), hasTarget_(target != nullptr), duration_(std::max(0.0f, duration)) {}

TweenHandle Tweener::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenHandle Tweener::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenHandle Tweener::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

TweenHandle Tweener::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

TweenHandle Tweener::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1 for endless, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}

TweenHandle Tweener::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}

TweenHandle Tweener::SetTarget(GameObject* target) {
    target_ = target;
    hasTarget_ = target != nullptr;
    return shared_from_this();
}

float Tweener::TotalDuration() const {
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    // The delay counts once, not per loop: 0.2 + 0.5 * 3 = 1.7.
    return delay_ + duration_ * static_cast<float>(loops_);
}

bool Tweener::IsPlaying() const {
    return !killed_ && !completed_ && !TargetLost();
}

void Tweener::Kill(bool complete) {
    if (killed_ || completed_) return;
    // An endless tween has no end to jump to and a lost target nothing to write to, so both are
    // killed plainly.
    if (complete && !TargetLost() && loops_ >= 0) {
        SeekTo(TotalDuration());
        return;
    }
    killed_ = true;
}

void Tweener::SeekTo(float elapsed) {
    if (killed_ || completed_) return;
    if (TargetLost()) {
        killed_ = true;
        return;
    }
    elapsed_ = std::max(elapsed, 0.0f);
    if (elapsed_ < delay_) return;
    std::shared_ptr<Tweener> keep = shared_from_this();  // callbacks may drop the last handle
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    float active = elapsed_ - delay_;
    bool finished = loops_ >= 0 && active >= duration_ * static_cast<float>(loops_);
    float progress = 1.0f;
    if (!finished && duration_ > 0.0f) {
        // With duration 2 and active 2.5, loop is 1 and progress 0.25; Yoyo runs odd passes
        // backwards, giving 0.75.
        float loop = std::floor(active / duration_);
        progress = active / duration_ - loop;
        if (loopType_ == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) progress = 1.0f - progress;
    } else if (finished && loopType_ == LoopType::Yoyo && loops_ % 2 == 0) {
        // An even number of Yoyo passes finishes back at the start value.
        progress = 0.0f;
    }
    float eased = UsesEase() ? EaseValue(ease_, progress) : progress;
    if (finished && UsesEase()) eased = progress;  // land exactly on the end value
    Apply(eased);
    if (killed_ || TargetLost()) return;
    if (onUpdate_) Guarded("a tween's OnUpdate", onUpdate_);
    if (finished) Complete();
}

void Tweener::Complete() {
    if (completed_ || killed_) return;
    // Set before the callback, so a Kill from inside it does nothing.
    completed_ = true;
    if (onComplete_) {
        std::function<void()> callback = std::move(onComplete_);
        onComplete_ = nullptr;
        Guarded("a tween's OnComplete", callback);
    }
}

}  // namespace engine
