// InputScript: the automation language of `kidsgame --input-script`, one command a line.
//
//   ParsedLine parsed = ParseScriptLine("tap 960 540  # the middle", 3);
//   if (!parsed.error.empty()) report(parsed.error);      // "line 3: ..." with the line's text
//   else if (parsed.command) run(*parsed.command);        // blank and comment lines give none
//
// Commands (X Y in screen pixels, origin bottom left; PATH an object path from the scene root,
// "Canvas/UIClone/UIMain"; an argument with spaces is written in double quotes; `#` starts a
// comment):
//   wait SECONDS | tap X Y [FINGER] | press X Y [FINGER] | move X Y [FINGER] | release X Y [FINGER]
//   drag X1 Y1 X2 Y2 SECONDS
//   tap-object PATH | drag-object PATH PATH [DX DY] | key back | dump FILE | screenshot FILE
//   expect-active PATH | expect-inactive PATH | expect-missing PATH
//   wait-active PATH SECONDS (frames run until PATH is active; failing after SECONDS)
//   open-window NAME [ARG...] | close-window NAME (windows no road of the game opens, by name)
//   sync TOKEN | quit
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

enum class ScriptVerb {
    Wait,
    Tap,
    Press,
    Move,
    Release,
    Drag,
    TapObject,
    DragObject,
    KeyBack,
    Dump,
    Screenshot,
    ExpectActive,
    ExpectInactive,
    ExpectMissing,
    WaitActive,
    OpenWindow,
    CloseWindow,
    Sync,
    Quit,
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    int line = 0;
    std::string text;         // the line as written, without its comment, for messages
    glm::vec2 from{0.0f};     // tap, press, move, release, drag: the point; drag-object: the offset
    glm::vec2 to{0.0f};       // drag: where it ends
    int finger = 0;           // tap, press, move, release: 0 the pointer, 1 to 9 the fingers beside it
    float seconds = 0.0f;     // wait, drag, wait-active
    std::string target;       // the object path, the file or the sync token
    std::string destination;  // drag-object: the object dragged onto
    std::vector<std::string> args;  // open-window: the arguments after the window name
};

struct ParsedLine {
    std::optional<ScriptCommand> command;  // none for a blank or comment line, or on error
    std::string error;                     // "line N (TEXT): what is wrong"
};

// Longer lines are refused whole, and their text is not repeated in the error.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;
// A script file larger than this is refused unread (a script is some KB of commands).
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

ParsedLine ParseScriptLine(std::string_view line, int lineNumber);

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // one per bad line
};

// A whole script; every bad line is reported, not only the first.
ParsedScript ParseScript(std::string_view text);
