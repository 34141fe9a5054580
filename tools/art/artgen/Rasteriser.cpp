/*
 * Converts SVG files to PNG by running one rsvg-convert process per job from a pool of threads.
 * The workers share a counter that hands out jobs and a mutex that guards the error list. A failed
 * job does not stop the others.
 */
#include "tools/art/artgen/Rasteriser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

bool RunRsvg(const RasterJob& job, std::string& error) {
    const std::string size = std::to_string(job.size);
    std::vector<std::string> args{"rsvg-convert", "-w", size, "-h", size, "-o", job.png, job.svg};
    std::vector<char*> argv;
    // `argv` points into the strings of `args`, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot start rsvg-convert (install librsvg2-bin)";
        return false;
    }
    int status = 0;
    // A child killed by a signal has no exit code, so WIFEXITED is tested first.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = job.svg + ": rsvg-convert failed";
        return false;
    }
    return true;
}

}  // namespace

bool RasteriseAll(const std::vector<RasterJob>& jobs, int threads, std::vector<std::string>& errors) {
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, threads); ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                std::string error;
                if (!RunRsvg(jobs[i], error)) {
                    std::lock_guard lock(mutex);
                    errors.push_back(error);
                }
            }
        });
    }
    for (auto& w : workers) w.join();
    // `errors` must be empty on entry, or success is reported as failure.
    return errors.empty();
}
