// Log: the engine's log, with four levels, two events and a stderr sink.
//
//   engine::Log::Info("loaded ", n, " tables");      // pieces are streamed together
//   engine::Log::Error("Asset not found at path:", key);
//   engine::LogCapture capture;                      // tests: collect what is logged
//
// Every message goes to stderr as "[info] ...", "[warning] ...", "[error] ...", "[exception] ..."
// (one line a message), unless the sink is muted. Subscribers of MessageReceived are called
// on the main thread (messages from other threads are queued and delivered by
// DeliverPending(), which the runtime calls each frame); subscribers of
// MessageReceivedThreaded are called at once, on the logging thread, under a lock. A message
// may carry a stack trace (Write's third argument); stderr shows only the text.
#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

struct LogMessage {
    LogLevel level;
    std::string text;
    std::string stackTrace = {};  // what the caller supplied; usually empty
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    template <typename... Parts>
    static void Info(const Parts&... parts) { Write(LogLevel::Info, Join(parts...)); }
    template <typename... Parts>
    static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Join(parts...)); }
    template <typename... Parts>
    static void Error(const Parts&... parts) { Write(LogLevel::Error, Join(parts...)); }
    template <typename... Parts>
    static void Exception(const Parts&... parts) { Write(LogLevel::Exception, Join(parts...)); }

    static void Write(LogLevel level, std::string text, std::string stackTrace = {});

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);          // main thread
    static int AddThreadedListener(Listener listener);  // any thread, called under a lock
    static void RemoveListener(int id);

    // Delivers messages logged on other threads to the main-thread listeners.
    static void DeliverPending();

    // The thread that counts as main: the first thread that logs, or the one set here.
    static void SetMainThread();

    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();

    template <typename... Parts>
    static std::string Join(const Parts&... parts) {
        if constexpr (sizeof...(Parts) == 1 && (std::is_convertible_v<Parts, std::string_view> && ...)) {
            return std::string(std::string_view(parts...));
        } else {
            std::ostringstream out;
            (out << ... << parts);
            return out.str();
        }
    }
};

// Collects every message logged while it lives (all threads). Tests use it to assert on logs.
class LogCapture {
public:
    explicit LogCapture(bool muteStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogMessage> Messages() const;
    // Messages of this level whose text contains `needle` (all of them for an empty needle).
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear();

private:
    int listenerId_ = 0;
    bool restoreStderr_ = true;
    mutable std::mutex mutex_;
    std::vector<LogMessage> messages_;
};

}  // namespace engine
