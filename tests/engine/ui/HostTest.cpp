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
#include "engine/ui/Text.h"

namespace {

// Records, per frame, what Input reported.
class InputProbe : public engine::Behaviour {
public:
    std::vector<std::string> frames;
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
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"down held ", "up ", "back ", ""}));
}

TEST(Host, StepSecondsRunsWholeFramesOfASixtieth) {
    engine::testing::Host host;
    int before = static_cast<int>(engine::Time::frameCount());
    host.StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::frameCount() - before, 30);
}

TEST(Host, DataFolderIsFreshAndRemovedWithTheHost) {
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
    label->raycastTarget = false;
    auto* field = obj->AddComponent<engine::InputField>();
    field->textComponent = label;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });

    field->AppendText("ignored");  // not focused yet
    host.Tap(host.ScreenPosOf(obj));
    ASSERT_TRUE(field->isFocused());
    field->AppendText("猫猫");
    field->AppendText("abc");  // the limit counts code points, not bytes
    EXPECT_EQ(field->text(), "猫猫ab");
    field->AppendText("d");
    field->Backspace();
    EXPECT_EQ(field->text(), "猫猫a");
    EXPECT_EQ(label->text, "猫猫a");
    host.Tap(10, 10);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"猫猫a"});
}

}  // namespace
