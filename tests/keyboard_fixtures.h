// What the keyboard tests share: a run of the whole game from a script on a fresh data folder, script
// lines of keys, and the group a stylus would take at a point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/play.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"

namespace keyboard_fixtures {

constexpr uint32_t kLeft = os::kKeyLeft, kUp = os::kKeyUp, kRight = os::kKeyRight, kDown = os::kKeyDown;

// Plays the script from start-up to its end. Every run starts from an empty data folder: no settings,
// no menu choices kept by the last run. `onBoard`, when given, runs at each `board` line of the script.
inline std::unique_ptr<App> runScript(const std::vector<std::string>& script,
                                      const std::function<void(App&)>& onBoard = nullptr) {
    static fixtures::TempFolder data("keyboard");
    for (const auto& file : std::filesystem::directory_iterator(data.path)) std::filesystem::remove_all(file.path());
    setDataFolder(data.path);
    setAssetFolder(TAVORINEX_BUILD_DIR);
    headless::reset(headless::Config{});
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    auto app = std::make_unique<App>();
    App* running = app.get();
    if (onBoard) headless::setCommandHook([&onBoard, running](const std::string&) {
        onBoard(*running);
        return true;
    });
    app->run();
    return app;
}

inline std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string key(uint32_t code, const char* extra = "") { return "key " + std::to_string(code) + extra; }

// The main menu after the intro, the highlight shown by Space and Play taken by Space: a 3 x 3 game of
// curly pieces.
inline const std::vector<std::string> kKeyGame = {"frames 258", "key 32", "key 32", "frames 2"};

inline size_t countLog(const std::string& line) {
    size_t n = 0;
    for (const std::string& l : headless::log()) n += l == line;
    return n;
}

// The group on top at a frame point, as a stylus put down there takes it.
inline const Piece* topGroupAt(const PuzzleBoard& board, int32_t x, int32_t y) {
    for (uint32_t i = board.pieceCount; i-- > 0;)
        if (hitTest(*board.drawOrder[i], x, y)) return board.drawOrder[i];
    return nullptr;
}

}  // namespace keyboard_fixtures
