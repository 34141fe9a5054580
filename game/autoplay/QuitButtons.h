// QuitButtons: the two buttons that end the game (the exit prompt's confirm,
// "Canvas/UIClone/UIExit/BtnSure", and the consent popup's decline, "UIMsgProtection/BtnUnAccept"),
// found under a screen point the way the UI's ray cast finds them. The monkey never presses or
// lifts there, so no event of it can quit.
//
//   if (QuitButtons::Cover(point)) continue;          // choose another point
//   pointer.SetPointer(false, QuitButtons::AwayFrom(point));
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

class QuitButtons {
public:
    QuitButtons() = delete;

    // True when any UI target under the point is, or lies inside, one of the two buttons.
    static bool Cover(glm::vec2 screenPoint);
    // The point itself when no quit button covers it, else a screen corner that none covers.
    static glm::vec2 AwayFrom(glm::vec2 screenPoint);
    static bool IsQuitButton(const engine::GameObject& obj);
};
