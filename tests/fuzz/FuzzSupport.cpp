/*
 * Gives fuzz targets a per-process scratch folder, control of the engine's stderr log and a way to
 * abort. The folder and the log choice are function statics, settled on first use and then reused
 * for later inputs.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fuzz {

namespace {

std::filesystem::path MakeScratchDir() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // The process id keeps fuzzers running in parallel out of each other's files.
    const auto dir = base / ("kids-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    if (ec) Fail("cannot make the scratch folder " + dir.string() + ": " + ec.message());
    return dir;
}

// Removed when the program exits normally; a crashing run leaves it for inspection.
struct Scratch {
    std::string dir;
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

const std::string& ScratchDir() {
    static const Scratch scratch{MakeScratchDir().string()};
    // Runs once, after `scratch` exists, because it needs the finished path.
    static const bool pointed = (engine::Application::SetPersistentDataPath(scratch.dir), true);
    (void)pointed;
    return scratch.dir;
}

void QuietLog() {
    static const bool show = std::getenv("KIDS_FUZZ_LOG") != nullptr;
    // Calls the setter only when the state differs.
    if (engine::Log::StderrEnabled() != show) engine::Log::SetStderrEnabled(show);
}

void Fail(std::string_view what) {
    // The explicit length is needed because a `string_view` need not end in a zero byte.
    std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
