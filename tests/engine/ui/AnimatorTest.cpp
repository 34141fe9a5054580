/*
 * Drives animated properties through a real frame loop and reads them back from the objects. The
 * fixture parses a two-state controller from JSON and attaches it to a parent with one child; a
 * bool parameter then moves it between the states as the host steps frames. Separate tests cover
 * controller definitions that must be refused and the simpler component that plays a single clip
 * without a controller.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Host.h"
#include "engine/ui/Image.h"

namespace {

// The jump clip gives no length of its own, so its last key at 0.5 s sets it. Its second curve
// names the child by path, while curves without a path act on the animator's own object.
constexpr const char* kController = R"({
  "parameters": ["Idle", "Jump"],
  "clips": {
    "idle": {"loop": true, "length": 1, "curves": [{"property": "position.y", "keys": [[0, 0], [1, 0]]}]},
    "jump": {"curves": [{"property": "position.y", "keys": [[0, 0], [0.5, 60]]},
                        {"path": "Shadow", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}
  },
  "layers": [{"default": "Idle",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Jump", "clip": "jump", "speed": 0.5}],
    "transitions": [{"from": "Idle", "to": "Jump", "when": {"Jump": true}},
                    {"from": "Jump", "to": "Idle", "when": {"Jump": false}}]}]
})";

class AnimatorTest : public ::testing::Test {
protected:
    engine::testing::Host host;
    engine::GameObject* obj = engine::GameObject::Create("Duck", host.canvas(), true);
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", obj, true);
    engine::Animator* animator = nullptr;

    void SetUp() override {
        // The jump clip fades alpha on the child, so the child needs an Image whose colour can be
        // driven.
        shadow->AddComponent<engine::Image>();
        animator = obj->AddComponent<engine::Animator>();
        std::string error;
        auto ctl = engine::AnimatorController::FromJson(nlohmann::json::parse(kController), error);
        ASSERT_NE(ctl, nullptr) << error;
        animator->SetController(ctl);
    }
};

TEST_F(AnimatorTest, BoolParameterSwitchesStateAndReportsItsLength) {
    ASSERT_EQ(animator->parameterCount(), 2);
    EXPECT_EQ(animator->parameters()[1].name, "Jump");
    // Setting a parameter does not switch the state by itself; a stepped frame evaluates the
    // transitions, which is why each check of the state follows a step.
    host.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);

    animator->SetBool("Jump", true);
    EXPECT_TRUE(animator->GetBool("Jump"));
    host.Step();
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Jump"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);  // a 0.5 s clip at speed 0.5

    // At speed 0.5, one second of host time advances the clip by 0.5 s, just reaching the last
    // keys: y = 60 and alpha = 0.
    host.StepSeconds(1.0f);  // the clip's end is held
    EXPECT_NEAR(obj->rectTransform()->anchoredPosition().y, 60.0f, 1e-3f);
    EXPECT_NEAR(shadow->GetComponent<engine::Image>()->color.a, 0.0f, 1e-3f);

    animator->SetBool("Jump", false);
    host.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Idle animates the same y with a flat curve at 0, so one frame in that state undoes the
    // jump's 60.
    EXPECT_NEAR(obj->rectTransform()->anchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotPlay) {
    animator->SetBool("Jump", true);
    animator->SetEnabled(false);
    // The parameter already asks for Jump, so an enabled animator would have switched on the first
    // of these frames.
    host.StepSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(obj->rectTransform()->anchoredPosition().y, 0.0f);
}

TEST(AnimatorControllerJson, BadDefinitionsAreRejectedWithAReason) {
    // In order: no layers at all, a state whose clip is not defined, and a condition on a
    // parameter that was not declared. Each must give null and a non-empty error.
    for (const char* text :
         {R"({"layers": []})", R"({"layers": [{"states": [{"name": "A", "clip": "nope"}]}]})",
          R"({"parameters": ["P"], "layers": [{"states": [{"name": "A"}],
                                 "transitions": [{"from": "A", "to": "A", "when": {"Q": true}}]}]})"}) {
        std::string error;
        EXPECT_EQ(engine::AnimatorController::FromJson(nlohmann::json::parse(text), error), nullptr) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(AnimationComponent, PlaysItsClipOnceThenStops) {
    engine::testing::Host host;
    auto* obj = engine::GameObject::Create("Star", host.canvas(), true);
    auto* anim = obj->AddComponent<engine::Animation>();
    std::string error;
    anim->clip = engine::AnimationClip::FromJson(
        nlohmann::json::parse(R"({"curves": [{"property": "scale.x", "keys": [[0, 1], [0.5, 2]]}]})"), "pop",
        error);
    ASSERT_NE(anim->clip, nullptr) << error;
    // There is no explicit call to start playback; the component begins with its first frame once
    // the clip is assigned.
    host.Step();
    EXPECT_TRUE(anim->isPlaying());
    // Stepping 0.6 s passes the last key at 0.5 s, so playback ends and the scale stays at the
    // final value, 2.
    host.StepSeconds(0.6f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 2.0f);
}

}  // namespace
