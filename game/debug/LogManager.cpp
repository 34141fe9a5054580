/*
 * Gathers error and exception messages in one growing string and hands the whole of it to the file
 * writer at each new one. Init hooks the log and Reset unhooks it; a listener id of 0 stands for
 * "not hooked".
 */
#include "debug/LogManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "util/myHelp.h"
#include "engine/core/Services.h"

LogManager& LogManager::instance() {
    return engine::RuntimeState<LogManager>();
}

void LogManager::Init() {
    if (_listenerId != 0) {
        engine::Log::Warning("LogManager.Init: already initialised");
        return;
    }
    // The main-thread event: errors logged elsewhere arrive with the runtime's next frame.
    _listenerId = engine::Log::AddListener([this](const engine::LogMessage& m) { HandleLog(m); });
}

void LogManager::HandleLog(const engine::LogMessage& message) {
    if (message.level != engine::LogLevel::Error && message.level != engine::LogLevel::Exception) return;
    if (_writing) return;
    // Added before the write, so a message whose write failed is still included in the next
    // attempt.
    _strLog.append(message.text).append("\n").append(message.stackTrace).append("\n");
    _writing = true;
    try {
        myHelp::CreateFile(engine::Application::persistentDataPath(), "MyLog.txt", _strLog);
    } catch (const std::exception& e) {
        if (!_failureReported) {
            _failureReported = true;
            engine::Log::Error("LogManager: cannot write mylog.txt: ", e.what());
        }
    }
    _writing = false;
}

void LogManager::Reset() {
    if (_listenerId != 0) engine::Log::RemoveListener(_listenerId);
    _listenerId = 0;
    _strLog.clear();
    _writing = false;
    _failureReported = false;
}
