/*
 * Binds each flag to a field of AppOptions through CLI11, so a field whose flag is not given keeps
 * its default from the struct. The validators at the top refuse a bad value during parsing, before
 * any of the game starts. ParseSize serves both that check and the backend, which parses the
 * stored text again when it sets the drawing cap. ParseCommandLine answers nullopt to go on, or
 * the status to exit with.
 */
#include "app/CommandLine.h"

#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

// Every command line the game cannot start with ends with the same status.
constexpr int kExitUsage = 2;

// A value that looks like an option ("--screenshot --headless") is a forgotten value, never a
// file name; "-" alone (standard input) is a value.
const CLI::Validator kNotAnOption(
    [](const std::string& value) -> std::string {
        // An empty string passes here too, so options that need text also carry kNotEmpty.
        if (value.size() > 1 && value[0] == '-')
            return "\"" + value + "\" looks like an option, not a value (write ./" + value + " for such a file)";
        // CLI11 takes an empty string from a validator as a pass and any other text as the error
        // to show.
        return {};
    },
    "VALUE");

// Uses the parser that later reads the stored text, so what passes here also parses in
// MakeBackend.
const CLI::Validator kSize(
    [](const std::string& value) -> std::string {
        return ParseSize(value) ? std::string() : "\"" + value + "\" is not a size WxH (0x0 for none)";
    },
    "WxH");

// RunApp tests these strings with empty() to see whether an option was given, so an empty value
// would silently count as a missing one.
const CLI::Validator kNotEmpty(
    [](const std::string& value) -> std::string { return value.empty() ? "the value is empty" : std::string(); },
    "NONEMPTY");

}  // namespace

std::optional<glm::ivec2> ParseSize(const std::string& text) {
    int w = -1, h = -1;
    char x = 0, rest = 0;
    // Exactly three fields must be filled: "1280x720" gives 3, "1280x" gives 2, and "1280x720p"
    // gives 4 because the trailing letter lands in rest. The last test refuses one zero side, so
    // "0x0" passes and "0x720" does not.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 0 || h < 0 ||
        w > 16384 || h > 16384 || (w == 0) != (h == 0))
        return std::nullopt;
    return glm::ivec2(w, h);
}

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"快乐学习园: a learning game for small children"};
    cli.set_version_flag("--version", "kidsgame " + engine::Application::version());
    cli.add_flag("--headless", options.headless, "Run without a window or a sound device");
    // Zero is refused here, which keeps 0 in the options free to mean that no width was given.
    cli.add_option("--width", options.width, "Window or virtual screen width in pixels")
        ->check(CLI::Range(1, 16384));
    cli.add_option("--height", options.height, "Window or virtual screen height in pixels")
        ->check(CLI::Range(1, 16384));
    cli.add_flag("--fullscreen", options.fullscreen, "Full screen window");
    cli.add_option("--draw-cap", options.drawCap,
                   "Draw in software at most at this size WxH, scaled up to the window or the screenshot "
                   "(default 1920x1080 in a desktop window, none headless or in the browser; 0x0: none)")
        ->check(kSize);
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for stored data (default: $XDG_DATA_HOME/kidsgame)")
        ->check(kNotEmpty)
        ->check(kNotAnOption);
    cli.add_flag("--fresh", options.fresh, "Empty the data folder before starting");
    // The field is an optional, so "--seed 0" is a real seed and differs from giving none.
    cli.add_option("--seed", options.seed, "Seed of the random draws, for a repeatable run");
    cli.add_option("--frames", options.frames, "Quit after this many frames")
        ->check(CLI::Range(0, 1000000000));
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file")
        ->check(kNotEmpty)
        ->check(kNotAnOption);
    cli.add_option("--input-script", options.inputScript,
                   "Play automation commands from this file (\"-\": from standard input, one at a time)")
        ->check(kNotEmpty)
        ->check(kNotAnOption);
    cli.add_flag("--debug", options.debug, "Developer console, log file (mylog.txt) and GM commands");
    cli.add_flag("--demo", options.demo, "Show the engine's demo scene instead of the game");
    cli.add_flag("--gallery", options.gallery, "Show the effects gallery instead of the game");
    cli.add_flag("--autoplay", options.autoplay, "Play every activity right, through the pointer");
    cli.add_option("--autoplay-cycles", options.autoplayCycles,
                   "With --autoplay: quit after this many rotations of all activities")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--monkey", options.monkeyEvents,
                   "First send this many random taps, drags, long presses and back keys")
        ->check(CLI::Range(0, 100000000));
    cli.add_flag("--scene-hash", options.sceneHash,
                 "Print a hash of the scene at the end (the same seed and frames give the same hash)");
    cli.add_option("--frame-times", options.frameTimes,
                   "At the end, write each frame's number, start (s) and wall time (ms) to this file")
        ->check(kNotEmpty)
        ->check(kNotAnOption);
    // An empty value is let through: SetupGameScene then overrides no server.
    cli.add_option("--server", options.server,
                   "Update the bundles from this resource server at start-up (e.g. http://127.0.0.1:8000/)")
        ->check(kNotAnOption);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help and --version as well, with exit code 0; cli.exit prints their
        // text and returns that 0.
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version: the text on stdout
        // A bad flag is logged like everything else, so stderr stays one prefixed line a message.
        engine::Log::Error(e.what(), " (see --help)");
        // One fixed status, whatever code CLI11 gives the error.
        return kExitUsage;
    }
    return std::nullopt;
}
