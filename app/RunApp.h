// RunApp: the frame loop of `kidsgame`: makes the runtime with the backend the options ask for
// (SDL window and SDL_mixer, or headless with the recording audio backend), lets `setup` build
// the scene, and runs frames until quit, the frame limit or the end of the input script.
// `ahead`, when given, runs before the backend opens (the runtime exists, the window not yet), to
// start in the background what the first frame needs while the window is made.
//
//   return RunApp(options, SetupGameScene, StartGameSceneAhead);
//
// The UI and I/O components are registered and their frame phases installed (web requests and
// audio advance inside the frame) before `setup` runs; the scene's roots are the start scene's
// (BuildStartScene in game/core/StartScene.h).
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/AppOptions.h"

class ScriptFeed;
namespace engine {
class LogCapture;
class Runtime;
}  // namespace engine

using SceneSetup = std::function<void(const AppOptions&)>;

// The same run a frame at a time, for a loop that someone else drives (the browser's animation
// frames): Start, then Frame until it gives a status, then Finish with it.
//
//   AppRun run;
//   if (auto failed = run.Start(options, SetupGameScene)) return *failed;
//   while (!(end = run.Frame())) {}
//   return run.Finish(*end);
class AppRun {
public:
    AppRun();
    ~AppRun();
    // Nothing when the run has started, else the exit status it stops with. `feed` (when the
    // options name no input script) drives the game instead; `syncOut` takes what `sync` prints
    // (standard output by default).
    std::optional<int> Start(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead = {},
                             std::unique_ptr<ScriptFeed> feed = nullptr, std::ostream* syncOut = nullptr);
    // One frame with the script's step before it; a value: the run ends with this status.
    std::optional<int> Frame();
    // The frame times, the autoplay's status and the screenshot; the run's exit status.
    int Finish(int status);
    // A fresh script after one failed or ended (the browser keeps the game running).
    void RestartScript(std::unique_ptr<ScriptFeed> feed);
    // The script has nothing left to do (none runs, or its last command has had its frames).
    bool ScriptIdle() const;
    engine::Runtime& runtime();
    // The log since start, kept while a script runs.
    const engine::LogCapture* logs() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The process exit code: 0 after a normal quit or the end of the input script; 1 when the
// backend cannot start or the screenshot asked for cannot be written; 2 for an input script
// that cannot be read or has a bad line; 3 when a step of the input script failed.
int RunApp(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead = {});
