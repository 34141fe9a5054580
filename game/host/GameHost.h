// GameHost: the game of one runtime. It holds the ordered module list, runs the routines and timed
// steps of plain objects (the managers, which are no behaviour), and passes on what a lower part
// of the game must tell the parent. The current runtime owns it (made on first use, destroyed
// with the runtime), so every runtime, and every test host, starts a clean game.
//
//   GameHost::Instance().AddModule(std::make_shared<StorageManager>());
//   auto* storage = GameHost::Instance().GetGameInterface<StorageManager>();
//   GameHost::Instance().StartRoutine(LoadVersionFile());          // for the host itself
//   GameHost::Instance().WaitForTime(this, [this] { Next(); }, 1.0f);
//   GameHost::Instance().TellParent("…", "确定");                   // a message box, when one is set
//
// The driver behaviour (GameDriver) ticks the modules every frame and fixed step. Every wait
// names its owner: once the owner is gone the wait ends and its action never runs.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "host/GameInterface.h"

// Where the lower layers' messages for the parent go; the top layer fills it in with a window.
class ParentNotices {
public:
    virtual ~ParentNotices() = default;
    // A text with one button; `onConfirm` (when set) runs once the parent has pressed it.
    virtual void Tell(std::string text, std::string button, std::function<void()> onConfirm) = 0;
};

class GameHost : public engine::Object {
public:
    // The current runtime's host.
    static GameHost& Instance();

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
    // The first module that implements the interface T (a lower layer's view of a higher module).
    template <typename T>
    T* FindModule() const {
        for (const auto& module : _listGameInterFace)
            if (auto* found = dynamic_cast<T*>(module.get())) return found;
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
    void UpdateModules();
    void FixedUpdateModules();

    // A routine for the host itself, or for `owner` (it ends, never resumed, once the owner is gone).
    engine::RoutineHandle StartRoutine(engine::Routine routine);
    engine::RoutineHandle StartRoutine(engine::Routine routine, engine::Ref<engine::Object> owner);
    void StopRoutine(const engine::RoutineHandle& handle);
    // Calls `recall` (when set) after `waitTime` seconds of scaled game time, unless stopped or
    // `owner` is gone by then.
    engine::RoutineHandle WaitForTime(engine::Ref<engine::Object> owner, std::function<void()> recall,
                                      float waitTime);

    void SetParentNotices(std::shared_ptr<ParentNotices> notices) { notices_ = std::move(notices); }
    // Shows the text to the parent through the notices set; with none, only the log has it.
    void TellParent(std::string text, std::string button, std::function<void()> onConfirm = {});

private:
    std::vector<std::shared_ptr<GameInterface>> _listGameInterFace;
    std::shared_ptr<ParentNotices> notices_;
};
