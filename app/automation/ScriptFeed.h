// ScriptFeed: where the commands of an input script come from: a file, parsed whole before the
// game starts, or a stream (standard input) read one line at a time, only when the game is ready
// for the next command, so that the program writing them drives the game step by step.
//
//   auto feed = ScriptFeed::Open(options.inputScript, errors);   // "-" is standard input
//   while (auto command = feed->Next()) Run(*command);
//   if (!feed->error().empty()) ...                              // a bad line ended it
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/automation/InputScript.h"

class ScriptFeed {
public:
    // Null when the file cannot be read or has bad lines; `errors` then says why, a line each.
    static std::unique_ptr<ScriptFeed> Open(const std::string& source, std::vector<std::string>& errors);
    static std::unique_ptr<ScriptFeed> FromCommands(std::vector<ScriptCommand> commands);
    // Reads `stream` lazily; it must outlive the feed.
    static std::unique_ptr<ScriptFeed> FromStream(std::istream& stream);
    // Commands handed in one by one by a driver that cannot block (the browser page): an empty
    // queue is no end of the script; the game runs on until the next command comes.
    static std::unique_ptr<ScriptFeed> FromQueue(std::shared_ptr<std::deque<ScriptCommand>> queue);

    // The next command; none at the end of the script or after a bad line.
    std::optional<ScriptCommand> Next();
    // Why the feed ended early (a bad line of a stream); empty otherwise.
    const std::string& error() const { return error_; }
    // A queue that has no command now (Next gave none, and more may come).
    bool waiting() const { return queue_ != nullptr; }

private:
    ScriptFeed() = default;

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::istream* stream_ = nullptr;
    std::shared_ptr<std::deque<ScriptCommand>> queue_;
    int lineNumber_ = 0;
    std::string error_;
};
