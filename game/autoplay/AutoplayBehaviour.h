// AutoplayBehaviour: hosts the monkey and the autoplay on a scene object of their own: first the
// monkey's random events (if any), then the autoplay (if asked), then the game quits, unless the
// autoplay plays on for ever. Made by the app after the start scene, given the pointer it drives.
//
//   auto* host = engine::GameObject::Create("Autoplay")->AddComponent<AutoplayBehaviour>();
//   host->Configure(std::make_unique<MyPointer>(platform), {.monkeyEvents = 20000, .autoplay = true,
//                                                          .cycles = 1, .seed = 7});
//   ...
//   if (host->failed()) return 4;
#pragma once

#include <cstdint>
#include <memory>

#include "autoplay/AutoPointer.h"
#include "autoplay/Autoplay.h"
#include "autoplay/Monkey.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class AutoplayBehaviour : public engine::Behaviour {
public:
    struct Settings {
        int monkeyEvents = 0;
        bool autoplay = false;
        int cycles = 0;  // rotations before quitting; 0 plays on
        std::uint32_t seed = 1;
    };

    // Before the first frame.
    void Configure(std::unique_ptr<AutoPointer> pointer, Settings settings);
    void Start() override;
    void Update() override;

    // The autoplay gave up: the game made no progress in time.
    bool failed() const { return _autoplay && _autoplay->failed(); }

private:
    engine::Routine Run();

    std::unique_ptr<AutoPointer> _pointer;
    Settings _settings;
    std::unique_ptr<Monkey> _monkey;
    std::unique_ptr<Autoplay> _autoplay;
};
