// UIGameGuideController: the guide overlay "UIGameGuide": the screen dimmed except a hole laid
// over the target control ("Hole", cut by the GuideHole on the full-screen "Hole/HoleImage"),
// a dialogue beside it ("Dialogue/DialogueTxt") with the arrows of "Dialogue/ArrowGroup" whose
// names contain the row's DesDirection, and a close button that appears after 2 s.
//
//   // opened by GuideSystem::GuideShow with (target, sizeChange, row)
//   UIManager::Instance().OpenWindow("UIGameGuide", UIWindowType::PopupTip, UIWindowLayer::Notice,
//                                    false, {engine::Ref<engine::GameObject>(target), glm::vec2{}, row});
//
// Presses inside the hole reach the target; every other press stops at the dim.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "data/TableGameGuide.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

namespace engine {
class Text;
}

class UIGameGuideController : public UIWindow {
public:
    static constexpr float WaitShowCloseTime = 2.0f;
    static constexpr const char* DialogueText = "哈哈，请点击这里";

    void PrivateAwake() override;

    engine::Ref<engine::GameObject> Target;
    glm::vec2 SizeChange{0.0f};
    std::shared_ptr<const TableGameGuide> Row;
    engine::Ref<engine::GameObject> Hole;
    engine::Ref<engine::GameObject> HoleImage;
    engine::Ref<engine::GameObject> Dialogue;
    engine::Ref<engine::Text> DialogueTxt;
    engine::Ref<engine::GameObject> ArrowGroup;
    engine::Ref<engine::GameObject> BtnClose;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void CutHole();
    void Place();
    engine::Routine ShowCloseLater();

    engine::RoutineHandle _showClose;
};
