// The replay tool's script language, one command a line, each parsed into its command record.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

struct ScriptCommand {
    enum class Kind : uint8_t {
        Blank,   // an empty line or a comment (#)
        Frames,  // frames N
        Tap,     // tap X Y
        Down,    // down X Y
        Move,    // move X Y
        Up,      // up X Y
        Key,     // key CODE [repeat] [ctrl] [shift]: the modifiers as kScriptKey bits in numbers[1]
        Answer,  // answer yes|no|ok|unshown (the next box could not be shown)
        Colour,  // colour R G B | colour cancel
        File,    // file PATH | file cancel | file unavailable
        Drop,    // drop PATH
        Shot,    // shot NAME
        Focus,   // focus lost|gained
        Close,   // close
        Board,   // board: left to the command hook
        Memory,  // memory: the heap in use, logged as `memory BYTES`
        Wheel,   // wheel N: N steps of the mouse wheel, positive away from the player
        Right,   // right: a click of the right mouse button, the key that turns pieces while the stylus is down
    };
    Kind kind = Kind::Blank;
    int32_t numbers[3] = {0, 0, 0};
    bool flag = false;  // key: repeat; focus: gained
    // answer, colour ("R G B", empty for cancel), file and drop path, shot name; board: the line as
    // written, for the command hook
    std::string text;
};

// The modifiers a key line holds down with its key.
constexpr int32_t kScriptKeyCtrl = 1;
constexpr int32_t kScriptKeyShift = 2;

// False, with the reason, for a line that is not a command.
bool parseScriptLine(const std::string& line, ScriptCommand& command, std::string& error);

}  // namespace headless
