// The replay script as it runs: its commands, each parsed once when the script is loaded, and what they
// leave for the game to come to: frames to draw, and answers for the dialogs it will open.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_device.h"
#include "platform/headless/replay_script.h"

namespace headless {

struct ScriptPlayer {
    std::vector<ScriptCommand> commands;
    size_t next = 0;
    uint32_t framesToRun = 0;
    bool stylusDown = false;  // between a `down` and an `up`, as the window's left button
    bool ended = false;
    std::deque<std::string> answers;  // yes, no, ok, unshown
    std::deque<std::string> colours;  // "R G B", empty for cancel
    std::deque<std::string> files;    // a path, empty for cancel, or "unavailable"
    std::function<bool(const std::string& line)> hook;
    uint32_t failedShots = 0;

    // Takes the whole script, or nothing: false, with the line number and the reason, for a line that is
    // not a command.
    bool load(const std::vector<std::string>& lines, std::string& error);
    // Runs commands until the device has messages to hand over or frames to draw. When the script is
    // over, the system closes the window.
    void advance(Device& device);
    // The next answer of a dialog's kind, running answer commands ahead in the script while there is
    // none; "none" when the script gives none.
    std::string takeAnswer(std::deque<std::string>& queue, Device& device);
    // A frame was drawn, or its time passed while the window was inactive.
    void framePassed() {
        if (framesToRun > 0) --framesToRun;
    }

private:
    void run(const ScriptCommand& command, Device& device);
};

// The one script; headless::reset starts it afresh.
ScriptPlayer& scriptPlayer();

}  // namespace headless
