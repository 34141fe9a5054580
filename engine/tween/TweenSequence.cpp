/*
 * Plays tweens and callbacks from one timeline. The building calls store items with a start time
 * and stretch duration_ to cover them. The manager advances the sequence like any tween, and Apply
 * turns its progress into local time and seeks each child that has started. Items are visited in
 * the order they were added, not by start time.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"

namespace engine {

SequenceHandle TweenSequence::Make(GameObject* target) {
    // The constructor is protected, which rules out make_shared here.
    SequenceHandle seq(new TweenSequence(target));
    if (Runtime* rt = Runtime::Current()) rt->tweens().Add(seq);
    return seq;
}

SequenceHandle TweenSequence::Self() {
    return std::static_pointer_cast<TweenSequence>(shared_from_this());
}

void TweenSequence::Place(float start, TweenHandle tween) {
    if (!tween || tween.get() == this) return;
    if (tween->InSequence()) {
        Log::Warning("a tween can belong to one sequence only");
        return;
    }
    tween->inSequence_ = true;  // the manager lets go of it; this sequence drives it now
    // An endless child counts as one pass, since its infinite total would leave the timeline
    // without an end. Set delay and loops before adding a tween: the length is read only now.
    float total = tween->loops_ < 0 ? tween->delay_ + tween->duration_ : tween->TotalDuration();
    Item item;
    item.start = std::max(0.0f, start);
    item.tween = std::move(tween);
    items_.push_back(std::move(item));
    lastStart_ = std::max(0.0f, start);
    // Append 0.3 s, an interval of 0.1 s, then Join 0.3 s: the joined tween starts at 0, ends at
    // 0.3, and the end stays at 0.4.
    duration_ = std::max(duration_, lastStart_ + total);
}

SequenceHandle TweenSequence::Append(TweenHandle tween) {
    Place(duration_, std::move(tween));
    return Self();
}

SequenceHandle TweenSequence::Join(TweenHandle tween) {
    Place(lastStart_, std::move(tween));
    return Self();
}

SequenceHandle TweenSequence::Insert(float atTime, TweenHandle tween) {
    // Restoring lastStart_ lets a later Join still line up with the last appended item.
    float keep = lastStart_;
    Place(atTime, std::move(tween));
    lastStart_ = keep;
    return Self();
}

SequenceHandle TweenSequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    return Self();
}

SequenceHandle TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration_, std::move(callback));
}

SequenceHandle TweenSequence::InsertCallback(float atTime, std::function<void()> callback) {
    Item item;
    item.start = std::max(0.0f, atTime);
    item.callback = std::move(callback);
    duration_ = std::max(duration_, item.start);
    items_.push_back(std::move(item));
    return Self();
}

void TweenSequence::Apply(float progress) {
    float local = progress * duration();
    for (size_t i = 0; i < items_.size(); ++i) {
        // Copy what we need: a callback may append to this sequence.
        float start = items_[i].start;
        if (local < start) continue;
        if (items_[i].tween) {
            TweenHandle tween = items_[i].tween;
            // At the very end every child ends too, whatever rounding the starts carry.
            float at = progress >= 1.0f ? std::max(local - start, tween->TotalDuration()) : local - start;
            if (tween->IsPlaying()) tween->SeekTo(at);
        } else if (!items_[i].fired) {
            // Marked before the call so that re-entering Apply can't run the callback again.
            items_[i].fired = true;
            std::function<void()> callback = items_[i].callback;
            if (callback) Guarded("a sequence callback", callback);
        }
        // A child or callback may have killed this sequence or destroyed its target, so later
        // items must not run.
        if (IsKilled() || TargetLost()) return;
    }
}

}  // namespace engine
