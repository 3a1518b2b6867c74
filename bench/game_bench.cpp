// The game's two heavy paths: setting up the largest puzzle (16 x 16 curly pieces, turned at random, from
// a 320 x 240 BMP) and drawing one game frame with its 256 scattered pieces, hint and open menu.
//
// A game frame is measured beside two references on the same pieces: the memory limit (fill the frame,
// copy every clipped box with memcpy, present) and pixman compositing the pieces through their masks
// (r5g6b5 over r5g6b5 through a8, built only where pixman is installed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(TAVORINEX_HAVE_PIXMAN)
#include <pixman.h>
#endif

#include "gfx/progress_bar.h"
#include "ui/screen_request.h"
#include "game/game_menu.h"
#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"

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
    GameMenu menu;
    FigureMasks figures;
    std::string picture;

    GameScreen() {
        headless::reset({});
        setAssetFolder(TAVORINEX_SOURCE_DIR "/assets");
        openDisplay(display);
        selectBlitTable(display, true);
        progressBar.load(display.format);
        menu.init(display, progressBar, sounds);
        figures.load();
        menu.board.figures = &figures;
        picture = writePicture();
    }
    // The 16 x 16 curly game turned at random that the frame benchmarks draw: the same scatter for each
    // of them, so that their times compare the same pieces at the same places.
    void startFrameGame() {
        seedRandom(4242);
        menu.board.newGame(picture, kStyleCurly, true, true, 16, 16);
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

// Every style (style bit, then columns = rows) at the smallest, a middle and the largest size, rotation
// on, progress bar shown. The fancy style picks its own pieces from the real figures, whatever the size.
void NewGame(benchmark::State& state) {
    GameScreen screen;
    const uint8_t style = static_cast<uint8_t>(state.range(0));
    const uint32_t columns = static_cast<uint32_t>(state.range(1)), rows = columns;
    for (auto _ : state) {
        if (!screen.menu.board.newGame(screen.picture, style, true, true, columns, rows)) state.SkipWithError("no game");
    }
    state.counters["pieces"] = static_cast<double>(screen.menu.board.pieceCount);
}
BENCHMARK(NewGame)
    ->ArgsProduct({{kStyleRectangular, kStyleClassic, kStyleCurly}, {3, 8, 16}})
    ->Args({kStyleFancy, 3})
    ->Unit(benchmark::kMillisecond);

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

// The real game frame with the menu closed and no hint: background, every group, the tab, present.
void GameFrame(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    uint64_t boxPixels = 0;
    for (uint32_t i = 0; i < screen.menu.board.pieceCount; ++i) {
        const Piece& p = screen.menu.board.pieces[i];
        const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
        const int32_t w = std::min<int32_t>(x + p.width, 240) - std::max(x, 0);
        const int32_t h = std::min<int32_t>(y + p.height, 320) - std::max(y, 0);
        if (w > 0 && h > 0) boxPixels += static_cast<uint64_t>(w) * h;
    }
    for (auto _ : state) {
        beginFrame(screen.display);
        screen.menu.draw(screen.display);
        endFrame(screen.display);
    }
    state.counters["boxPixels"] = static_cast<double>(boxPixels);
}
BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);

// The memory limit of the same frame: fill, one memcpy per clipped row of every piece's box, present.
void GameFrameMemcpyLimit(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    const PuzzleBoard& board = screen.menu.board;
    Display& d = screen.display;
    for (auto _ : state) {
        beginFrame(d);
        fillBackBuffer(d, 0x1111);
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& p = *board.drawOrder[i];
            const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
            const int32_t left = std::max(x, 0), top = std::max(y, 0);
            const int32_t right = std::min<int32_t>(x + p.width, d.width);
            const int32_t bottom = std::min<int32_t>(y + p.height, d.height);
            for (int32_t row = top; row < bottom && left < right; ++row) {
                std::memcpy(d.backBuffer.get() + row * d.width + left, p.pixels.get() + (row - y) * p.width + (left - x),
                            static_cast<size_t>(right - left) * 2);
            }
        }
        benchmark::ClobberMemory();
        endFrame(d);
    }
}
BENCHMARK(GameFrameMemcpyLimit)->Unit(benchmark::kMicrosecond);

#if defined(TAVORINEX_HAVE_PIXMAN)
// pixman compositing the same pieces, each through its mask, into the same back buffer. pixman wants
// rows on 4-byte boundaries, so every piece gets a padded copy first.
void GameFramePixman(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    const PuzzleBoard& board = screen.menu.board;
    Display& d = screen.display;
    struct Sprite {
        std::vector<uint16_t> pixels;
        std::vector<uint8_t> mask;
        pixman_image_t* source = nullptr;
        pixman_image_t* alpha = nullptr;
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Sprite> sprites(board.pieceCount);
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = *board.drawOrder[i];
        Sprite& s = sprites[i];
        s.x = static_cast<int32_t>(p.x);
        s.y = static_cast<int32_t>(p.y);
        s.w = p.width;
        s.h = p.height;
        const int32_t pixelStride = (s.w + 1) & ~1, maskStride = (s.w + 3) & ~3;
        s.pixels.assign(static_cast<size_t>(pixelStride) * s.h, 0);
        s.mask.assign(static_cast<size_t>(maskStride) * s.h, 0);
        for (int32_t row = 0; row < s.h; ++row) {
            std::memcpy(&s.pixels[row * pixelStride], p.pixels.get() + row * s.w, static_cast<size_t>(s.w) * 2);
            std::memcpy(&s.mask[row * maskStride], p.mask.get() + row * s.w, static_cast<size_t>(s.w));
        }
        s.source = pixman_image_create_bits(PIXMAN_r5g6b5, s.w, s.h, reinterpret_cast<uint32_t*>(s.pixels.data()),
                                            pixelStride * 2);
        s.alpha = pixman_image_create_bits(PIXMAN_a8, s.w, s.h, reinterpret_cast<uint32_t*>(s.mask.data()), maskStride);
    }
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_r5g6b5, d.width, d.height,
                                                      reinterpret_cast<uint32_t*>(d.backBuffer.get()), d.width * 2);
    for (auto _ : state) {
        beginFrame(d);
        fillBackBuffer(d, 0x1111);
        for (const Sprite& s : sprites) {
            pixman_image_composite32(PIXMAN_OP_OVER, s.source, s.alpha, target, 0, 0, 0, 0, s.x, s.y, s.w, s.h);
        }
        endFrame(d);
    }
    pixman_image_unref(target);
    for (Sprite& s : sprites) {
        pixman_image_unref(s.source);
        pixman_image_unref(s.alpha);
    }
}
BENCHMARK(GameFramePixman)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
