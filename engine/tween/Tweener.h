// Tweener: one running animation of a value over time. Made by engine::Tween (Tween.h), advanced
// by the runtime in frame phase 6, and owned by its target: once the target GameObject is gone the
// tween is dead and never calls back. Setters chain and return a handle that stays safe to use
// after the tween ended:
//
//   engine::TweenHandle t = engine::Tween::Move(obj, {1, 2, 0}, 0.5f)
//                               ->SetEase(engine::Ease::Linear)->SetDelay(0.2f)->OnComplete(done);
//   if (t->IsPlaying()) t->Kill();             // Kill(true) jumps to the end and completes
//
// Start values are read when the tween begins (after its delay), so appended tweens chain.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tweener;
using TweenHandle = std::shared_ptr<Tweener>;

enum class LoopType { Restart, Yoyo };

class Tweener : public std::enable_shared_from_this<Tweener> {
public:
    virtual ~Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    TweenHandle SetEase(Ease ease);
    TweenHandle SetDelay(float seconds);
    // Runs exactly once, when the tween reaches its end (also through Kill(true)); never after
    // a plain Kill or after the target died.
    TweenHandle OnComplete(std::function<void()> callback);
    // Called after every step with the eased progress.
    TweenHandle OnUpdate(std::function<void()> callback);
    // -1 loops forever (OnComplete never runs then).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance with unscaled time (keeps running while timeScale is 0).
    TweenHandle SetUnscaled(bool unscaled);
    // Ties the tween's life to an object (tweens made by Tween::Move etc. have their target set).
    TweenHandle SetTarget(GameObject* target);

    // Ends the tween now; with complete the values jump to the end and OnComplete runs.
    void Kill(bool complete = false);
    // Not yet ended, not killed, and its target (if any) still exists. True during the delay.
    bool IsPlaying() const;
    bool IsComplete() const { return completed_; }
    bool IsKilled() const { return killed_; }

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }
    bool unscaled() const { return unscaled_; }
    float elapsed() const { return elapsed_; }
    // Delay plus all loops; infinity when looping forever.
    float TotalDuration() const;
    GameObject* target() const { return target_.Get(); }
    bool HasTarget() const { return hasTarget_; }
    bool InSequence() const { return inSequence_; }

protected:
    Tweener(GameObject* target, float duration);
    // Once, when the delay is over: read start values from the target.
    virtual void Begin() {}
    // Progress after easing: 0 at the start, 1 at the end.
    virtual void Apply(float eased) = 0;
    // Sequences do without an ease on their own timeline.
    virtual bool UsesEase() const { return true; }

private:
    friend class TweenManager;
    friend class TweenSequence;
    // Moves to `elapsed` seconds since the tween was made (its delay included).
    void SeekTo(float elapsed);
    void Advance(float dt) { SeekTo(elapsed_ + dt); }
    void Complete();
    bool TargetLost() const { return hasTarget_ && !target_; }

    Ref<GameObject> target_;
    bool hasTarget_ = false;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool begun_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

}  // namespace engine
