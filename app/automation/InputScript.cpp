/*
 * Turns script text into ScriptCommand values or into messages that say what is wrong with a line.
 * ParseScript cuts a text at its newlines and hands each piece to ParseScriptLine, which checks
 * the length, splits the piece into words and lets a LineParser look up the first word in kVerbs
 * and read the rest as arguments. Problems come back as text in the result, so a bad line does not
 * keep later lines from being parsed. No command is carried out here.
 */
#include "app/automation/InputScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// `name` is compared with the first word of a line exactly, so case matters; `usage` is pasted
// into the error messages for that verb.
struct VerbInfo {
    std::string_view name;
    ScriptVerb verb;
    std::string_view usage;
};

// The count is part of the type. Raising it without adding an entry would leave one with an empty
// name, which the line `""` would then match.
constexpr std::array<VerbInfo, 19> kVerbs{{
    {"wait", ScriptVerb::Wait, "wait SECONDS"},
    {"tap", ScriptVerb::Tap, "tap X Y [FINGER]"},
    {"press", ScriptVerb::Press, "press X Y [FINGER]"},
    {"move", ScriptVerb::Move, "move X Y [FINGER]"},
    {"release", ScriptVerb::Release, "release X Y [FINGER]"},
    {"drag", ScriptVerb::Drag, "drag X1 Y1 X2 Y2 SECONDS"},
    {"tap-object", ScriptVerb::TapObject, "tap-object PATH"},
    {"drag-object", ScriptVerb::DragObject, "drag-object PATH PATH [DX DY]"},
    {"key", ScriptVerb::KeyBack, "key back"},
    {"dump", ScriptVerb::Dump, "dump FILE"},
    {"screenshot", ScriptVerb::Screenshot, "screenshot FILE"},
    {"expect-active", ScriptVerb::ExpectActive, "expect-active PATH"},
    {"expect-inactive", ScriptVerb::ExpectInactive, "expect-inactive PATH"},
    {"expect-missing", ScriptVerb::ExpectMissing, "expect-missing PATH"},
    {"wait-active", ScriptVerb::WaitActive, "wait-active PATH SECONDS"},
    {"open-window", ScriptVerb::OpenWindow, "open-window NAME [ARG...]"},
    {"close-window", ScriptVerb::CloseWindow, "close-window NAME"},
    {"sync", ScriptVerb::Sync, "sync TOKEN"},
    {"quit", ScriptVerb::Quit, "quit"},
}};

// Splits at blanks; "double quotes" keep blanks inside one word; `#` outside quotes ends the line.
// Returns false on an unclosed quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string_view& code) {
    // Covers a line without a comment; a `#` found below shortens it.
    code = line;
    std::string word;
    // Kept apart from word.empty() so that `""` still yields a word, an empty one, instead of
    // vanishing.
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Between quotes every character but the closing quote is literal, `#` and blanks
        // included. There is no escape, so a word cannot contain a double quote.
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
            continue;
        }
        // Takes effect in the middle of a word too: `tap 1 2#x` gives the words tap, 1 and 2, the
        // last one pushed after the loop.
        if (c == '#') {
            code = line.substr(0, i);
            break;
        }
        // A quote need not start a word: `a"b c"d` becomes the single word `ab cd`.
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is emptied before the next word
            // is collected.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) words.push_back(std::move(word));
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return goes as well, so lines of a CRLF file are quoted in messages without it.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Accepts a word only if all of it is one finite number. "12px" stops before the p and is refused,
// as are "", "+5" (from_chars takes no plus sign), "1e99" (out of range for a float) and "inf" or
// "nan" (parsed, but not finite). The locale plays no part.
std::optional<float> ParseNumber(const std::string& word) {
    float value = 0.0f;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Holds the state for one line. `text_` is a view into the caller's line, so a parser must not
// outlive it.
class LineParser {
public:
    LineParser(int lineNumber, std::string_view text) : lineNumber_(lineNumber), text_(text) {}

    std::string Error(std::string_view what) const {
        std::ostringstream out;
        out << "line " << lineNumber_ << " (" << text_ << "): " << what;
        return out.str();
    }

    // `words` must not be empty, since words[0] is read at once; ParseScriptLine returns early for
    // a line without words.
    ParsedLine Parse(const std::vector<std::string>& words) {
        const VerbInfo* info = nullptr;
        for (const VerbInfo& v : kVerbs)
            if (v.name == words[0]) info = &v;
        if (!info) return Fail("unknown command \"" + words[0] + "\"");
        // Set before any argument is checked, because WrongCount and the messages below quote it.
        usage_ = info->usage;

        ScriptCommand command;
        command.verb = info->verb;
        command.line = lineNumber_;
        command.text = std::string(text_);
        const std::size_t args = words.size() - 1;
        // On failure the message is left in error_ and nothing is returned; the caller then ends
        // with Failed(), which hands that message out.
        auto number = [&](std::size_t index, std::string_view what) -> std::optional<float> {
            auto value = ParseNumber(words[index]);
            if (!value)
                error_ =
                    Error(std::string(what) + " \"" + words[index] + "\" is not a number; use " + usage_);
            return value;
        };
        auto seconds = [&](std::size_t index) -> std::optional<float> {
            auto value = number(index, "SECONDS");
            // Zero is allowed: `wait 0` parses.
            if (value && *value < 0.0f) {
                error_ = Error("SECONDS must not be negative");
                return std::nullopt;
            }
            return value;
        };

        switch (info->verb) {
            case ScriptVerb::Wait: {
                if (args != 1) return WrongCount();
                auto s = seconds(1);
                if (!s) return Failed();
                command.seconds = *s;
                break;
            }
            case ScriptVerb::Tap:
            case ScriptVerb::Press:
            case ScriptVerb::Move:
            case ScriptVerb::Release: {
                if (args != 2 && args != 3) return WrongCount();
                auto x = number(1, "X");
                // Y is read only if X was good, so error_ names the first bad argument, and
                // testing `y` alone covers both.
                auto y = x ? number(2, "Y") : std::nullopt;
                if (!y) return Failed();
                command.from = {*x, *y};
                if (args == 3) {
                    const std::string& f = words[3];
                    // Exactly one digit, so "3" gives 3 and "10" is refused. ScriptRunner uses the
                    // number as an index, which makes this range check necessary.
                    if (f.size() != 1 || f[0] < '0' || f[0] > '9')
                        return Fail("FINGER \"" + f + "\" is not a finger 0 to 9; use " + usage_);
                    command.finger = f[0] - '0';
                }
                break;
            }
            case ScriptVerb::Drag: {
                if (args != 5) return WrongCount();
                std::array<float, 4> xy{};
                constexpr std::array<std::string_view, 4> names{"X1", "Y1", "X2", "Y2"};
                for (std::size_t i = 0; i < 4; ++i) {
                    auto v = number(i + 1, names[i]);
                    if (!v) return Failed();
                    xy[i] = *v;
                }
                auto s = seconds(5);
                if (!s) return Failed();
                command.from = {xy[0], xy[1]};
                command.to = {xy[2], xy[3]};
                command.seconds = *s;
                break;
            }
            case ScriptVerb::DragObject: {
                if (args != 2 && args != 4) return WrongCount();
                command.target = words[1];
                command.destination = words[2];
                // Without DX DY `from` keeps its zero default, which means no offset.
                if (args == 4) {
                    auto dx = number(3, "DX");
                    auto dy = dx ? number(4, "DY") : std::nullopt;
                    if (!dy) return Failed();
                    command.from = {*dx, *dy};
                }
                break;
            }
            case ScriptVerb::KeyBack:
                // The count is tested first, so words[1] is read only when it exists.
                if (args != 1 || words[1] != "back") return Fail("the only key is \"back\"; use key back");
                break;
            case ScriptVerb::WaitActive: {
                if (args != 2) return WrongCount();
                auto s = seconds(2);
                if (!s) return Failed();
                command.target = words[1];
                command.seconds = *s;
                break;
            }
            case ScriptVerb::OpenWindow:
                if (args < 1) return WrongCount();
                if (words[1].empty()) return Fail("the window name is empty; use " + usage_);
                command.target = words[1];
                // At least the name is present here, so begin() + 2 is at most end(); `open-window
                // NAME` alone gives an empty list.
                command.args.assign(words.begin() + 2, words.end());
                break;
            case ScriptVerb::TapObject:
            case ScriptVerb::CloseWindow:
            case ScriptVerb::Dump:
            case ScriptVerb::Screenshot:
            case ScriptVerb::ExpectActive:
            case ScriptVerb::ExpectInactive:
            case ScriptVerb::ExpectMissing:
            case ScriptVerb::Sync:
                if (args != 1) return WrongCount();
                // Reached by a quoted empty argument such as `dump ""`, which counts as one
                // argument.
                if (words[1].empty()) return Fail("the argument is empty; use " + usage_);
                command.target = words[1];
                break;
            case ScriptVerb::Quit:
                if (args != 0) return WrongCount();
                break;
        }
        return ParsedLine{std::move(command), {}};
    }

private:
    // Fail builds a message from its text, while Failed passes on the one that number or seconds
    // already stored.
    ParsedLine Fail(const std::string& what) { return ParsedLine{std::nullopt, Error(what)}; }
    ParsedLine Failed() { return ParsedLine{std::nullopt, error_}; }
    ParsedLine WrongCount() {
        return Fail("wrong number of arguments; use " + usage_ + " (quote an argument with spaces)");
    }

    int lineNumber_;
    std::string_view text_;
    std::string usage_;
    std::string error_;
};

}  // namespace

ParsedLine ParseScriptLine(std::string_view line, int lineNumber) {
    // Tested before any splitting. The message is built by hand because Error would repeat the
    // whole line.
    if (line.size() > kMaxScriptLineBytes)
        return ParsedLine{std::nullopt, "line " + std::to_string(lineNumber) + ": longer than " +
                                            std::to_string(kMaxScriptLineBytes) + " bytes; refused"};
    std::vector<std::string> words;
    std::string_view code;
    const bool closed = SplitWords(line, words, code);
    LineParser parser(lineNumber, Trim(closed ? code : line));
    if (!closed) return ParsedLine{std::nullopt, parser.Error("a double quote is not closed")};
    // Neither command nor error: the caller takes this as a line to skip.
    if (words.empty()) return {};
    return parser.Parse(words);
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript script;
    int lineNumber = 0;
    // An empty text still passes once, as one blank line. "quit\n" counts as one line, because
    // nothing is left after its newline.
    while (!text.empty() || lineNumber == 0) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        ++lineNumber;
        ParsedLine parsed = ParseScriptLine(line, lineNumber);
        if (!parsed.error.empty())
            script.errors.push_back(std::move(parsed.error));
        else if (parsed.command)
            script.commands.push_back(std::move(*parsed.command));
        // Must come before remove_prefix: npos + 1 wraps to 0, so the last line would be parsed
        // again without end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return script;
}
