// The replay script language: every form parses to its command, anything else is refused with the line,
// and numbers beyond 32 bits are refused rather than wrapped.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/replay_script.h"

namespace {

using headless::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Each line is parsed and every field of the command is compared, so a field that a form does not
// use must come back as zero, false or empty.
TEST(ReplayScript, EveryFormParses) {
    // first and second are numbers[0] and numbers[1]; key modifiers arrive in the second number as
    // OR-ed bits, and flag carries `repeat` or `focus gained`.
    struct Case {
        const char* line;
        Kind kind;
        int32_t first, second;
        bool flag;
        const char* text;
    };
    // The text column shows what each form keeps: `colour 255 0 8` keeps its three numbers as text
    // and leaves numbers at zero, `drop` drops the extra space before its path but keeps spaces
    // inside it, and ` board` keeps its whole line.
    const Case cases[] = {
        {"", Kind::Blank, 0, 0, false, ""},
        {"# a comment", Kind::Blank, 0, 0, false, ""},
        {"frames 258", Kind::Frames, 258, 0, false, ""},
        {"tap 59 166", Kind::Tap, 59, 166, false, ""},
        {"down -3 7", Kind::Down, -3, 7, false, ""},
        {"move 1 2", Kind::Move, 1, 2, false, ""},
        {"up 1 2", Kind::Up, 1, 2, false, ""},
        {"key 134", Kind::Key, 134, 0, false, ""},
        {"key 37 repeat", Kind::Key, 37, 0, true, ""},
        {"key 90 ctrl", Kind::Key, 90, headless::kScriptKeyCtrl, false, ""},
        {"key 90 shift ctrl", Kind::Key, 90, headless::kScriptKeyCtrl | headless::kScriptKeyShift, false, ""},
        {"key 8 repeat shift", Kind::Key, 8, headless::kScriptKeyShift, true, ""},
        {"answer yes", Kind::Answer, 0, 0, false, "yes"},
        {"answer unshown", Kind::Answer, 0, 0, false, "unshown"},
        {"colour 255 0 8", Kind::Colour, 255, 0, false, "255 0 8"},
        {"colour cancel", Kind::Colour, 0, 0, false, ""},
        {"file /tmp/my photo.jpg", Kind::File, 0, 0, false, "/tmp/my photo.jpg"},
        {"file unavailable", Kind::File, 0, 0, false, "unavailable"},
        {"drop  /tmp/a b.png", Kind::Drop, 0, 0, false, "/tmp/a b.png"},
        {"shot menu", Kind::Shot, 0, 0, false, "menu"},
        {"focus gained", Kind::Focus, 0, 0, true, ""},
        {"focus lost", Kind::Focus, 0, 0, false, ""},
        {"close", Kind::Close, 0, 0, false, ""},
        {" board", Kind::Board, 0, 0, false, " board"},
        {"memory", Kind::Memory, 0, 0, false, ""},
        {"wheel -2", Kind::Wheel, -2, 0, false, ""},
        {"wheel 1", Kind::Wheel, 1, 0, false, ""},
        {"right", Kind::Right, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptCommand command;
        std::string error;
        // ASSERT ends the test at the first refused line, because the field checks below would
        // mean nothing for a command that did not parse.
        ASSERT_TRUE(headless::parseScriptLine(c.line, command, error)) << error;
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.numbers[0], c.first);
        EXPECT_EQ(command.numbers[1], c.second);
        EXPECT_EQ(command.flag, c.flag);
        EXPECT_EQ(command.text, c.text);
    }
}

TEST(ReplayScript, OtherLinesAreRefused) {
    // The refused lines have missing, extra, repeated or unknown words, a sign, or a value like
    // 99999999999 that does not fit in 32 bits.
    for (const char* line : {"frames", "frames x", "frames 99999999999", "frames +3", "tap 1", "tap 1 2 3",
                             "key 5 again", "key 5 ctrl ctrl", "key 5 repeat repeat", "key ctrl", "answer maybe", "colour 1 2", "file", "shot", "shot a b",
                             "focus away", "close now", "board 1", "memory now", "wheel", "wheel up", "wheel 1 2", "right 1 2", "jump 1 2"}) {
        ScriptCommand command;
        std::string error;
        EXPECT_FALSE(headless::parseScriptLine(line, command, error)) << line;
        // The error must be exactly the fixed prefix followed by the whole line as given.
        EXPECT_EQ(error, std::string("not a script command: ") + line);
    }
}

}  // namespace
