// DebugManager: keeps every log message of the run (numbered from 0), feeds the debug console
// and holds the GM commands the console offers. Nothing is captured until Init, which a build
// calls once, after the window manager exists (`kidsgame --debug`).
//
//   DebugManager::Instance().Init();                         // opens "UIDebug", hooks the log
//   DebugManager::Instance().ListGmData().push_back({"打开窗口", [](const std::string& name) { ... }});
//   auto warnings = DebugManager::Instance().DicGetLogByType({LogType::Warning});
//
// Messages may come from any thread: the store and the id counter sit behind one lock, and the
// messages for the console wait in a queue that the console drains on the main thread once a
// frame (DeliverToConsole), so the console is only ever touched there.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

class UIDebugController;

// The engine's log severities as the console numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

LogType ToLogType(engine::LogLevel level);

namespace engine {
class Services;
}

class DebugManager {
    friend class engine::Services;  // made once per runtime

public:
    // Its log listener goes with it (the log outlives every runtime).
    ~DebugManager() { Reset(); }
    struct LogData {
        int LogId = 0;
        LogType logType = LogType::Log;
        std::string Message;
        std::string StackTrace;
    };
    struct GmData {
        std::string Des;
        std::function<void(const std::string&)> Recall;
    };

    static DebugManager& Instance();

    void Init();
    bool IsInitialized() const { return _listenerId != 0; }

    // The stored messages of those types, keyed (and so ordered) by id.
    std::map<int, LogData> DicGetLogByType(const std::vector<LogType>& types) const;
    // The stored message with that id: the store is in id order, so this is a direct lookup.
    std::optional<LogData> GetLog(int id) const;
    std::size_t LogCount() const;
    // Empties the store; the numbering goes on.
    void ClearAllLog();

    std::vector<GmData>& ListGmData() { return _listGmData; }
    void SetListGmData(std::vector<GmData> list) { _listGmData = std::move(list); }

    // Main thread: hands the messages captured since the last call to the console.
    void DeliverToConsole();

    // Unhooks the log and forgets the store, the console and the GM commands (tests, a new run).
    void Reset();

private:
    DebugManager() = default;
    void HandleLog(const engine::LogMessage& message);

    mutable std::mutex _mutex;
    std::vector<LogData> _dicAllLog;  // in id order, ids without gaps since the last clear
    std::vector<LogData> _pending;    // captured, not yet handed to the console
    int _globalLogId = 0;
    int _listenerId = 0;
    engine::Ref<UIDebugController> _console;
    std::atomic<bool> _feedConsole{false};  // the queue fills only while there is a console
    std::vector<GmData> _listGmData;
};
