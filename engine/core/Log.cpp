/*
 * Sends each message to stderr and to two kinds of listeners, with the listeners, the queue and
 * the main thread's id shared in one static LogState. Write calls threaded listeners at once; the
 * others are called directly when the writer is on the main thread, else the message waits in
 * pending for DeliverPending. LogCapture is a threaded listener that stores copies under its own
 * mutex.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace engine {
namespace {

struct Entry {
    int id;
    bool threaded;
    Log::Listener listener;
};

struct LogState {
    // Recursive because threaded listeners run while it is held and may log themselves; a plain
    // mutex would deadlock on the same thread.
    std::recursive_mutex mutex;
    std::vector<Entry> listeners;
    std::vector<LogMessage> pending;  // from other threads, for main-thread listeners
    int nextId = 1;
    std::thread::id mainThread;
    bool mainThreadSet = false;
    std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enum.
    return "info";
}

void Log::Write(LogLevel level, std::string text, std::string stackTrace) {
    LogState& s = State();
    LogMessage message{level, std::move(text), std::move(stackTrace)};
    if (s.stderrEnabled.load()) {
        std::string line;
        // The longest prefix, "[exception] ", takes 12 characters and the newline one more, so 16
        // spares a reallocation.
        line.reserve(message.text.size() + 16);
        line.append("[").append(LogLevelName(level)).append("] ").append(message.text).append("\n");
        // One call for the whole line keeps messages from different threads from mixing within a
        // line.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::vector<Listener> mainListeners;
    {
        std::lock_guard lock(s.mutex);
        if (!s.mainThreadSet) {
            s.mainThread = std::this_thread::get_id();
            s.mainThreadSet = true;
        }
        bool onMain = s.mainThread == std::this_thread::get_id();
        for (const Entry& e : s.listeners) {
            if (e.threaded) {
                e.listener(message);
            } else if (onMain) {
                mainListeners.push_back(e.listener);
            }
        }
        if (!onMain) s.pending.push_back(message);
    }
    // Main-thread listeners run outside the lock so that they may log themselves.
    for (const Listener& l : mainListeners) l(message);
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Both kinds of listener draw from this counter, so an id alone is enough for RemoveListener.
    int id = State().nextId++;
    State().listeners.push_back({id, false, std::move(listener)});
    return id;
}

int Log::AddThreadedListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().listeners.push_back({id, true, std::move(listener)});
    return id;
}

// An unknown id removes nothing. A main-thread listener already copied by a Write or
// DeliverPending in progress may still be called after this returns.
void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& v = State().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
}

void Log::DeliverPending() {
    std::vector<LogMessage> pending;
    std::vector<Listener> mainListeners;
    {
        std::lock_guard lock(State().mutex);
        // The swap empties the queue in one step; what other threads log during delivery waits for
        // the next call. Listeners are read now, so one added after a message was queued still
        // receives it.
        pending.swap(State().pending);
        for (const Entry& e : State().listeners)
            if (!e.threaded) mainListeners.push_back(e.listener);
    }
    for (const LogMessage& m : pending)
        for (const Listener& l : mainListeners) l(m);
}

void Log::SetMainThread() {
    std::lock_guard lock(State().mutex);
    State().mainThread = std::this_thread::get_id();
    State().mainThreadSet = true;
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Log::StderrEnabled() { return State().stderrEnabled; }

LogCapture::LogCapture(bool muteStderr) {
    // Read before muting, so that the destructor restores the earlier setting. Nested captures
    // must therefore end in reverse order.
    restoreStderr_ = Log::StderrEnabled();
    if (muteStderr) Log::SetStderrEnabled(false);
    listenerId_ = Log::AddThreadedListener([this](const LogMessage& m) {
        std::lock_guard lock(mutex_);
        messages_.push_back(m);
    });
}

LogCapture::~LogCapture() {
    // Threaded listeners run under the log's mutex, which this call also takes, so no other thread
    // is still inside the lambda when the members go away.
    Log::RemoveListener(listenerId_);
    Log::SetStderrEnabled(restoreStderr_);
}

// Returns a copy, since another thread may append as soon as the lock is released.
std::vector<LogMessage> LogCapture::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(), [&](const LogMessage& m) {
        return m.level == level && m.text.find(needle) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(messages_.begin(), messages_.end(),
                       [&](const LogMessage& m) { return m.text.find(needle) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace engine
