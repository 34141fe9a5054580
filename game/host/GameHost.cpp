/*
 * Ticks the modules in the order they were added and hands routines to the current runtime, which
 * has to exist for them to start. Timed calls are small routines too, so they share the same owner
 * rule and can be stopped by the same handle.
 */
#include "host/GameHost.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Services.h"

namespace {

// The parameters are taken by value so that they live in the coroutine's frame after the caller
// has returned.
engine::Routine RunWait(std::function<void()> recall, float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    if (recall) recall();
}

}  // namespace

GameHost& GameHost::Instance() {
    return engine::RuntimeState<GameHost>();
}

std::shared_ptr<GameInterface> GameHost::AddModule(std::shared_ptr<GameInterface> module) {
    // Null and a module already in the list come straight back, so no module is woken twice.
    if (!module ||
        std::find(_listGameInterFace.begin(), _listGameInterFace.end(), module) != _listGameInterFace.end())
        return module;
    // Listed before Awake, so the module can already be found by type while it wakes, and modules
    // it adds there come after it.
    _listGameInterFace.push_back(module);
    module->Awake();
    module->Start();
    return module;
}

void GameHost::UpdateModules() {
    // Indexed, with the size read each turn, because adding a module may reallocate the vector and
    // break iterators; one added during the pass is still ticked in it.
    for (std::size_t i = 0; i < _listGameInterFace.size(); ++i) {
        auto module = _listGameInterFace[i];  // a module may add or remove others while it ticks
        module->Update();
    }
}

void GameHost::FixedUpdateModules() {
    for (std::size_t i = 0; i < _listGameInterFace.size(); ++i) {
        auto module = _listGameInterFace[i];
        module->FixedUpdate();
    }
}

engine::RoutineHandle GameHost::StartRoutine(engine::Routine routine) {
    return StartRoutine(std::move(routine), this);
}

engine::RoutineHandle GameHost::StartRoutine(engine::Routine routine, engine::Ref<engine::Object> owner) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) {
        engine::Log::Error("GameHost: a routine needs a runtime");
        return {};
    }
    return runtime->routines().Start(std::move(routine), std::move(owner));
}

void GameHost::StopRoutine(const engine::RoutineHandle& handle) {
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->routines().Stop(handle);
}

engine::RoutineHandle GameHost::WaitForTime(engine::Ref<engine::Object> owner, std::function<void()> recall,
                                            float waitTime) {
    return StartRoutine(RunWait(std::move(recall), waitTime), std::move(owner));
}

void GameHost::TellParent(std::string text, std::string button, std::function<void()> onConfirm) {
    if (!notices_) {
        engine::Log::Warning("GameHost: nothing shows the parent \"", text, "\"");
        // onConfirm is dropped here, not run, so a step that waits for the parent's press does not
        // go on.
        return;
    }
    notices_->Tell(std::move(text), std::move(button), std::move(onConfirm));
}
