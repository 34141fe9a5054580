/*
 * Builds the requested players in Start, then runs them one after the other in a single routine,
 * while Update reports the screen each frame, also during the monkey's turn.
 */
#include "autoplay/AutoplayBehaviour.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void AutoplayBehaviour::Configure(std::unique_ptr<AutoPointer> pointer, Settings settings) {
    _pointer = std::move(pointer);
    _settings = settings;
}

void AutoplayBehaviour::Start() {
    // Without a pointer the routine never starts, so the game is not quit either.
    if (!_pointer) {
        engine::Log::Error("autoplay: no pointer to drive; nothing is played");
        return;
    }
    if (_settings.monkeyEvents > 0)
        _monkey = std::make_unique<Monkey>(*_pointer, _settings.monkeyEvents, _settings.seed);
    if (_settings.autoplay) {
        Autoplay::Settings play;
        play.cycles = _settings.cycles;
        play.seed = _settings.seed;
        // Autoplay keeps a reference to the pointer, so `_pointer` must outlive it and not be
        // replaced afterwards.
        _autoplay = std::make_unique<Autoplay>(*_pointer, play);
    }
    StartRoutine(Run());
}

void AutoplayBehaviour::Update() {
    if (_autoplay) _autoplay->NoteScreen();
}

engine::Routine AutoplayBehaviour::Run() {
    if (_monkey) {
        co_await _monkey->Run();
        engine::Log::Info("monkey: ", _monkey->sent(), " events sent by ", engine::Time::time(), " s (",
                          _monkey->avoided(), " points over a quit button given up)");
    }
    if (_autoplay) co_await _autoplay->Run();
    // With `cycles` at 0, reached only when the autoplay gets stuck.
    engine::Application::Quit();
}
