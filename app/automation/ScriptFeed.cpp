#include "app/automation/ScriptFeed.h"

#include <fstream>
#include <iostream>
#include <iterator>

std::unique_ptr<ScriptFeed> ScriptFeed::Open(const std::string& source, std::vector<std::string>& errors) {
    if (source == "-") return FromStream(std::cin);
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

std::optional<ScriptCommand> ScriptFeed::Next() {
    if (!error_.empty()) return std::nullopt;
    if (!stream_) {
        if (next_ >= commands_.size()) return std::nullopt;
        return commands_[next_++];
    }
    std::string line;
    while (std::getline(*stream_, line)) {
        ParsedLine parsed = ParseScriptLine(line, ++lineNumber_);
        if (!parsed.error.empty()) {
            error_ = std::move(parsed.error);
            return std::nullopt;
        }
        if (parsed.command) return std::move(parsed.command);
    }
    return std::nullopt;
}
