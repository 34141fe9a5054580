/*
 * Parses the input once as a whole script and once line by line, and aborts unless both ways give
 * the same number of commands and the same number of errors; only these totals are compared, not
 * the contents.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "app/automation/InputScript.h"
#include "engine/core/Log.h"

namespace fuzz {

void InputScript(Bytes input) {
    const std::string_view text = AsText(input.data(), input.size());
    const ParsedScript script = ParseScript(text);
    for (const std::string& error : script.errors) engine::Log::Error(error);  // as the game reports them
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (script.commands.size() + script.errors.size() > lines) Fail("more commands and errors than lines");
    // A stream reads the same text a line at a time: every line must give the same verdict.
    std::size_t commands = 0, errors = 0;
    int number = 0;
    // With `<=` an empty text still gets one pass and a final newline is followed by one empty
    // line: for "a\n" start goes 0, 2, 3, so two lines are parsed, matching the count above.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const ParsedLine line = ParseScriptLine(text.substr(start, end - start), number + 1);
        // A line may give neither, so the bound above is an upper limit, not an equality.
        if (line.command && !line.error.empty()) Fail("a line gave both a command and an error");
        commands += line.command ? 1 : 0;
        errors += line.error.empty() ? 0 : 1;
        start = end + 1;
    }
    if (commands != script.commands.size() || errors != script.errors.size())
        Fail("the script read whole and read line by line disagree");
}

}  // namespace fuzz
