/*
 * Runs a loaded replay script against the headless device. The OS layer drives it: peekMessage
 * calls advance when the game has no messages, endDraw and idleWait call framePassed, and the
 * dialogs call takeAnswer. Commands become queued messages, pending frames or queued dialog
 * answers. Once the queue, the frames and the commands are all used up, advance posts one destroy
 * message.
 */
#include "platform/headless/script_player.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/headless/heap_in_use.h"
#include "platform/os.h"
#include "platform/screen_geometry.h"

namespace headless {

namespace {

bool isAnswer(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    return command.kind == Kind::Answer || command.kind == Kind::Colour || command.kind == Kind::File;
}

}  // namespace

ScriptPlayer& scriptPlayer() {
    static ScriptPlayer player;
    return player;
}

bool ScriptPlayer::load(const std::vector<std::string>& lines, std::string& error) {
    // Parsed into a local vector, so a failing line leaves the previously loaded commands in
    // place.
    std::vector<ScriptCommand> parsed(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!parseScriptLine(lines[i], parsed[i], error)) {
            // Line numbers count from 1.
            error = "line " + std::to_string(i + 1) + ": " + error;
            return false;
        }
    }
    commands = std::move(parsed);
    next = 0;
    return true;
}

void ScriptPlayer::run(const ScriptCommand& command, Device& device) {
    using Kind = ScriptCommand::Kind;
    MessageQueue& queue = device.queue;
    const int32_t* n = command.numbers;
    switch (command.kind) {
        case Kind::Blank: break;
        // Pending frames stop advance from running further commands until framePassed has counted
        // them down.
        case Kind::Frames: framesToRun += static_cast<uint32_t>(n[0]); break;
        case Kind::Tap:
            // A tap is a down and an up at one point and leaves stylusDown as it was, so a right
            // click after a tap is dropped.
            queue.post(os::kMsgStylusDown, 0, stylusPointOfPixel(n[0], n[1]));
            queue.post(os::kMsgStylusUp, 0, stylusPointOfPixel(n[0], n[1]));
            break;
        case Kind::Down:
            stylusDown = true;
            queue.post(os::kMsgStylusDown, 0, stylusPointOfPixel(n[0], n[1]));
            break;
        case Kind::Move: queue.post(os::kMsgStylusMove, 0, stylusPointOfPixel(n[0], n[1])); break;
        case Kind::Up:
            stylusDown = false;
            queue.post(os::kMsgStylusUp, 0, stylusPointOfPixel(n[0], n[1]));
            break;
        case Kind::Key: {
            // Data holds 1 in its low part, with the repeat, control and shift bits ORed on top.
            uint32_t data = command.flag ? os::kKeyRepeatBit | 1 : 1;
            if ((n[1] & kScriptKeyCtrl) != 0) data |= os::kKeyControlBit;
            if ((n[1] & kScriptKeyShift) != 0) data |= os::kKeyShiftBit;
            queue.post(os::kMsgKeyDown, static_cast<uint32_t>(n[0]), data);
            break;
        }
        case Kind::Answer: answers.push_back(command.text); break;
        case Kind::Colour: colours.push_back(command.text); break;
        case Kind::File: files.push_back(command.text == "cancel" ? std::string() : command.text); break;
        case Kind::Drop: queue.postDroppedFile(command.text); break;
        case Kind::Shot: {
            const std::string path = device.config.shotFolder + "/" + command.text + ".png";
            // With no shot folder set, shots are skipped and not counted as failures.
            if (!device.config.shotFolder.empty() && !writeLandscapePng(path)) {
                ++failedShots;
                std::fprintf(stderr, "tavorinex-replay: cannot write the shot %s: %s\n", path.c_str(),
                             std::strerror(errno));
            }
            break;
        }
        case Kind::Focus:
            queue.post(os::kMsgActivate, command.flag ? 1 : 0, 0);
            queue.post(command.flag ? os::kMsgSetFocus : os::kMsgKillFocus, 0, 0);
            break;
        case Kind::Close: queue.post(os::kMsgClose, 0, 0); break;
        case Kind::Board:
            if (hook) hook(command.text);
            break;
        case Kind::Memory: device.logLine("memory " + std::to_string(heapInUse())); break;
        case Kind::Wheel: queue.post(os::kMsgWheel, static_cast<uint32_t>(n[0]), 0); break;
        // As in the desktop window: only while the stylus is down.
        case Kind::Right:
            if (stylusDown) queue.post(os::kMsgKeyDown, os::kKeyTurn, 1);
            break;
    }
}

void ScriptPlayer::advance(Device& device) {
    while (device.queue.empty() && framesToRun == 0 && next < commands.size()) run(commands[next++], device);
    // The ended flag sends the destroy message only once, even though advance keeps being called
    // on an empty queue.
    if (device.queue.empty() && framesToRun == 0 && next >= commands.size() && !ended) {
        ended = true;
        device.queue.post(os::kMsgDestroy, 0, 0);
    }
}

std::string ScriptPlayer::takeAnswer(std::deque<std::string>& queue, Device& device) {
    while (queue.empty() && next < commands.size() && isAnswer(commands[next])) run(commands[next++], device);
    if (queue.empty()) return "none";
    std::string answer = queue.front();
    queue.pop_front();
    return answer;
}

}  // namespace headless
