// GameDriver: the one behaviour of the start scene. It owns the ordered module list, ticks the
// modules every frame and fixed step, boots the game on its first frame and hosts the routines
// of plain objects, which therefore live as long as the driver.
//
//   GameDriver::Instance->AddModule(std::make_shared<GameManager>());
//   auto* storage = GameDriver::Instance->GetGameInterface<StorageManager>();
//   GameDriver::Instance->WaitForTime(this, [this] { Next(); }, 1.0f);
//
// The driver outlives the windows that ask it for a timed step, so every wait names its owner:
// once the owner is gone the wait ends and its action never runs, and the action may use the
// owner's `this` freely.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/GameInterface.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class GameDriver : public engine::Behaviour {
public:
    // Set when the driver is added to its object; reads null once the driver is destroyed.
    static engine::Ref<GameDriver> Instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Appends, wakes and starts a module not yet in the list; returns the argument either way.
    std::shared_ptr<GameInterface> AddModule(std::shared_ptr<GameInterface> module);
    template <typename T>
    std::shared_ptr<T> AddModule(std::shared_ptr<T> module) {
        AddModule(std::static_pointer_cast<GameInterface>(module));
        return module;
    }
    // The first module whose run-time type is exactly T (a subclass does not match), or null.
    template <typename T>
    T* GetGameInterface() const {
        for (const auto& module : _listGameInterFace) {
            const GameInterface& kind = *module;  // clang warns of typeid over a dereference
            if (typeid(kind) == typeid(T)) return static_cast<T*>(module.get());
        }
        return nullptr;
    }
    // Destroys and removes the first module of exactly type T.
    template <typename T>
    void RemoveModule() {
        for (auto it = _listGameInterFace.begin(); it != _listGameInterFace.end(); ++it) {
            const GameInterface& kind = **it;
            if (typeid(kind) != typeid(T)) continue;
            std::shared_ptr<GameInterface> module = *it;
            module->OnDestroy();
            _listGameInterFace.erase(std::find(_listGameInterFace.begin(), _listGameInterFace.end(), module));
            return;
        }
    }
    const std::vector<std::shared_ptr<GameInterface>>& Modules() const { return _listGameInterFace; }

    // The start-up sequence run on the driver's first frame.
    void InitModule();

    // Calls `recall` (when set) after `waitTime` seconds of scaled game time, unless stopped or
    // `owner` is gone by then. The driver itself owns waits that are for no object.
    engine::RoutineHandle WaitForTime(engine::Ref<engine::Object> owner, std::function<void()> recall,
                                      float waitTime);
    // Sets the animator's boolean parameters so that only `animName` is true; unless looping,
    // that one goes back to false once its state has played.
    void SetAnim(engine::Animator* animator, const std::string& animName, bool isLoop = false);
    // Switches the UI's event dispatch on the object "EventSystem" off (true) or on (false).
    void ForbidUIEvent(bool forbid);
    void ShowUIWaiting(float timeout, bool isHide = false, std::function<void()> onTimeout = {});
    void HideUIWaiting();
    // Counts the number on `TextNum` up by `AddValue` over `durationTime` seconds ("###,###").
    engine::RoutineHandle ScrollNumber(engine::Text* TextNum, double AddValue, double durationTime,
                                       std::function<void()> scrollOver = {});

private:
    std::vector<std::shared_ptr<GameInterface>> _listGameInterFace;
};
