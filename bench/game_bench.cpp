// The game's two heavy paths: setting up the largest puzzle (16 x 16 curly pieces, turned at random, from
// a 320 x 240 BMP) and drawing one game frame with its 256 scattered pieces, hint and open menu.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/progress_bar.h"
#include "app/screen_state.h"
#include "game/game_menu.h"
#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"

namespace {

void putLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 24-bit 320 x 240 picture with smooth gradients and some detail.
std::string writePicture() {
    const uint32_t w = 320, h = 240, stride = 3 * w;
    std::vector<uint8_t> out = {'B', 'M'};
    putLE(out, 54 + stride * h, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, w, 4);
    putLE(out, h, 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    for (int i = 0; i < 6; ++i) putLE(out, 0, 4);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            out.push_back(static_cast<uint8_t>(x * 255 / w));
            out.push_back(static_cast<uint8_t>(y * 255 / h));
            out.push_back(static_cast<uint8_t>((x ^ y) & 0xFF));
        }
    }
    char name[] = "/tmp/tavorinex-bench-XXXXXX";
    const char* folder = mkdtemp(name);
    if (folder == nullptr) return "";
    const std::string path = std::string(folder) + "/picture.bmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }
    return path;
}

struct GameScreen {
    Display display;
    ProgressBar progressBar;
    SoundEffect sounds[kSoundCount];
    int32_t screenState = kScreenGame;
    GameMenu menu;
    std::string picture;

    GameScreen() {
        headless::reset({});
        setAssetFolder(TAVORINEX_SOURCE_DIR "/assets");
        openDisplay(display);
        selectBlitTable(display, true);
        progressBar.load();
        menu.init(display, progressBar, sounds, &screenState);
        picture = writePicture();
    }
    ~GameScreen() {
        std::error_code ignored;
        if (!picture.empty()) std::filesystem::remove_all(std::filesystem::path(picture).parent_path(), ignored);
    }
};

void NewGameCurly256Turned(benchmark::State& state) {
    GameScreen screen;
    for (auto _ : state) {
        const bool ok = screen.menu.board.newGame(screen.picture, kStyleCurly, true, true, 16, 16);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(NewGameCurly256Turned)->Unit(benchmark::kMillisecond);

// Without the progress frames: only the board's own work.
void NewGameCurly256TurnedNoProgress(benchmark::State& state) {
    GameScreen screen;
    screen.menu.board.showProgress = nullptr;
    for (auto _ : state) {
        const bool ok = screen.menu.board.newGame(screen.picture, kStyleCurly, true, true, 16, 16);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(NewGameCurly256TurnedNoProgress)->Unit(benchmark::kMillisecond);

// The argument turns the pieces at random (1) or not (0).
void GameFrame256Pieces(benchmark::State& state) {
    GameScreen screen;
    screen.menu.board.newGame(screen.picture, kStyleCurly, state.range(0) != 0, true, 16, 16);
    screen.menu.board.showHint = true;
    screen.menu.toggle();  // open: the frame is dimmed as well
    for (auto _ : state) {
        screen.menu.draw(screen.display);
        benchmark::DoNotOptimize(screen.display.backBuffer[0]);
    }
}
BENCHMARK(GameFrame256Pieces)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
