/*
 * Keeps process-wide settings (two folder overrides, a link handler, a headless flag) in one
 * struct behind a mutex, and reads facts about the host from the environment, /proc and uname. The
 * folder getters return the override when it is non-empty and otherwise a computed default. The
 * streaming assets path is built on the data path, so an override moves both. Opening a link
 * copies what it needs under the lock and acts after releasing it.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct AppState {
    std::mutex mutex;
    std::string persistentPath;
    std::string dataPath;
    Application::OpenUrlHandler openUrl;
    bool headless = false;
};

// Built on the first call, so the state is ready even when a static initialiser elsewhere asks for
// it.
AppState& State() {
    static AppState state;
    return state;
}

// A variable set to the empty string counts as unset. With XDG_DATA_HOME=/data the result is
// /data/kidsgame. This only composes the path and creates no folder.
std::string DefaultPersistentPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kidsgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kidsgame";
    return (std::filesystem::temp_directory_path() / "kidsgame").string();
}

std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Reusing ec keeps this from throwing: if the current folder cannot be read either, the result
    // is an empty string.
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

// The error_code overload makes a missing or unreadable folder answer false instead of throwing.
bool HoldsResources(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "Resources", ec);
}

// A build tree keeps Resources/ beside the executable; an installed game keeps them in its data
// folder, found relative to the executable first (the prefix may have moved), then as configured.
std::string DefaultDataPath() {
    const std::filesystem::path exeFolder = ExecutableFolder();
    if (HoldsResources(exeFolder)) return exeFolder.string();
#if defined(KIDS_INSTALLED_DATA_FROM_BIN) && defined(KIDS_INSTALLED_DATA_DIR)
    // Normalising folds the ".." parts: /opt/game/bin joined with ../share/x becomes
    // /opt/game/share/x.
    const std::filesystem::path candidates[] = {
        (exeFolder / KIDS_INSTALLED_DATA_FROM_BIN).lexically_normal(), KIDS_INSTALLED_DATA_DIR};
    for (const auto& folder : candidates) {
        if (HoldsResources(folder)) return folder.string();
    }
#endif
    return exeFolder.string();
}

void LaunchXdgOpen(const std::string& url) {
    pid_t child = fork();
    if (child < 0) {
        Log::Error("OpenURL: could not start xdg-open for ", url);
        return;
    }
    if (child == 0) {
        // A grandchild runs xdg-open so that nobody has to wait for it.
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // _exit skips the atexit handlers and stdio buffers inherited from the game, which would
        // otherwise run or be flushed a second time.
        _exit(0);
    }
    // The middle process exits right after its fork, so this wait is short; it reaps that process
    // and leaves no zombie.
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

std::string Application::persistentDataPath() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.persistentPath.empty() ? DefaultPersistentPath() : s.persistentPath;
}

void Application::SetPersistentDataPath(std::string path) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.persistentPath = std::move(path);
}

std::string Application::dataPath() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.dataPath.empty()) return s.dataPath;
    // The search runs once, at the first call without an override, and its answer is kept for the
    // run. Clearing the override returns to that same answer, whereas the persistent default is
    // worked out again on each call.
    static const std::string found = DefaultDataPath();
    return found;
}

void Application::SetDataPath(std::string path) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataPath = std::move(path);
}

std::string Application::streamingAssetsPath() {
    return dataPath() + "/StreamingAssets";
}

void Application::Quit() {
    if (Runtime* rt = Runtime::Current()) {
        rt->RequestQuit();
    } else {
        Log::Warning("Application::Quit without a runtime");
    }
}

void Application::OpenURL(std::string_view url) {
    std::string link(url);
    OpenUrlHandler handler;
    bool headless = false;
    {
        AppState& s = State();
        std::lock_guard lock(s.mutex);
        // The handler is copied so that it can run unlocked: the mutex is not recursive, and a
        // handler that called back into a locking method here would deadlock.
        handler = s.openUrl;
        headless = s.headless;
    }
    // A handler comes before the other checks, so it also receives empty links and links opened
    // while headless.
    if (handler) return handler(link);
    if (link.empty()) {
        Log::Warning("OpenURL: empty url");
        return;
    }
    if (headless) {
        Log::Info("OpenURL (headless): ", link);
        return;
    }
    Log::Info("OpenURL: ", link);
    LaunchXdgOpen(link);
}

void Application::SetOpenUrlHandler(OpenUrlHandler handler) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.openUrl = std::move(handler);
}

bool Application::isHeadless() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.headless;
}

void Application::SetHeadless(bool headless) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.headless = headless;
}

std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#else
    return "Linux";
#endif
}

bool Application::isMobilePlatform() {
    return platform() == "Android";
}

std::string Application::deviceModel() {
    return "PC";
}

std::string Application::operatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

std::string Application::systemLanguage() {
    const char* lang = std::getenv("LANG");
    if (!lang || !*lang || std::string_view(lang) == "C" || std::string_view(lang) == "POSIX") return "en";
    std::string value(lang);
    // "zh_CN.UTF-8" gives "zh_CN". Without a dot, find returns npos and substr keeps the whole
    // value.
    return value.substr(0, value.find('.'));
}

std::string Application::version() {
#ifdef KIDS_VERSION
    return KIDS_VERSION;
#else
    return "0.1.0";
#endif
}

}  // namespace engine
