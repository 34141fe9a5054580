/*
 * Recognises a quit button by its own name together with its parent's, and tests screen points for
 * one through the UI ray cast. AwayFrom builds on Cover to choose where a finger may lift.
 */
#include "autoplay/QuitButtons.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/SceneWalk.h"
#include "engine/ui/UiGraphics.h"

namespace {

struct QuitButton {
    std::string_view window;
    std::string_view button;
};
constexpr QuitButton kQuitButtons[] = {{"UIExit", "BtnSure"}, {"UIMsgProtection", "BtnUnAccept"}};

}  // namespace

bool QuitButtons::IsQuitButton(const engine::GameObject& obj) {
    const engine::GameObject* parent = obj.parent();
    if (!parent) return false;
    for (const QuitButton& quit : kQuitButtons)
        if (obj.name() == quit.button && parent->name() == quit.window) return true;
    return false;
}

bool QuitButtons::Cover(glm::vec2 screenPoint) {
    // Looks at every hit, not just the topmost, and follows each up through its parents, so a
    // label inside the button counts as the button.
    for (const engine::RaycastResult& hit : engine::RaycastGraphics(screenPoint))
        for (const engine::GameObject* obj = hit.gameObject; obj; obj = obj->parent())
            if (IsQuitButton(*obj)) return true;
    return false;
}

glm::vec2 QuitButtons::AwayFrom(glm::vec2 screenPoint) {
    if (!Cover(screenPoint)) return screenPoint;
    const glm::vec2 size = engine::ScreenSize();
    for (glm::vec2 corner : {glm::vec2(2.0f, 2.0f), glm::vec2(size.x - 2.0f, 2.0f),
                             glm::vec2(2.0f, size.y - 2.0f), glm::vec2(size.x - 2.0f, size.y - 2.0f)})
        if (!Cover(corner)) return corner;
    // Off the screen nothing is hit.
    return {-10.0f, -10.0f};
}
