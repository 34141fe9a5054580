/*
 * Hands out script commands one at a time from one of three sources: a list parsed beforehand, a
 * stream read on demand, or a shared queue that others fill. The factory functions each set one
 * source, and Next picks by which is set: queue, then stream, else the list.
 */
#include "app/automation/ScriptFeed.h"

#include <iostream>

#include "engine/core/ReadFileBounded.h"

namespace {

// std::getline, but a line that grows past the limit is not kept whole in memory: its first
// bytes past the limit are enough to refuse it.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // `true` keeps the sentry from skipping whitespace, which would swallow blank lines and upset
    // the line count.
    std::istream::sentry ready(in, true);
    if (!ready) return false;
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // As with getline, a last line without a newline still counts; only reading nothing at
            // all is a failure.
            if (line.empty()) in.setstate(std::ios::failbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // Stops at 65537 bytes, one over the limit, which is enough for ParseScriptLine to refuse
        // the line. The rest is still consumed, so the next call starts at a new line.
        if (line.size() <= kMaxScriptLineBytes) line.push_back(static_cast<char>(c));
    }
}

}  // namespace

std::unique_ptr<ScriptFeed> ScriptFeed::Open(const std::string& source, std::vector<std::string>& errors) {
    if (source == "-") return FromStream(std::cin);
    // Read only up to the limit: "/dev/zero" or an endless pipe ends as too large.
    const engine::FileRead read = engine::ReadFileBounded(source, kMaxScriptBytes, engine::Source::Stream);
    if (!read.ok()) {
        errors.push_back("the input script \"" + source + "\" cannot be read: " +
                         (read.status == engine::FileRead::Status::Missing ? std::string("there is no such file")
                                                                           : read.error));
        return nullptr;
    }
    const std::string_view text = read.text();
    ParsedScript script = ParseScript(text);
    // One bad line refuses the whole script, so none of its commands run.
    if (!script.errors.empty()) {
        for (const std::string& line : script.errors) errors.push_back(source + ": " + line);
        return nullptr;
    }
    return FromCommands(std::move(script.commands));
}

std::unique_ptr<ScriptFeed> ScriptFeed::FromCommands(std::vector<ScriptCommand> commands) {
    // The constructor is private, out of reach for make_unique.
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
    // An error is final: later calls read nothing more.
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
        // Blank and comment lines are counted too, so messages match the writer's numbering.
        ParsedLine parsed = ParseScriptLine(line, ++lineNumber_);
        if (!parsed.error.empty()) {
            error_ = std::move(parsed.error);
            return std::nullopt;
        }
        if (parsed.command) return std::move(parsed.command);
    }
    return std::nullopt;
}
