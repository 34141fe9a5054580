/*
 * Places an object with the autoplay behaviour in the scene when the options ask for it. Start
 * wraps the app's callbacks in a pointer object that the behaviour owns, and ExitStatus later asks
 * the behaviour whether it failed.
 */
#include "app/autoplay/AutoplayHook.h"

#include "autoplay/AutoplayBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// The platform's pointer, as the app hands it over.
class PlatformPointer : public AutoPointer {
public:
    PlatformPointer(std::function<void(bool, glm::vec2)> setPointer, std::function<void()> pressBack)
        : _setPointer(std::move(setPointer)), _pressBack(std::move(pressBack)) {}
    void SetPointer(bool held, glm::vec2 at) override {
        if (_setPointer) _setPointer(held, at);
    }
    void PressBack() override {
        // Start insists on a pointer callback but not on this one; without it a back press does
        // nothing.
        if (_pressBack) _pressBack();
    }

private:
    std::function<void(bool, glm::vec2)> _setPointer;
    std::function<void()> _pressBack;
};

}  // namespace

bool AutoplayHook::Wanted(const AppOptions& options) {
    return options.autoplay || options.monkeyEvents > 0;
}

std::unique_ptr<AutoplayHook> AutoplayHook::Start(const AppOptions& options,
                                                  std::function<void(bool, glm::vec2)> setPointer,
                                                  std::function<void()> pressBack) {
    if (!Wanted(options)) return nullptr;
    // Null is returned here too, so a caller that must tell this from "not wanted" has to ask
    // Wanted.
    if (!setPointer) {
        engine::Log::Error("--autoplay/--monkey: this backend gives no pointer to drive");
        return nullptr;
    }
    AutoplayBehaviour::Settings settings;
    settings.monkeyEvents = options.monkeyEvents;
    settings.autoplay = options.autoplay;
    settings.cycles = options.autoplayCycles;
    // Without a seed option the seed is fixed at 1 rather than varying between runs.
    settings.seed = options.seed.value_or(1u);
    auto* host = engine::GameObject::Create("Autoplay")->AddComponent<AutoplayBehaviour>();
    host->Configure(std::make_unique<PlatformPointer>(std::move(setPointer), std::move(pressBack)), settings);
    auto hook = std::unique_ptr<AutoplayHook>(new AutoplayHook());
    hook->_host = host;
    return hook;
}

int AutoplayHook::ExitStatus() const {
    // The hook only refers to the behaviour; if that reference is empty, the status is 0.
    return _host && _host->failed() ? kExitStuck : 0;
}
