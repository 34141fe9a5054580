// AutoplayHook: puts the autoplay and the monkey (game/autoplay/) into a run of `kidsgame` when
// the options ask for them (--autoplay, --autoplay-cycles N, --monkey N), driving the pointer
// through the platform's own setters, the way an input script does.
//
//   std::unique_ptr<AutoplayHook> autoplay = AutoplayHook::Start(options, setPointer, pressBack);
//   ... frames ...
//   if (autoplay && status == 0) status = autoplay->ExitStatus();
#pragma once

#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "app/AppOptions.h"
#include "engine/core/Object.h"

class AutoplayBehaviour;

class AutoplayHook {
public:
    static constexpr int kExitStuck = 4;

    // True when the options ask for the autoplay or the monkey.
    static bool Wanted(const AppOptions& options);
    // Null when not wanted. Call after the start scene is set up, before the first frame.
    static std::unique_ptr<AutoplayHook> Start(const AppOptions& options,
                                               std::function<void(bool held, glm::vec2 at)> setPointer,
                                               std::function<void()> pressBack);

    // 0, or kExitStuck when the autoplay found the game making no progress.
    int ExitStatus() const;

private:
    engine::Ref<AutoplayBehaviour> _host;
};
