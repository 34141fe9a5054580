// LogManager: keeps the errors and exceptions of the run in the file mylog.txt of the persistent
// data folder, rewritten in full (atomically) on every error. Nothing is written until Init,
// which a build calls once at start-up (`kidsgame --debug`).
//
//   LogManager::instance().Init();
//
// The file holds each error as two lines, its message and its stack trace, and one more line
// break at the end. A write that fails is reported once in the log and never leaves the handler.
#pragma once

#include <string>

#include "engine/core/Log.h"

namespace engine {
class Services;
}

class LogManager {
    friend class engine::Services;  // made once per runtime

public:
    // Its log listener goes with it (the log outlives every runtime).
    ~LogManager() { Reset(); }
    static LogManager& instance();

    void Init();
    const std::string& strLog() const { return _strLog; }
    // Unhooks the log and forgets the text (tests, a new run).
    void Reset();

private:
    LogManager() = default;
    void HandleLog(const engine::LogMessage& message);

    std::string _strLog;
    int _listenerId = 0;
    bool _writing = false;  // the failure report must not write again
    bool _failureReported = false;
};
