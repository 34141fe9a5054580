/*
 * Builds the concrete tweens behind the static factory calls and hands them to the current
 * runtime. Each factory picks a Tweener subclass and goes through Make, which constructs it, kills
 * it at once if a required target is null, and otherwise adds it to the runtime's manager. Tweener
 * then drives the subclass, calling Begin once to capture a start value and Apply with eased
 * progress to write the blend. Kill, IsTweening and PlayingCount forward to the same manager and
 * answer 0 or false without a runtime.
 */
#include "engine/tween/Tween.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

enum class Space { World, Local };

// Begin and Apply must both read through the same space; mixing a world start with a local end
// would make the object jump on the first step.
glm::vec3 PositionOf(GameObject& obj, Space space) {
    return space == Space::World ? obj.transform().position() : obj.transform().localPosition();
}

void SetPositionOf(GameObject& obj, Space space, const glm::vec3& p) {
    if (space == Space::World) {
        obj.transform().SetPosition(p);
    } else {
        obj.transform().SetLocalPosition(p);
    }
}

// Moves all axes (axis < 0) or one, leaving the others to whoever else moves them.
class MoveTween : public Tweener {
public:
    // axis is -1 for a whole-vector move, or 0, 1, 2 as an index into the vector for x, y, z.
    MoveTween(GameObject* target, glm::vec3 to, float duration, Space space, int axis)
        : Tweener(target, duration), to_(to), space_(space), axis_(axis) {}

protected:
    void Begin() override {
        if (GameObject* t = target()) from_ = PositionOf(*t, space_);
    }
    void Apply(float k) override {
        GameObject* t = target();
        if (!t) return;
        // k may pass 1 with an overshooting ease, and mix then extrapolates: from 0 to 10 at k =
        // 1.1 gives 11.
        glm::vec3 value = glm::mix(from_, to_, k);
        if (axis_ >= 0) {
            // The position is read afresh on each step so that a MoveX and a MoveY can share one
            // object. For MoveX to 10 from (0, 5, 0), value at k = 0.5 is (5, 2.5, 0); only the 5
            // is used, since the zeros in to_ are mere filler.
            glm::vec3 now = PositionOf(*t, space_);
            now[axis_] = value[axis_];
            value = now;
        }
        SetPositionOf(*t, space_, value);
    }

private:
    glm::vec3 from_{0.0f};
    glm::vec3 to_;
    Space space_;
    int axis_;
};

class ScaleTween : public Tweener {
public:
    ScaleTween(GameObject* target, glm::vec3 to, float duration) : Tweener(target, duration), to_(to) {}

protected:
    void Begin() override {
        if (GameObject* t = target()) from_ = t->transform().localScale();
    }
    void Apply(float k) override {
        if (GameObject* t = target()) t->transform().SetLocalScale(glm::mix(from_, to_, k));
    }

private:
    glm::vec3 from_{1.0f};
    glm::vec3 to_;
};

class RotateTween : public Tweener {
public:
    RotateTween(GameObject* target, glm::vec3 to, float duration) : Tweener(target, duration), to_(to) {}

protected:
    void Begin() override {
        if (GameObject* t = target()) from_ = t->transform().localEulerAngles();
    }
    // Blends the three angles as plain numbers rather than along the shortest arc: from 350 to 10
    // degrees the halfway point is 180, not 0.
    void Apply(float k) override {
        if (GameObject* t = target()) t->transform().SetLocalEulerAngles(glm::mix(from_, to_, k));
    }

private:
    glm::vec3 from_{0.0f};
    glm::vec3 to_;
};

class PathTween : public Tweener {
public:
    PathTween(GameObject* target, std::vector<glm::vec3> waypoints, float duration, int resolution,
              PathSpeed speed)
        : Tweener(target, duration),
          waypoints_(std::move(waypoints)),
          resolution_(resolution),
          speed_(speed) {}

protected:
    // The curve can't be built in the constructor because its first point is where the object
    // stands when the tween begins. Two waypoints therefore give three control points.
    void Begin() override {
        GameObject* t = target();
        if (!t) return;
        std::vector<glm::vec3> points;
        points.reserve(waypoints_.size() + 1);
        points.push_back(t->transform().position());
        points.insert(points.end(), waypoints_.begin(), waypoints_.end());
        path_ = std::make_unique<CatmullRomPath>(std::move(points), resolution_);
    }
    void Apply(float k) override {
        GameObject* t = target();
        // path_ stays null until Begin has run with a live target.
        if (!t || !path_) return;
        // Constant turns k into a distance, so on a curve 8 units long k = 0.25 asks for the point
        // 2 units along. Parametric hands k over unchanged.
        glm::vec3 p = speed_ == PathSpeed::Constant ? path_->PointAtDistance(k * path_->length())
                                                    : path_->PointAtParameter(k);
        t->transform().SetPosition(p);
    }

private:
    std::vector<glm::vec3> waypoints_;
    int resolution_;
    PathSpeed speed_;
    std::unique_ptr<CatmullRomPath> path_;
};

// Needs no Begin because both ends are given up front. With an empty setter it still uses up its
// time and completes.
class ValueTween : public Tweener {
public:
    ValueTween(GameObject* target, float from, float to, float duration, std::function<void(float)> setter)
        : Tweener(target, duration), from_(from), to_(to), setter_(std::move(setter)) {}

protected:
    void Apply(float k) override {
        // From 2 to 6 at k = 0.25 the setter receives 3.
        if (setter_) setter_(from_ + (to_ - from_) * k);
    }

private:
    float from_, to_;
    std::function<void(float)> setter_;
};

// Writes nothing; the elapsed time and the callbacks kept by Tweener are its whole effect.
class DelayTween : public Tweener {
public:
    DelayTween(GameObject* target, float duration) : Tweener(target, duration) {}

protected:
    void Apply(float) override {}
};

// needsTarget separates tweens that write to a Transform from those that only use the target to
// limit their life. The remaining arguments go to T's constructor after the target.
template <typename T, typename... Args>
TweenHandle Make(GameObject* target, bool needsTarget, Args&&... args) {
    if (needsTarget && !target) Log::Warning("a tween was made for a missing object; it does nothing");
    TweenHandle tween = std::make_shared<T>(target, std::forward<Args>(args)...);
    if (needsTarget && !target) {
        // Returning a killed tween instead of null keeps chained setters working on the result.
        // IsPlaying is false from the start, yet a sequence still reserves its duration.
        tween->Kill();
        return tween;
    }
    // The tween is registered even if it's about to join a sequence; the manager skips it and
    // drops it once InSequence is true.
    if (Runtime* rt = Runtime::Current()) {
        rt->tweens().Add(tween);
    } else {
        Log::Error("a tween needs a runtime to run");
    }
    return tween;
}

}  // namespace

TweenHandle Tween::Move(GameObject* target, glm::vec3 p, float d) {
    return Make<MoveTween>(target, true, p, d, Space::World, -1);
}
TweenHandle Tween::LocalMove(GameObject* target, glm::vec3 p, float d) {
    return Make<MoveTween>(target, true, p, d, Space::Local, -1);
}
TweenHandle Tween::MoveX(GameObject* target, float x, float d) {
    return Make<MoveTween>(target, true, glm::vec3(x, 0, 0), d, Space::World, 0);
}
TweenHandle Tween::MoveY(GameObject* target, float y, float d) {
    return Make<MoveTween>(target, true, glm::vec3(0, y, 0), d, Space::World, 1);
}
TweenHandle Tween::MoveZ(GameObject* target, float z, float d) {
    return Make<MoveTween>(target, true, glm::vec3(0, 0, z), d, Space::World, 2);
}
TweenHandle Tween::LocalMoveX(GameObject* target, float x, float d) {
    return Make<MoveTween>(target, true, glm::vec3(x, 0, 0), d, Space::Local, 0);
}
TweenHandle Tween::LocalMoveY(GameObject* target, float y, float d) {
    return Make<MoveTween>(target, true, glm::vec3(0, y, 0), d, Space::Local, 1);
}
TweenHandle Tween::LocalMoveZ(GameObject* target, float z, float d) {
    return Make<MoveTween>(target, true, glm::vec3(0, 0, z), d, Space::Local, 2);
}
TweenHandle Tween::Scale(GameObject* target, glm::vec3 s, float d) {
    // The end value is a local scale, matching the local scale that Begin reads.
    return Make<ScaleTween>(target, true, s, d);
}
TweenHandle Tween::Scale(GameObject* target, float s, float d) {
    return Make<ScaleTween>(target, true, glm::vec3(s), d);
}
TweenHandle Tween::LocalRotate(GameObject* target, glm::vec3 euler, float d) {
    return Make<RotateTween>(target, true, euler, d);
}
TweenHandle Tween::Path(GameObject* target, std::vector<glm::vec3> waypoints, float d, int resolution,
                        PathSpeed speed) {
    return Make<PathTween>(target, true, std::move(waypoints), d, resolution, speed);
}
TweenHandle Tween::Value(float from, float to, float d, std::function<void(float)> setter,
                         GameObject* target) {
    // A null target is fine here: the tween then lives until it ends or is killed.
    return Make<ValueTween>(target, false, from, to, d, std::move(setter));
}
TweenHandle Tween::Delay(float seconds, GameObject* target) {
    return Make<DelayTween>(target, false, seconds);
}
SequenceHandle Tween::Sequence(GameObject* target) {
    // Sequences bypass Make because TweenSequence registers itself with the runtime.
    return TweenSequence::Make(target);
}

int Tween::Kill(GameObject* target, bool complete) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->tweens().Kill(target, complete) : 0;
}

bool Tween::IsTweening(const GameObject* target) {
    Runtime* rt = Runtime::Current();
    return rt && rt->tweens().IsTweening(target);
}

int Tween::PlayingCount() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->tweens().PlayingCount() : 0;
}

}  // namespace engine
