#include "app/automation/ScriptFeed.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace {

// std::getline, but a line that grows past the limit is not kept whole in memory: its first
// bytes past the limit are enough to refuse it.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::istream::sentry ready(in, true);
    if (!ready) return false;
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (line.empty()) in.setstate(std::ios::failbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        if (line.size() <= kMaxScriptLineBytes) line.push_back(static_cast<char>(c));
    }
}

}  // namespace

std::unique_ptr<ScriptFeed> ScriptFeed::Open(const std::string& source, std::vector<std::string>& errors) {
    if (source == "-") return FromStream(std::cin);
    std::error_code status;
    if (std::filesystem::is_directory(source, status)) {
        // Reading a folder as a stream fails in ways the library reports by aborting.
        errors.push_back("the input script \"" + source + "\" is a folder, not a file");
        return nullptr;
    }
    std::ifstream file(source, std::ios::binary);
    const std::string text = file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();
    if (!file.is_open() || file.bad()) {
        errors.push_back("the input script \"" + source + "\" cannot be read");
        return nullptr;
    }
    ParsedScript script = ParseScript(text);
    if (!script.errors.empty()) {
        for (const std::string& line : script.errors) errors.push_back(source + ": " + line);
        return nullptr;
    }
    return FromCommands(std::move(script.commands));
}

std::unique_ptr<ScriptFeed> ScriptFeed::FromCommands(std::vector<ScriptCommand> commands) {
    std::unique_ptr<ScriptFeed> feed(new ScriptFeed);
    feed->commands_ = std::move(commands);
    return feed;
}

std::unique_ptr<ScriptFeed> ScriptFeed::FromStream(std::istream& stream) {
    std::unique_ptr<ScriptFeed> feed(new ScriptFeed);
    feed->stream_ = &stream;
    return feed;
}

std::unique_ptr<ScriptFeed> ScriptFeed::FromQueue(std::shared_ptr<std::deque<ScriptCommand>> queue) {
    std::unique_ptr<ScriptFeed> feed(new ScriptFeed);
    feed->queue_ = std::move(queue);
    return feed;
}

std::optional<ScriptCommand> ScriptFeed::Next() {
    if (!error_.empty()) return std::nullopt;
    if (queue_) {
        if (queue_->empty()) return std::nullopt;
        ScriptCommand command = std::move(queue_->front());
        queue_->pop_front();
        return command;
    }
    if (!stream_) {
        if (next_ >= commands_.size()) return std::nullopt;
        return commands_[next_++];
    }
    std::string line;
    while (ReadLine(*stream_, line)) {
        ParsedLine parsed = ParseScriptLine(line, ++lineNumber_);
        if (!parsed.error.empty()) {
            error_ = std::move(parsed.error);
            return std::nullopt;
        }
        if (parsed.command) return std::move(parsed.command);
    }
    return std::nullopt;
}
