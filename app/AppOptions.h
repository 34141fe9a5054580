// AppOptions: what the command line of `kidsgame` asks for (CommandLine.h fills it, RunApp reads it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    int width = 0;  // 0: the backend's default (a 1280x720 window, a 1920x1080 virtual screen)
    int height = 0;
    bool fullscreen = false;
    // The largest screen drawn in software ("WxH", the window's shape kept, scaled up to it); "0x0":
    // none. Empty: 1920x1080 in a window, none headless.
    std::string drawCap;
    std::string dataDir;  // empty: the usual persistent folder
    bool fresh = false;   // empty the data folder before starting
    std::optional<std::uint32_t> seed;
    int frames = 0;           // quit after this many frames; 0 runs until quit
    std::string screenshot;   // PNG of the last frame
    std::string inputScript;  // automation commands from this file, or "-" for standard input
    bool demo = false;        // the engine's demo scene instead of the game
    bool gallery = false;     // the effects gallery instead of the game
    bool autoplay = false;    // play every activity right, through the pointer
    int autoplayCycles = 0;   // quit after this many rotations of the activities; 0 plays on
    int monkeyEvents = 0;     // random pointer and back-key events first
    std::string frameTimes;   // the wall time of every frame, written to this file at the end
    bool sceneHash = false;   // print a hash of the last frame's scene dump (a run's fingerprint)
    bool debug = false;       // developer console, log file and GM commands
    std::string server;       // resource server URL: update the bundles from it at start-up
};
