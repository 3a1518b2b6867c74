/*
 * Parses one replay script line into a ScriptCommand. The line is split into whitespace-separated
 * words; the first word picks the kind, and the rest must match that kind's exact shape. Numbers
 * go through toNumber into numbers[], words such as answers, shot names and colour triples go into
 * text, and switches go into flag. Any line that fits no shape fails with an error quoting it.
 */
#include "platform/headless/replay_script.h"

#include <charconv>
#include <sstream>
#include <system_error>
#include <vector>

namespace headless {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

// A whole word of digits, with an optional minus, that fits 32 bits.
bool toNumber(const std::string& w, int32_t& value) {
    const char* end = w.data() + w.size();
    const auto [stop, fault] = std::from_chars(w.data(), end, value);
    // The whole word must be consumed, so 12a fails. An empty word, a leading + and values outside
    // int32_t fail as well.
    return !w.empty() && w[0] != '+' && fault == std::errc() && stop == end;
}

// What follows the command word, from its first non-blank character: paths may hold spaces.
std::string rest(const std::string& line, const std::string& command) {
    // The first occurrence of the command is the first word, since only blanks precede it. For
    // example, drop  my file.png gives my file.png, with trailing blanks kept.
    const std::string after = line.substr(line.find(command) + command.size());
    const size_t start = after.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : after.substr(start);
}

}  // namespace

bool parseScriptLine(const std::string& line, ScriptCommand& command, std::string& error) {
    using Kind = ScriptCommand::Kind;
    // Reset first, so a blank or failed line keeps no numbers or text from an earlier call.
    command = ScriptCommand();
    const std::vector<std::string> w = words(line);
    // Only a first word starting with # makes a comment; a # later on a command line counts as an
    // extra word and fails the count check.
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& c = w[0];
    const auto numbers = [&](size_t count) {
        // Demands exactly count arguments, each a number: frames 3 passes, while frames 3 4 fails.
        if (w.size() != 1 + count) return false;
        for (size_t i = 1; i < w.size(); ++i)
            if (!toNumber(w[i], command.numbers[i - 1])) return false;
        return true;
    };
    bool ok = false;
    if (c == "frames") {
        command.kind = Kind::Frames;
        ok = numbers(1);
    } else if (c == "tap" || c == "down" || c == "move" || c == "up") {
        command.kind = c == "tap" ? Kind::Tap : c == "down" ? Kind::Down : c == "move" ? Kind::Move : Kind::Up;
        ok = numbers(2);
    } else if (c == "key") {
        command.kind = Kind::Key;
        ok = w.size() >= 2 && toNumber(w[1], command.numbers[0]);
        // After the code, each of `repeat`, `ctrl` and `shift` at most once, in any order.
        for (size_t i = 2; ok && i < w.size(); ++i) {
            const int32_t bit = w[i] == "ctrl" ? kScriptKeyCtrl : w[i] == "shift" ? kScriptKeyShift : 0;
            // A repeated modifier or an unknown word fails the line, as in key 65 ctrl ctrl.
            if (w[i] == "repeat" && !command.flag) command.flag = true;
            else if (bit != 0 && (command.numbers[1] & bit) == 0) command.numbers[1] |= bit;
            else ok = false;
        }
    } else if (c == "answer") {
        command.kind = Kind::Answer;
        ok = w.size() == 2 && (w[1] == "yes" || w[1] == "no" || w[1] == "ok" || w[1] == "unshown");
        if (ok) command.text = w[1];
    } else if (c == "colour") {
        command.kind = Kind::Colour;
        // colour cancel leaves text empty; three numbers are kept as written, e.g. 255 0 0.
        ok = (w.size() == 2 && w[1] == "cancel") || numbers(3);
        if (ok && w.size() == 4) command.text = w[1] + " " + w[2] + " " + w[3];
    } else if (c == "file" || c == "drop") {
        command.kind = c == "file" ? Kind::File : Kind::Drop;
        ok = w.size() >= 2;
        // file cancel and file unavailable arrive here as ordinary paths; the script player turns
        // cancel into an empty answer.
        if (ok) command.text = rest(line, c);
    } else if (c == "shot") {
        command.kind = Kind::Shot;
        ok = w.size() == 2;
        if (ok) command.text = w[1];
    } else if (c == "focus") {
        command.kind = Kind::Focus;
        ok = w.size() == 2 && (w[1] == "lost" || w[1] == "gained");
        command.flag = ok && w[1] == "gained";
    } else if (c == "wheel") {
        command.kind = Kind::Wheel;
        ok = numbers(1);
    } else if (c == "right") {
        command.kind = Kind::Right;
        ok = w.size() == 1;
    } else if (c == "close" || c == "board" || c == "memory") {
        command.kind = c == "close" ? Kind::Close : c == "board" ? Kind::Board : Kind::Memory;
        ok = w.size() == 1;
        if (ok && command.kind == Kind::Board) command.text = line;
    }
    if (!ok) error = "not a script command: " + line;
    return ok;
}

}  // namespace headless
