// GameDriver: the one behaviour of the start scene. It ticks the game's modules (GameHost) every
// frame and fixed step, boots the game on its first frame, and makes the message box the place
// where the parent hears what the lower layers report (GameHost::TellParent).
//
//   GameHost::Instance().AddModule(std::make_shared<GameManager>());   // the modules live in the host
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}  // namespace engine

class GameDriver : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The start-up sequence run on the driver's first frame.
    void InitModule();

    // Sets the animator's boolean parameters so that only `animName` is true; unless looping,
    // that one goes back to false once its state has played.
    void SetAnim(engine::Animator* animator, const std::string& animName, bool isLoop = false);
    // Switches the UI's event dispatch on the object "EventSystem" off (true) or on (false).
    void ForbidUIEvent(bool forbid);
    void ShowUIWaiting(float timeout, bool isHide = false, std::function<void()> onTimeout = {});
    void HideUIWaiting();
};
