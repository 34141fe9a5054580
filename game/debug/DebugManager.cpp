/*
 * Captures log messages into a numbered store and passes them on to the debug console. HandleLog()
 * may run on any thread and puts each message in the store and, while there is a console, in a
 * queue; DeliverToConsole() empties that queue on the main thread. One mutex guards the store, the
 * queue and the id counter. Init() starts the capture and Reset() ends it.
 */
#include "debug/DebugManager.h"

#include <algorithm>

#include "debug/UIDebugController.h"
#include "ui/UIManager.h"
#include "engine/core/Services.h"

LogType ToLogType(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return LogType::Log;
        case engine::LogLevel::Warning:
            return LogType::Warning;
        case engine::LogLevel::Error:
            return LogType::Error;
        case engine::LogLevel::Exception:
            return LogType::Exception;
    }
    return LogType::Log;
}

DebugManager& DebugManager::Instance() {
    return engine::RuntimeState<DebugManager>();
}

void DebugManager::Init() {
    // A second listener would store every message twice.
    if (IsInitialized()) {
        engine::Log::Warning("DebugManager.Init: already initialised");
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _dicAllLog.clear();
        _pending.clear();
        _globalLogId = 0;
    }
    // The window opens before the listener is added, so messages logged while it opens are not
    // captured.
    UIWindow* window =
        UIManager::Instance().OpenWindowSDK("UIDebug", UIWindowType::PopupTip, UIWindowLayer::Log, false, {});
    _console = dynamic_cast<UIDebugController*>(window);
    // Without a console of the expected type nothing is queued, as nobody would drain it; the
    // store still fills.
    _feedConsole = static_cast<bool>(_console);
    _listenerId = engine::Log::AddThreadedListener([this](const engine::LogMessage& m) { HandleLog(m); });
}

void DebugManager::HandleLog(const engine::LogMessage& message) {
    std::lock_guard lock(_mutex);
    // The id is taken, stored and raised under one lock, so ids follow the store's order without
    // gaps, which GetLog() depends on.
    LogData data{_globalLogId, ToLogType(message.level), message.text, message.stackTrace};
    _dicAllLog.push_back(data);
    if (_feedConsole) _pending.push_back(std::move(data));
    ++_globalLogId;
}

void DebugManager::DeliverToConsole() {
    std::vector<LogData> pending;
    {
        // The lock covers only the swap. AddLog() runs without it, because a message logged from
        // there would come back into HandleLog() and lock the same non-recursive mutex; it waits
        // in the queue for the next call instead.
        std::lock_guard lock(_mutex);
        pending.swap(_pending);
    }
    if (!_console) return;
    for (const LogData& log : pending) _console->AddLog(log.LogId, log.Message, log.StackTrace, log.logType);
}

// The store is in id order, so each match belongs at the end of the map, and the hint makes that
// insertion cheap.
std::map<int, DebugManager::LogData> DebugManager::DicGetLogByType(const std::vector<LogType>& types) const {
    std::map<int, LogData> result;
    if (types.empty()) return result;
    std::lock_guard lock(_mutex);
    for (const LogData& log : _dicAllLog)
        if (std::find(types.begin(), types.end(), log.logType) != types.end())
            result.emplace_hint(result.end(), log.LogId, log);
    return result;
}

std::optional<DebugManager::LogData> DebugManager::GetLog(int id) const {
    std::lock_guard lock(_mutex);
    if (_dicAllLog.empty()) return std::nullopt;
    // After a clear the first stored id may be 40: id 42 then gives index 2, and id 39 gives -1
    // and no result. The wider type keeps the subtraction from overflowing.
    const long long index = static_cast<long long>(id) - _dicAllLog.front().LogId;
    if (index < 0 || index >= static_cast<long long>(_dicAllLog.size())) return std::nullopt;
    return _dicAllLog[static_cast<std::size_t>(index)];
}

std::size_t DebugManager::LogCount() const {
    std::lock_guard lock(_mutex);
    return _dicAllLog.size();
}

void DebugManager::ClearAllLog() {
    std::lock_guard lock(_mutex);
    _dicAllLog.clear();
    // Messages still waiting for the console are dropped too.
    _pending.clear();
}

void DebugManager::Reset() {
    // The listener holds this object's pointer, so it must be removed before the object goes; the
    // destructor relies on this call.
    if (_listenerId != 0) engine::Log::RemoveListener(_listenerId);
    // Makes IsInitialized() false, so Init() can run again.
    _listenerId = 0;
    _feedConsole = false;
    std::lock_guard lock(_mutex);
    _dicAllLog.clear();
    _pending.clear();
    _globalLogId = 0;
    _console = nullptr;
    _listGmData.clear();
}
