/*
 * Checks the test host itself and the widgets that need it for focus and pointer input. The host
 * owns the frame loop, the simulated input and a temporary data folder, and tests act through it
 * before reading engine state back. A small behaviour records input frame by frame, which shows
 * how the host's calls map onto frames. The text field and slider tests each follow one widget
 * through a whole interaction, so their steps depend on the state left by the ones before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "UiTestObjects.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/testing/Host.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// Records, per frame, what Input reported.
class InputProbe : public engine::Behaviour {
public:
    std::vector<std::string> frames;
    // Appends one string per frame, empty when nothing happened, so the vector shows both what was
    // reported and how many frames ran.
    void Update() override {
        std::string f;
        if (engine::Input::GetMouseButtonDown(0)) f += "down ";
        if (engine::Input::GetMouseButton(0)) f += "held ";
        if (engine::Input::GetMouseButtonUp(0)) f += "up ";
        if (engine::Input::GetKeyDown(engine::KeyCode::Back)) f += "back ";
        frames.push_back(f);
    }
};

TEST(Host, PointerAndBackKeyEdgesLastOneFrame) {
    engine::testing::Host host;
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<InputProbe>();
    host.Tap(100, 100);
    host.PressBack();
    host.Step();
    // A tap takes two frames, with down and held together in the first and up alone in the second.
    // The back key shows in one frame, and the last step proves that no edge lingers.
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"down held ", "up ", "back ", ""}));
}

TEST(Host, StepSecondsRunsWholeFramesOfASixtieth) {
    engine::testing::Host host;
    // The frame count is global, so the test measures a difference: 0.5 s at 60 frames per second
    // is 30 frames.
    int before = static_cast<int>(engine::Time::frameCount());
    host.StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::frameCount() - before, 30);
}

TEST(Host, DataFolderIsFreshAndRemovedWithTheHost) {
    // Declared outside the inner scope so that the path can still be checked after the host's
    // destructor has run.
    std::filesystem::path dir;
    {
        engine::testing::Host host;
        dir = host.dataDir();
        ASSERT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
        EXPECT_EQ(engine::Application::persistentDataPath(), dir.string());
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Host, EveryUiComponentIsMadeByItsClassName) {
    engine::testing::Host host;
    for (const char* name : {"Canvas",
                             "Camera",
                             "Image",
                             "Text",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "Slider",
                             "InputField",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "ScrollRect",
                             "RectMask2D",
                             "Mask",
                             "GuideHole",
                             "EventSystem",
                             "BoxCollider2D",
                             "CircleCollider2D",
                             "Animator",
                             "Animation",
                             "LineRenderer"}) {
        // The component is made and cloned without being attached to an object, so constructors
        // and Clone must not rely on having an owner.
        auto c = engine::ComponentRegistry::Create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->TypeName(), name);
        EXPECT_NE(c->Clone(), nullptr) << name;
    }
}

TEST(InputFieldFocus, ClickFocusesTypingEditsAndPressingElsewhereEndsTheEdit) {
    engine::testing::Host host;
    auto* obj = uitest::MakeRect("Field", host.canvas(), {0, 0}, {400, 80});
    obj->AddComponent<engine::Image>();
    auto* label = uitest::MakeRect("Text", obj, {0, 0}, {400, 80})->AddComponent<engine::Text>();
    // The label covers the whole field; with raycasts off, the tap lands on the field's own image.
    label->raycastTarget = false;
    auto* field = obj->AddComponent<engine::InputField>();
    field->textComponent = label;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });

    field->AppendText("ignored");  // not focused yet
    host.Tap(host.ScreenPosOf(obj));
    ASSERT_TRUE(field->isFocused());
    // Each of these characters takes three bytes in UTF-8, so two of them already exceed 4 bytes
    // but use only half the limit. That leaves room for "ab", and the "c" is dropped.
    field->AppendText("猫猫");
    field->AppendText("abc");  // the limit counts code points, not bytes
    EXPECT_EQ(field->text(), "猫猫ab");
    // The field is full, so the "d" is discarded and the backspace removes the "b".
    field->AppendText("d");
    field->Backspace();
    EXPECT_EQ(field->text(), "猫猫a");
    EXPECT_EQ(label->text, "猫猫a");
    // A press away from the field ends the edit. The listener must have run once, with the final
    // text, and not for the separate edits.
    host.Tap(10, 10);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"猫猫a"});
}

TEST(SliderPointer, PressAndDragSetTheValueAlongTheWidthAndMoveFillAndHandle) {
    engine::testing::Host host;
    auto* obj = uitest::MakeRect("Volume", host.canvas(), {0, 0}, {400, 60});
    obj->AddComponent<engine::Image>();
    // The size stays zero because the slider positions the fill through its anchors, which the
    // checks below read as fractions of the width.
    auto* fill = uitest::MakeRect("Fill", obj, {0, 0}, {0, 0});
    auto* handle = uitest::MakeRect("Handle", obj, {0, 0}, {40, 40});
    auto* slider = obj->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0.0f;
    slider->maxValue = 2.0f;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    // Screen points at a fraction of the slider's width, whatever the canvas scale.
    const glm::vec2 left = host.ScreenPosOf(uitest::MakeRect("L", obj, {-200, 0}, {0, 0}));
    const glm::vec2 right = host.ScreenPosOf(uitest::MakeRect("R", obj, {200, 0}, {0, 0}));
    // Zero is the left end and 1 the right; values outside extrapolate, so -1 is a full slider
    // width beyond the left edge.
    auto along = [&](float t) { return left + (right - left) * t; };

    host.Press(along(0.75f));
    // Three quarters of the range 0 to 2 is 1.5, and it is set by the press alone, before any
    // movement or release.
    EXPECT_NEAR(slider->value(), 1.5f, 0.02f);
    EXPECT_NEAR(fill->rectTransform()->anchorMax().x, 0.75f, 0.01f);
    EXPECT_NEAR(handle->rectTransform()->anchorMin().x, 0.75f, 0.01f);
    host.MoveTo(along(0.3f));
    // The drag keeps controlling the slider after the pointer has left it, with the value held at
    // the minimum.
    host.MoveTo(along(-1.0f));  // beyond the left edge
    host.Release(along(-1.0f));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // Just a lower bound is checked, since the moves in between may notify as well; the first and
    // last values are what matter.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_NEAR(seen.front(), 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);

    // A value set from code is clamped too: 5 becomes the maximum of 2, and the fill's anchor
    // reaches 1.
    slider->SetValueWithoutNotify(5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 1.0f);
    const std::size_t before = seen.size();
    slider->SetInteractable(false);
    // On an interactable slider this tap would give 1, so an unchanged 2 and an unchanged count
    // show that it was ignored.
    host.Tap(along(0.5f));
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(seen.size(), before);
}

}  // namespace
