/*
 * Checks tweens, which move an object's values over time as the runtime's frames go by. Calls such
 * as MoveX return a handle at once, options are chained onto it, and later frames advance the
 * tween by the time they are given. Since the tests pass in that time themselves, positions and
 * completion times can be worked out beforehand. Covered are paths, completion, killing, loss of
 * the target, sequences, time scale and easing.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Tween;

namespace {

class Tweens : public ::testing::Test {
protected:
    engine::LogCapture logs;
    engine::Runtime runtime;
    GameObject* obj = GameObject::Create("Obj");
    // With the default step, 100 frames make one second.
    void Frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
};

TEST_F(Tweens, CatmullRomPathPassesThroughItsWaypoint) {
    const glm::vec3 waypoint{2, 4, 0};
    engine::CatmullRomPath path({{0, 0, 0}, waypoint, {4, -2, 0}}, 10);
    EXPECT_LT(glm::distance(path.PointAtDistance(path.DistanceOfPoint(1)), waypoint), 1e-4f);
    // With three points the middle one lies at parameter 0.5, whatever the lengths of the two
    // parts.
    EXPECT_LT(glm::distance(path.PointAtParameter(0.5f), waypoint), 1e-4f);

    // The tween walks that curve: some frame lands next to the waypoint, the last on the end.
    Tween::Path(obj, {waypoint, {4, -2, 0}}, 1.0f, 10)->SetEase(engine::Ease::Linear);
    float closest = 1e9f;
    // 200 frames of 0.005 s are exactly the tween's one second, so the last frame should put it on
    // the end point.
    for (int i = 0; i < 200; ++i) {
        runtime.Frame(0.005f);
        // A frame seldom falls exactly on the waypoint, so the closest approach is measured
        // instead.
        closest = std::min(closest, glm::distance(obj->transform().position(), waypoint));
    }
    EXPECT_LT(closest, 0.05f);
    EXPECT_LT(glm::distance(obj->transform().position(), glm::vec3(4, -2, 0)), 1e-4f);
}

TEST_F(Tweens, ConstantSpeedPathCoversEqualDistancesInEqualTimes) {
    // The gaps are 1 and 9, so equal steps of the curve's parameter would cover very unequal
    // distances. The points lie on one line, so the straight distance can be compared with the
    // length along the curve.
    engine::CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}}, 20);
    float quarter = path.length() / 4.0f;
    glm::vec3 a = path.PointAtDistance(quarter), b = path.PointAtDistance(2 * quarter);
    EXPECT_NEAR(glm::distance(a, b), quarter, 0.05f * quarter);
}

TEST_F(Tweens, CompletionRunsExactlyOnceAndLandsOnTheEnd) {
    int completed = 0;
    engine::TweenHandle t = Tween::Move(obj, {3, 0, 0}, 0.1f)->OnComplete([&] { ++completed; });
    // 0.3 s for a 0.1 s tween, so a callback that fired again after the end would be counted.
    Frames(30);
    EXPECT_EQ(completed, 1);
    // Compared exactly: the tween must finish on the end value itself, not on a rounded one near
    // it.
    EXPECT_EQ(obj->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_FALSE(t->IsPlaying());
    t->Kill(true);  // after the end: nothing more
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, KillCompleteJumpsToTheEndAndPlainKillDoesNot) {
    int completed = 0;
    auto a = Tween::MoveX(obj, 5.0f, 1.0f)->OnComplete([&] { ++completed; });
    // Jumps to the end value and runs OnComplete inside this call, with no frame needed.
    a->Kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 5.0f);
    auto b = Tween::MoveX(obj, 9.0f, 1.0f)->OnComplete([&] { ++completed; });
    Frames(10);
    // Stops after 0.1 s of 1 s and leaves the object where it is. The callback isn't run, so the
    // count stays at 1.
    b->Kill();
    Frames(200);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(obj->transform().position().x, 9.0f);
}

TEST_F(Tweens, TweenDiesWithItsTarget) {
    int completed = 0;
    engine::TweenHandle t = Tween::Scale(obj, 2.0f, 0.5f)->OnComplete([&] { ++completed; });
    Frames(5);
    GameObject::DestroyImmediate(obj);
    // The handle stays usable after the target is gone and reports that the tween has stopped.
    EXPECT_FALSE(t->IsPlaying());
    Frames(100);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(Tweens, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* other = GameObject::Create("Other");
    auto mine = Tween::MoveY(obj, 1.0f, 1.0f);
    auto theirs = Tween::MoveY(other, 1.0f, 1.0f);
    // Returns how many tweens were stopped.
    EXPECT_EQ(Tween::Kill(obj), 1);
    EXPECT_FALSE(Tween::IsTweening(obj));
    EXPECT_TRUE(theirs->IsPlaying());
}

TEST_F(Tweens, DefaultEaseIsOutQuadAndDelayHolds) {
    auto t = Tween::MoveX(obj, 1.0f, 1.0f)->SetDelay(0.5f);
    EXPECT_EQ(t->ease(), engine::Ease::OutQuad);
    Frames(50);  // 0.5 s: still in the delay
    EXPECT_FLOAT_EQ(obj->transform().position().x, 0.0f);
    Frames(50);  // half way: OutQuad gives 0.75
    // Halfway through, OutQuad gives 1 - (1 - 0.5) * (1 - 0.5) = 0.75.
    EXPECT_NEAR(obj->transform().position().x, 0.75f, 1e-3f);
}

// The move runs from 0 to 0.2 s, the gap to 0.3 s, where the callback fires, and the second move
// to 0.5 s. The inserted delay starts at 0.05 s and ends at 0.10 s beside the first move, so it
// adds nothing to the duration.
TEST_F(Tweens, SequencePlacesItsItemsOnOneTimeline) {
    std::vector<std::pair<std::string, float>> events;
    auto note = [&](std::string what) {
        // The text is captured by value because the parameter is gone when the callback runs. The
        // event list is shared by reference and outlives the frames.
        return [&events, what] { events.emplace_back(what, engine::Time::time()); };
    };
    auto seq = Tween::Sequence();
    seq->Append(Tween::MoveX(obj, 1.0f, 0.2f)->SetEase(engine::Ease::Linear)->OnComplete(note("move")))
        ->AppendInterval(0.1f)
        ->AppendCallback(note("callback"))
        ->Append(Tween::MoveY(obj, 2.0f, 0.2f)->OnComplete(note("moveY")))
        ->Insert(0.05f, Tween::Delay(0.05f)->OnComplete(note("inserted")));
    seq->OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(seq->duration(), 0.5f);
    Frames(10);  // 0.1 s
    EXPECT_NEAR(obj->transform().position().x, 0.5f, 1e-3f);
    Frames(60);
    const std::vector<std::pair<std::string, float>> expected = {
        {"inserted", 0.10f}, {"move", 0.20f}, {"callback", 0.30f}, {"moveY", 0.50f}, {"sequence", 0.50f}};
    // Stops the test on a mismatch, as the loop below would otherwise index past the end of a
    // shorter list.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].first, expected[i].first);
        // A callback fires on a frame, not at its exact time, so the tolerance is just over one
        // 0.01 s step.
        EXPECT_NEAR(events[i].second, expected[i].second, 0.011f) << expected[i].first;
    }
    EXPECT_EQ(obj->transform().position(), glm::vec3(1, 2, 0));
}

TEST_F(Tweens, TweensFollowScaledTimeUnlessUnscaled) {
    GameObject* other = GameObject::Create("Other");
    // Frames now add no scaled time, so only the tween marked unscaled can move.
    engine::Time::SetTimeScale(0.0f);
    Tween::MoveX(obj, 1.0f, 0.1f);
    Tween::MoveX(other, 1.0f, 0.1f)->SetUnscaled(true);
    Frames(20);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 1.0f);
}

TEST_F(Tweens, EaseCurvesStartAtZeroAndEndAtOne) {
    // Relies on the enum counting up from 0 with InOutBounce last. A curve added after it wouldn't
    // be tested.
    for (int e = 0; e <= static_cast<int>(engine::Ease::InOutBounce); ++e) {
        auto ease = static_cast<engine::Ease>(e);
        EXPECT_NEAR(engine::EaseValue(ease, 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_FLOAT_EQ(engine::EaseValue(ease, 1.0f), 1.0f) << e;
    }
    // OutBack goes past the end and comes back, so an eased value may exceed 1 on the way.
    EXPECT_GT(engine::EaseValue(engine::Ease::OutBack, 0.7f), 1.0f);
}

TEST_F(Tweens, CallbackThatThrowsIsLoggedOnce) {
    Tween::Delay(0.01f)->OnComplete([] { throw std::runtime_error("tween callback"); });
    // Runs on after the tween has ended, to show that the throwing callback isn't called again.
    Frames(5);
    EXPECT_EQ(logs.Count(engine::LogLevel::Exception, "tween callback"), 1);
}

}  // namespace
