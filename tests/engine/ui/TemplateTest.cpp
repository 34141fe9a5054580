/*
 * Feeds JSON text to Template::Parse and checks the object tree that comes out, first as the
 * parsed root and then as instantiated clones. Parse takes the text, a resolver that turns sprite
 * paths into sprites, and a source name that shows up in error messages. Damaged text yields null,
 * while a bad component or property is logged and the rest is kept, so the tests read the host's
 * log next to the returned objects. Later tests instantiate the template, then tap toggles or
 * advance time to see that references, groups and animations work in the clones.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/core/Asset.h"
#include "engine/core/AssetResolver.h"
#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/testing/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// Knows a single path and returns null for any other, so one template can exercise both a sprite
// that resolves and one that does not.
class OneSpriteResolver : public engine::AssetResolver {
public:
    // Kept as a member so a test can compare pointers and prove that the image holds this very
    // sprite.
    std::shared_ptr<engine::Sprite> sprite = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> ResolveSprite(std::string_view path) override {
        return path == "UI/Common/btn_start" ? sprite : nullptr;
    }
};

class TemplateTest : public ::testing::Test {
protected:
    engine::testing::Host host;
    OneSpriteResolver resolver;
};

// Mixes valid data with three mistakes: a component type that does not exist, a font size given as
// a string, and a sprite path the resolver rejects. Each sits beside valid siblings whose values
// are checked, to show that the damage stays local.
constexpr const char* kWindow = R"({
  "name": "UIMain",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [
    {"name": "BtnStart", "rect": {"anchoredPosition": [0, -200, 0], "sizeDelta": [360, 160]},
     "components": [{"type": "Image", "sprite": "UI/Common/btn_start", "color": [1, 0.5, 0.5, 1]},
                    {"type": "Button"},
                    {"type": "NoSuchComponent", "x": 1}],
     "children": [{"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text", "text": "开始", "fontSize": "big", "alignment": "MiddleCenter"}]}]},
    {"name": "Missing", "active": false,
     "components": [{"type": "Image", "sprite": "UI/Nope/none", "imageType": "Filled", "fillAmount": 0.5}]}
  ]
})";

TEST_F(TemplateTest, ParsesTreeAndSkipsUnknownTypesAndBadProperties) {
    auto tpl = engine::Template::Parse(kWindow, resolver, "test:uimain");
    ASSERT_NE(tpl, nullptr);
    const GameObject& root = tpl->Root();
    EXPECT_EQ(root.name(), "UIMain");
    GameObject* btn = root.Find("BtnStart");
    ASSERT_NE(btn, nullptr);
    ASSERT_NE(btn->rectTransform(), nullptr);
    EXPECT_EQ(btn->rectTransform()->sizeDelta(), glm::vec2(360, 160));
    auto* img = btn->GetComponent<engine::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite, resolver.sprite);
    EXPECT_EQ(img->color, glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_NE(btn->GetComponent<engine::Button>(), nullptr);
    // Image and Button make two, so the RectTransform is not part of this list.
    EXPECT_EQ(btn->components().size(), 2u);  // the unknown type is left out

    auto* text = root.Find("BtnStart/Text")->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "开始");
    EXPECT_EQ(text->fontSize, 14);  // the bad value keeps the default
    EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);

    GameObject* missing = root.Find("Missing");
    // The inactive object is still built and can be found by path.
    EXPECT_FALSE(missing->activeSelf());
    EXPECT_EQ(missing->GetComponent<engine::Image>()->sprite, nullptr);
    // A sprite that fails to resolve must not stop the properties after it from being read.
    EXPECT_EQ(missing->GetComponent<engine::Image>()->type, engine::Image::Type::Filled);
    EXPECT_EQ(missing->GetComponent<engine::Image>()->fillAmount, 0.5f);

    EXPECT_TRUE(host.logs().Contains("NoSuchComponent"));
    EXPECT_TRUE(host.logs().Contains("Text.fontSize"));
    // The count is exact: one unresolved path gives one error, not several.
    EXPECT_EQ(host.logs().Count(LogLevel::Error, "UI/Nope/none"), 1);
}

TEST_F(TemplateTest, MalformedFilesGiveNullAndAnError) {
    // In order: an object cut off in the middle, an array at the root, an object without a name,
    // and empty text.
    for (const char* text : {"{\"name\": \"A\", ", "[1, 2]", "{\"children\": []}", ""}) {
        // Cleared on each pass, otherwise the error from an earlier input would satisfy the check
        // for a later one.
        host.logs().Clear();
        EXPECT_EQ(engine::Template::Parse(text, resolver, "test:bad"), nullptr) << text;
        EXPECT_GE(host.logs().Count(LogLevel::Error, "test:bad"), 1) << text;
    }
    // Well-formed but larger than any window: damage, never parsed.
    host.logs().Clear();
    // 9u << 20 is 9,437,184 characters of padding inside valid JSON, so size is the reason for the
    // rejection and not syntax. The log check below confirms that by its message.
    const std::string huge = R"({"name": "A", "pad": ")" + std::string(9u << 20, 'x') + R"("})";
    EXPECT_EQ(engine::Template::Parse(huge, resolver, "test:huge"), nullptr);
    EXPECT_EQ(host.logs().Count(LogLevel::Error, "larger than any template"), 1);
}

TEST_F(TemplateTest, InstantiateKeepsInternalRefsInsideTheClone) {
    // Covers the forms a reference can take. "Viewport/Content" is relative to the object that
    // holds the component, ".." is its parent, and "/Tabs" starts at the template's root. Toggles
    // A and B therefore name the same group in two different ways.
    constexpr const char* kList = R"({
      "name": "List", "rect": {"sizeDelta": [400, 400]},
      "components": [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport"}],
      "children": [
        {"name": "Viewport", "rect": {}, "components": [{"type": "RectMask2D"}],
         "children": [{"name": "Content", "rect": {"sizeDelta": [400, 1200]}}]},
        {"name": "Tabs", "rect": {}, "components": [{"type": "ToggleGroup"}],
         "children": [
           {"name": "A", "rect": {}, "components": [{"type": "Image"}, {"type": "Toggle", "group": "..", "isOn": true}]},
           {"name": "B", "rect": {}, "components": [{"type": "Image"}, {"type": "Toggle", "group": "/Tabs"}]}]}
      ]})";
    auto tpl = engine::Template::Parse(kList, resolver, "test:list");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(host.logs().Count(LogLevel::Error), 0);
    GameObject* a = tpl->Instantiate(host.canvas());
    // With two clones from one template, a reference still pointing into the template or into the
    // other clone fails the comparisons in the loop.
    GameObject* b = tpl->Instantiate(host.canvas());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (GameObject* clone : {a, b}) {
        auto* scroll = clone->GetComponent<engine::ScrollRect>();
        EXPECT_EQ(scroll->content.gameObject(), clone->Find("Viewport/Content"));
        EXPECT_EQ(scroll->viewport.gameObject(), clone->Find("Viewport"));
        auto* group = clone->Find("Tabs")->GetComponent<engine::ToggleGroup>();
        EXPECT_EQ(clone->Find("Tabs/A")->GetComponent<engine::Toggle>()->group(), group);
        EXPECT_EQ(clone->Find("Tabs/B")->GetComponent<engine::Toggle>()->group(), group);
    }
    // Switching B on in one clone turns off A there only.
    b->Find("Tabs/B")->GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_FALSE(b->Find("Tabs/A")->GetComponent<engine::Toggle>()->isOn());
    // The template has A on, and the first clone must keep that, since its group is separate from
    // the one just switched.
    EXPECT_TRUE(a->Find("Tabs/A")->GetComponent<engine::Toggle>()->isOn());
}

TEST_F(TemplateTest, ClickingAToggleOfAGroupSwitchesTheOtherOff) {
    constexpr const char* kTabs = R"({
      "name": "Tabs", "rect": {"sizeDelta": [800, 200]}, "components": [{"type": "ToggleGroup"}],
      "children": [
        {"name": "A", "rect": {"anchoredPosition": [-200, 0]}, "components": [{"type": "Image"}, {"type": "Toggle", "group": "..", "isOn": true}]},
        {"name": "B", "rect": {"anchoredPosition": [200, 0]}, "components": [{"type": "Image"}, {"type": "Toggle", "group": ".."}]}]})";
    auto tpl = engine::Template::Parse(kTabs, resolver, "test:tabs");
    ASSERT_NE(tpl, nullptr);
    GameObject* tabs = tpl->Instantiate(host.canvas());
    auto* a = tabs->Find("A")->GetComponent<engine::Toggle>();
    auto* b = tabs->Find("B")->GetComponent<engine::Toggle>();
    std::vector<bool> changes;
    // Added after instantiation, so the list holds just the changes caused by the taps.
    b->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    host.Tap(host.ScreenPosOf(b->gameObject()));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    host.Tap(host.ScreenPosOf(b->gameObject()));  // the group keeps one on
    EXPECT_TRUE(b->isOn());
    // The first tap turns B on and records true. The second is refused by the group, so the value
    // does not change and no second entry appears.
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(TemplateTest, AnimatorAndLineRendererReadTheirDefinitions) {
    // The valid Animator comes before the broken one, whose layers are a string instead of a list.
    // Each curve key is a pair of time and value, so the Show clip takes scale.x from 1 at 0 s to
    // 3 at 0.4 s.
    constexpr const char* kFx = R"({
      "name": "Fx", "transform": {"position": [1, 2, 0]},
      "components": [
        {"type": "Animator", "controller": {"parameters": ["Show"], "layers": [{"states": [
           {"name": "Idle"}, {"name": "Show", "clip": {"curves": [{"property": "scale.x", "keys": [[0, 1], [0.4, 3]]}]}}],
           "transitions": [{"from": "Idle", "to": "Show", "when": {"Show": true}}]}]}},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [2, 0, 0]], "startWidth": 0.4, "endWidth": 0.1,
         "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1], "useWorldSpace": false},
        {"type": "Animator", "controller": {"layers": "none"}}]})";
    auto tpl = engine::Template::Parse(kFx, resolver, "test:fx");
    ASSERT_NE(tpl, nullptr);
    // The broken controller is reported during parsing, yet the template is still returned.
    EXPECT_TRUE(host.logs().Contains("Animator.controller"));
    GameObject* fx = tpl->Instantiate();
    auto* animator = fx->GetComponent<engine::Animator>();
    // A non-null controller confirms that GetComponent gave the first, valid Animator.
    ASSERT_NE(animator->controller(), nullptr);
    animator->SetBool("Show", true);
    // Half a second is longer than the 0.4 s clip, so by the end the scale has reached its last
    // key, 3. The bool must be set first, since the transition out of Idle waits for it.
    host.StepSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.4f);
    EXPECT_FLOAT_EQ(fx->transform().localScale().x, 3.0f);

    auto* line = fx->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    // Halfway along the line the width is (0.4 + 0.1) / 2 = 0.25, and the colour is likewise the
    // even mix of red and blue.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.25f);
    EXPECT_EQ(line->ColorAt(0.5f), glm::vec4(0.5f, 0, 0.5f, 1));
    // The second point is local x 2, scaled by 3 and shifted by the object's x of 1, which gives
    // 7. This relies on the animation above having finished, so it has to come after the time
    // step.
    EXPECT_EQ(line->WorldPositions()[1],
              glm::vec3(1 + 2 * 3, 2, 0));  // local points follow the animated scale
}

}  // namespace
