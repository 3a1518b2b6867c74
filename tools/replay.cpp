// tavorinex-replay: runs the real game on the headless backend from a script and logs what a player
// would see and hear.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/local_date.h"

namespace {

// Printed to stderr whenever argument parsing fails, after which main returns 2.
void usage() {
    std::fprintf(stderr,
                 "usage: tavorinex-replay SCRIPT --home DIR [--data DIR] [--shots DIR] [--start-tick N]\n"
                 "                        [--layout standard|rotated] [--format 565|444] [--fail-display]\n"
                 "                        [--deal CODE] [--date YYYY-MM-DD]\n");
}

// Only a whole decimal string is accepted: "", "12x" and values above UINT32_MAX return false and
// leave value unchanged.
bool parseNumber(const char* text, uint32_t& value) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || v > UINT32_MAX) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// The `board` command: the puzzle as the board holds it, positions in frame coordinates.
void printBoard(const PuzzleBoard& board) {
    // If either array is missing, the count is 0, so only the header and an empty order line are
    // printed.
    const uint32_t count = board.pieces != nullptr && board.drawOrder != nullptr ? board.pieceCount : 0;
    std::printf("board pieces %u flags %u completed %d active %d\n", count, static_cast<unsigned>(board.flags),
                board.completed ? 1 : 0, board.active ? 1 : 0);
    for (uint32_t i = 0; i < count; ++i) {
        const Piece& p = board.pieces[i];
        std::printf("piece %u leader %d group %u x %.3f y %.3f w %u h %u rot %u shift %d %d centre %.3f %.3f\n", i,
                    p.isLeader ? 1 : 0, p.groupId, static_cast<double>(p.x), static_cast<double>(p.y),
                    static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), static_cast<unsigned>(p.rotation),
                    p.shiftX, p.shiftY, static_cast<double>(p.centreX), static_cast<double>(p.centreY));
    }
    std::printf("order");
    // drawOrder holds pointers into the pieces, so printing each index gives the drawing sequence.
    for (uint32_t i = 0; i < count; ++i) std::printf(" %u", board.drawOrder[i]->index);
    std::printf("\n");
    std::fflush(stdout);
}

struct Arguments {
    headless::Config config;
    std::string scriptPath;
    std::string home;
    std::string data;
    std::string deal;
    // Today's puzzle is the one of this date, so that a run gives the same puzzle on any day.
    LocalDate date{2026, 1, 1};
};

bool parseDate(const std::string& text, LocalDate& date) {
    int year = 0;
    unsigned month = 0, day = 0;
    char end = '\0';
    // A character after the day fills `end` and makes sscanf return 4, so "2026-01-01x" is
    // rejected. Each field is then checked only against its own range.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &end) != 3) return false;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    date = LocalDate{year, month, day};
    return true;
}

bool parseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last argument has no value, so it falls through to the final
        // branch and is rejected.
        const bool hasValue = i + 1 < argc;
        if (arg == "--home" && hasValue) {
            args.home = argv[++i];
        } else if (arg == "--data" && hasValue) {
            args.data = argv[++i];
        } else if (arg == "--shots" && hasValue) {
            args.config.shotFolder = argv[++i];
        } else if (arg == "--start-tick" && hasValue) {
            if (!parseNumber(argv[++i], args.config.startTick)) return false;
        } else if (arg == "--layout" && hasValue) {
            const std::string layout = argv[++i];
            // "standard" leaves the config's pitches as they are. Any other word fails parsing.
            if (layout == "rotated") {
                args.config.xPitch = -640;
                args.config.yPitch = 2;
            } else if (layout != "standard") {
                return false;
            }
        } else if (arg == "--format" && hasValue) {
            const std::string format = argv[++i];
            if (format == "444") args.config.formatFlags = os::kFormat444;
            else if (format != "565") return false;
        } else if (arg == "--deal" && hasValue) {
            args.deal = argv[++i];
        } else if (arg == "--date" && hasValue) {
            if (!parseDate(argv[++i], args.date)) return false;
        } else if (arg == "--fail-display") {
            args.config.failDisplay = true;
        } else if (args.scriptPath.empty() && arg[0] != '-') {
            args.scriptPath = arg;
        } else {
            return false;
        }
    }
    // Both a script and --home are required.
    return !args.scriptPath.empty() && !args.home.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    // The comma operator prints the usage and then returns 2.
    if (!parseArguments(argc, argv, args)) return usage(), 2;

    std::ifstream in(args.scriptPath);
    if (!in) {
        std::fprintf(stderr, "tavorinex-replay: cannot read the script %s\n", args.scriptPath.c_str());
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    // Every line is printed as it comes; nothing is kept for later.
    args.config.keepRecords = false;
    // The headless backend must be reset with the final config before the script is loaded into
    // it.
    headless::reset(args.config);
    headless::setLogEcho(true);
    std::string error;
    if (!headless::loadScript(lines, error)) {
        std::fprintf(stderr, "tavorinex-replay: %s: %s\n", args.scriptPath.c_str(), error.c_str());
        return 2;
    }
    // Pictures are read from --home.
    setAssetFolder(args.home);
    // The saved game and the settings stay in --home unless --data names another folder.
    setDataFolder(args.data.empty() ? args.home : args.data);

    // The date is fixed before the App is built, so the app sees the chosen date from the start.
    fixLocalDate(args.date);
    auto app = std::make_unique<App>();
    app->extras.startDeal = args.deal;
    // Only the exact line "board" is handled here; the hook returns false for any other line. It
    // captures app by reference, which stays valid because app outlives run().
    headless::setCommandHook([&app](const std::string& line) {
        if (line != "board") return false;
        printBoard(app->gameMenu.board);
        return true;
    });
    // run() drives the game through the script and returns its exit code, which is printed before
    // any shot check.
    const int code = app->run();
    std::printf("exit %d\n", code);
    std::fflush(stdout);
    // A run whose pictures are missing is no success, whatever the game answered.
    if (code == 0 && headless::failedShots() > 0) {
        std::fprintf(stderr, "tavorinex-replay: %u shots could not be written\n", headless::failedShots());
        return 3;
    }
    return code;
}
