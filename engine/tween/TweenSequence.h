// TweenSequence: tweens and callbacks placed on one timeline (Tween::Sequence() makes one).
//
//   auto seq = engine::Tween::Sequence();
//   seq->Append(engine::Tween::Move(a, p, 0.3f))->AppendInterval(0.1f)
//      ->Join(engine::Tween::Scale(a, 1.2f, 0.3f))->AppendCallback([] { Log::Info("done"); });
//   seq->Insert(0.0f, engine::Tween::MoveY(b, 3.0f, 1.0f));
//
// Append places at the current end, Join at the start of the last appended item, Insert at an
// absolute time; AppendInterval moves the end. A nested tween runs with its own delay and ease,
// completes (OnComplete) when the timeline passes its end, and is skipped once its target is gone.
// The sequence's own timeline is linear (SetEase does nothing on it).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tweener.h"

namespace engine {

class TweenSequence;
using SequenceHandle = std::shared_ptr<TweenSequence>;

class TweenSequence : public Tweener {
public:
    SequenceHandle Append(TweenHandle tween);
    SequenceHandle Join(TweenHandle tween);
    SequenceHandle Insert(float atTime, TweenHandle tween);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle AppendCallback(std::function<void()> callback);
    SequenceHandle InsertCallback(float atTime, std::function<void()> callback);

    static SequenceHandle Make(GameObject* target);

protected:
    explicit TweenSequence(GameObject* target) : Tweener(target, 0.0f) {}
    void Apply(float eased) override;
    bool UsesEase() const override { return false; }

private:
    struct Item {
        float start = 0.0f;
        TweenHandle tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    SequenceHandle Self();
    void Place(float start, TweenHandle tween);

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
};

}  // namespace engine
