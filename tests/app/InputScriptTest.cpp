/*
 * Feeds single lines to ParseScriptLine and a whole text to ParseScript, then checks the commands
 * or errors that come back. A line has three possible outcomes: a command, an error, or neither
 * when it holds nothing to run. Two tables cover the command forms and the refusals, and the
 * separate tests cover comments, extra arguments and line numbering. The cases share no state, so
 * a row can be added without touching the others.
 */
#include "app/automation/InputScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

// One accepted line and the fields it must fill. Fields a command does not use are expected at
// zero or empty, so a value that lands in the wrong field fails too.
struct GoodLine {
    const char* line;
    ScriptVerb verb;
    // Also holds the DX DY offset of drag-object, which has paths instead of points.
    glm::vec2 from;
    glm::vec2 to;
    float seconds;
    const char* target;
    const char* destination;
    int finger = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseIntoTheirCommand) {
    const GoodLine& c = GetParam();
    // The 7 is arbitrary; it must come back unchanged in command.line.
    const ParsedLine parsed = ParseScriptLine(c.line, 7);
    // Asserted before the command is read: a refused line stops here and shows its error text, and
    // the empty optional is not dereferenced.
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.command.has_value());
    const ScriptCommand& command = *parsed.command;
    EXPECT_EQ(command.verb, c.verb);
    EXPECT_EQ(command.line, 7);
    EXPECT_EQ(command.from, c.from);
    EXPECT_EQ(command.to, c.to);
    EXPECT_FLOAT_EQ(command.seconds, c.seconds);
    EXPECT_EQ(command.target, c.target);
    EXPECT_EQ(command.destination, c.destination);
    EXPECT_EQ(command.finger, c.finger);
}

// Besides one row or more per verb, the rows fix the splitting rules: tabs separate like spaces,
// quotes keep a path with spaces in one piece, and a trailing # comment is dropped. A missing
// finger means 0, while "press 5 6 1" gives finger 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    ::testing::Values(
        GoodLine{"wait 1.5", ScriptVerb::Wait, {}, {}, 1.5f, "", ""},
        GoodLine{"wait 0", ScriptVerb::Wait, {}, {}, 0.0f, "", ""},
        GoodLine{"  tap 960 540   # the middle", ScriptVerb::Tap, {960, 540}, {}, 0, "", ""},
        GoodLine{"press -5 10.25", ScriptVerb::Press, {-5, 10.25f}, {}, 0, "", ""},
        GoodLine{"move 1 2", ScriptVerb::Move, {1, 2}, {}, 0, "", ""},
        GoodLine{"release\t3\t4", ScriptVerb::Release, {3, 4}, {}, 0, "", ""},
        GoodLine{"press 5 6 1", ScriptVerb::Press, {5, 6}, {}, 0, "", "", 1},
        GoodLine{"tap 5 6 0", ScriptVerb::Tap, {5, 6}, {}, 0, "", "", 0},
        GoodLine{"release 5 6 9", ScriptVerb::Release, {5, 6}, {}, 0, "", "", 9},
        GoodLine{"drag 10 20 300 400 0.5", ScriptVerb::Drag, {10, 20}, {300, 400}, 0.5f, "", ""},
        GoodLine{"tap-object Canvas/UIClone/UIMain/BtnStart",
                 ScriptVerb::TapObject,
                 {},
                 {},
                 0,
                 "Canvas/UIClone/UIMain/BtnStart",
                 ""},
        GoodLine{"drag-object A/B C/D", ScriptVerb::DragObject, {}, {}, 0, "A/B", "C/D"},
        GoodLine{"drag-object A/B C/D 12 -8", ScriptVerb::DragObject, {12, -8}, {}, 0, "A/B", "C/D"},
        GoodLine{"key back", ScriptVerb::KeyBack, {}, {}, 0, "", ""},
        GoodLine{"dump \"/tmp/a b.json\"", ScriptVerb::Dump, {}, {}, 0, "/tmp/a b.json", ""},
        GoodLine{"screenshot shot.png", ScriptVerb::Screenshot, {}, {}, 0, "shot.png", ""},
        GoodLine{"expect-active \"Main Camera\"", ScriptVerb::ExpectActive, {}, {}, 0, "Main Camera", ""},
        GoodLine{"expect-inactive Canvas/X", ScriptVerb::ExpectInactive, {}, {}, 0, "Canvas/X", ""},
        GoodLine{"expect-missing Canvas/X  # gone", ScriptVerb::ExpectMissing, {}, {}, 0, "Canvas/X", ""},
        GoodLine{"wait-active Canvas/UIClone/UIMain 2",
                 ScriptVerb::WaitActive,
                 {},
                 {},
                 2.0f,
                 "Canvas/UIClone/UIMain",
                 ""},
        GoodLine{"open-window UIStudy", ScriptVerb::OpenWindow, {}, {}, 0, "UIStudy", ""},
        GoodLine{"close-window UIStudy", ScriptVerb::CloseWindow, {}, {}, 0, "UIStudy", ""},
        GoodLine{"sync step-3", ScriptVerb::Sync, {}, {}, 0, "step-3", ""},
        GoodLine{"quit", ScriptVerb::Quit, {}, {}, 0, "", ""}));

TEST(InputScript, BlankAndCommentLinesGiveNoCommand) {
    // The lone "\r" is what an empty line of a file with CRLF endings leaves after splitting at
    // "\n".
    for (const char* line : {"", "   ", "# a comment", "   # indented comment", "\r"}) {
        const ParsedLine parsed = ParseScriptLine(line, 1);
        EXPECT_EQ(parsed.error, "") << line;
        EXPECT_FALSE(parsed.command.has_value()) << line;
    }
}

TEST(InputScript, CommandTextDropsTheComment) {
    const ParsedLine parsed = ParseScriptLine("  expect-active Canvas  # it is there\r", 4);
    ASSERT_TRUE(parsed.command.has_value());
    // The leading spaces, the comment, the spaces before it and the final "\r" are all gone, so
    // messages can quote the bare command.
    EXPECT_EQ(parsed.command->text, "expect-active Canvas");
}

struct BadLine {
    const char* line;
    // A part of the message, not all of it; the test checks the line number separately.
    const char* says;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, NameTheLineAndTheFault) {
    const BadLine& c = GetParam();
    const ParsedLine parsed = ParseScriptLine(c.line, 12);
    EXPECT_FALSE(parsed.command.has_value());
    EXPECT_THAT(parsed.error, HasSubstr("line 12"));
    EXPECT_THAT(parsed.error, HasSubstr(c.says));
}

// Several rows are near misses. "2O" ends in a letter and "1s" starts with a digit, so a number
// must use up its whole argument; "nan" is refused although the C library's float parsers accept
// it. In "tap 10 20 -1" the count is right and the third argument fails as a finger, while a
// fourth argument fails on the count.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    ::testing::Values(
        BadLine{"jump 1 2", "unknown command \"jump\""},
        BadLine{"tap 10", "wrong number of arguments; use tap X Y"},
        BadLine{"tap 10 20 30 1", "wrong number of arguments"},
        BadLine{"press 10 20 x", "FINGER \"x\" is not a finger 0 to 9"},
        BadLine{"move 10 20 12", "is not a finger 0 to 9"}, BadLine{"tap 10 20 -1", "is not a finger"},
        BadLine{"tap ten 20", "X \"ten\" is not a number"},
        BadLine{"press 10 2O", "Y \"2O\" is not a number"}, BadLine{"move 1 nan", "is not a number"},
        BadLine{"wait -1", "must not be negative"}, BadLine{"wait 1s", "SECONDS \"1s\" is not a number"},
        BadLine{"wait", "use wait SECONDS"}, BadLine{"drag 1 2 3 4", "use drag X1 Y1 X2 Y2 SECONDS"},
        BadLine{"drag 1 2 3 y 1", "Y2 \"y\" is not a number"},
        BadLine{"drag-object A", "use drag-object PATH PATH [DX DY]"},
        BadLine{"drag-object A B 5", "wrong number of arguments"},
        BadLine{"drag-object A B 5 x", "DY \"x\" is not a number"},
        BadLine{"key home", "the only key is \"back\""}, BadLine{"expect-active", "use expect-active PATH"},
        BadLine{"expect-active Main Camera", "quote an argument with spaces"},
        BadLine{"dump \"unclosed.json", "double quote is not closed"},
        BadLine{"dump \"\"", "the argument is empty"},
        BadLine{"dump /tmp/a b.json", "quote an argument with spaces"},
        BadLine{"wait-active A", "use wait-active PATH SECONDS"}, BadLine{"quit now", "use quit"},
        BadLine{"open-window", "use open-window NAME [ARG...]"}, BadLine{"close-window A B", "use close-window NAME"}));

TEST(InputScript, OpenWindowKeepsEveryArgumentAfterTheName) {
    const ParsedLine parsed = ParseScriptLine("open-window UIGameGuide 2 \"Canvas/UIClone/UI Main\"  # guide", 1);
    ASSERT_TRUE(parsed.command.has_value()) << parsed.error;
    EXPECT_EQ(parsed.command->target, "UIGameGuide");
    // The quotes are removed and the argument stays whole; the 2 stays text, and the comment adds
    // no argument.
    EXPECT_EQ(parsed.command->args, (std::vector<std::string>{"2", "Canvas/UIClone/UI Main"}));
}

TEST(InputScript, ErrorQuotesTheLineAsWritten) {
    const ParsedLine parsed = ParseScriptLine("tap 1  # two numbers needed", 3);
    EXPECT_THAT(parsed.error, HasSubstr("line 3 (tap 1)"));
}

TEST(InputScript, ScriptReportsEveryBadLineWithItsNumber) {
    const ParsedScript script = ParseScript("# start\nwait 1\nfly\ntap 1 2\r\ntap x 2\n\nquit");
    // The sizes are asserted because the lines after them index into the vectors.
    ASSERT_EQ(script.errors.size(), 2u);
    EXPECT_THAT(script.errors[0], HasSubstr("line 3 (fly)"));
    EXPECT_THAT(script.errors[1], HasSubstr("line 5 (tap x 2)"));
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].line, 2);
    EXPECT_EQ(script.commands[1].line, 4);
    EXPECT_EQ(script.commands[2].verb, ScriptVerb::Quit);
    EXPECT_EQ(script.commands[2].line, 7);
}

}  // namespace
