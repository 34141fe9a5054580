#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"宝宝学形状: a learning game for small children"};
    cli.add_flag("--headless", options.headless, "Run without a window or a sound device");
    cli.add_option("--width", options.width, "Window or virtual screen width in pixels")
        ->check(CLI::Range(1, 16384));
    cli.add_option("--height", options.height, "Window or virtual screen height in pixels")
        ->check(CLI::Range(1, 16384));
    cli.add_flag("--fullscreen", options.fullscreen, "Full screen window");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for stored data (default: $XDG_DATA_HOME/kidsgame)");
    cli.add_flag("--fresh", options.fresh, "Empty the data folder before starting");
    cli.add_option("--seed", options.seed, "Seed of the random draws, for a repeatable run");
    cli.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}
