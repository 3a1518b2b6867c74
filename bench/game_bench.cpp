// The game's two heavy paths: setting up the largest puzzle (16 x 16 curly pieces, turned at random, from
// a 320 x 240 BMP) and drawing one game frame with its 256 scattered pieces, hint and open menu.
//
// A game frame is measured beside two references on the same pieces: the memory limit (fill the frame,
// copy every clipped box with memcpy, present) and pixman compositing the pieces through their masks
// (r5g6b5 over r5g6b5 through a8, built only where pixman is installed). The frames the game draws in
// part (a drag, a join, nothing changed) are measured against the same memory limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#if defined(TAVORINEX_HAVE_PIXMAN)
#include <pixman.h>
#endif

#include "game/deal_code.h"
#include "game/game_menu.h"
#include "gfx/progress_bar.h"
#include "pieces/cut_pattern.h"
#include "screens/picture_catalogue.h"
#include "ui/screen_request.h"
#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "platform/random.h"
#include "platform/screen_geometry.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    void startFrameGame(bool turned = true) {
        seedRandom(4242);
        menu.board.newGame(picture, kStyleCurly, turned, true, 16, 16);
    }
    void frame() {
        beginFrame(display);
        menu.draw(display);
        endFrame(display);
    }
    // Grabs the group of piece i at one of its visible pixels.
    void grab(uint32_t i) {
        const Piece& p = menu.board.pieces[i];
        for (int32_t n = 0; n < p.width * p.height; ++n) {
            if (p.mask[n] == 0) continue;
            menu.onInput(os::kMsgStylusDown, static_cast<int32_t>(p.x) + n % p.width, static_cast<int32_t>(p.y) + n / p.width);
            return;
        }
    }
    // Takes the group of piece g in hand as a stylus down on it does, wherever it lies under others.
    void hold(Piece& g) {
        PuzzleBoard& b = menu.board;
        uint32_t i = 0;
        while (b.drawOrder[i] != &g) ++i;
        for (; i + 1 < b.pieceCount; ++i) b.drawOrder[i] = b.drawOrder[i + 1];
        b.drawOrder[b.pieceCount - 1] = &g;
        g.isGrabbed = true;
        b.dragX = static_cast<int16_t>(g.x);
        b.dragY = static_cast<int16_t>(g.y);
    }
    // Joins the pieces of the top-left 4 x 4 block of the unturned 16 x 16 game into the group of piece 0.
    void joinBlock() {
        PuzzleBoard& b = menu.board;
        for (uint32_t r = 0; r < 4; ++r) {
            for (uint32_t c = 0; c < 4; ++c) {
                Piece& other = b.pieces[r * 16 + c];
                if (&other == &b.pieces[0]) continue;
                other.moveBy(b.pieces[0].shiftX - other.shiftX, b.pieces[0].shiftY - other.shiftY);
                b.pieces[0].join(other, b.pieces.get(), b.pieceCount, nullptr);
            }
        }
        b.pieces[0].moveBy(100 - static_cast<int32_t>(b.pieces[0].x), 120 - static_cast<int32_t>(b.pieces[0].y));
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

// Every frame drawn and presented whole, as after a change of the background or the menu.
void wholeFrame(GameScreen& screen) {
    screen.menu.drawn.forget();
    screen.frame();
}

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
    for (auto _ : state) wholeFrame(screen);
    state.counters["boxPixels"] = static_cast<double>(boxPixels);
}
BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);

// The held group's way across the board: three pixels across and down a frame, turning back every 40.
struct DragPath {
    int32_t x, y, step = 3;
    uint32_t n = 0;
    explicit DragPath(const GameScreen& screen) : x(screen.menu.board.dragX), y(screen.menu.board.dragY) {}
    void dragFrame(GameScreen& screen) {
        if (++n % 40 == 0) step = -step;
        x += step;
        y += step;
        screen.menu.onInput(os::kMsgStylusMove, x, y);
        screen.frame();
    }
};

// A frame while a group is dragged across the 256 pieces, three pixels a frame, back and forth: only
// the boxes it leaves and enters are drawn and presented. The argument is the group's size: one turned
// piece, or 16 joined unturned pieces.
void GameFrameDrag(benchmark::State& state) {
    GameScreen screen;
    const bool group = state.range(0) > 1;
    screen.startFrameGame(!group);
    if (group) screen.joinBlock();
    screen.grab(group ? 0 : 120);
    screen.frame();
    DragPath path(screen);
    for (auto _ : state) path.dragFrame(screen);
}
BENCHMARK(GameFrameDrag)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same drag frame as a real game meets it: between two frames the window system, the browser or
// other programs have run, and the board's data is no longer in the processor's caches. Before every
// frame 8 MB of other memory is touched; only the frame itself counts (its wall-clock time, as a page's
// clock counts it).
void GameFrameDragColdCache(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame(true);
    screen.grab(120);
    screen.frame();
    std::vector<uint8_t> other(8u << 20, 1);
    DragPath path(screen);
    for (auto _ : state) {
        for (size_t i = 0; i < other.size(); i += 64) ++other[i];
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        path.dragFrame(screen);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(GameFrameDragColdCache)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The browser's drag frame (bench/web_bench.js) on the desktop: the deal below, which the page starts
// as a player does, by typing its code (this benchmark's label); a press near the middle of the screen,
// then the pointer three pixels right and down a landscape frame, turning back every 40 frames. The
// same pieces lie under the same way in both, so the two times compare the same work. The argument
// paces the frames: 0 draws them back to back; 1 draws one each 16 ms with the processor idle in
// between, as a game shows them, so that each frame meets cold caches and a processor slow to wake, as
// the page's frames do. Only the frame itself counts (its wall-clock time, as the page's clock counts).
void GameFrameDragDeal(benchmark::State& state) {
    GameScreen screen;
    const Deal deal{0, 2, 25, true, 4242};
    seedRandom(deal.seed);
    GameMenu& menu = screen.menu;
    if (!menu.board.newGame(kPresetPictures[deal.picture], static_cast<uint8_t>(1u << deal.style), deal.rotation, false,
                            kDifficultyTable[deal.difficulty][0], kDifficultyTable[deal.difficulty][1])) {
        state.SkipWithError("the deal's picture did not open");
        return;
    }
    menu.rotationEnabled = deal.rotation;
    screen.frame();
    const auto press = [&](uint32_t code, int32_t X, int32_t Y) {
        const uint32_t point = stylusPointOfPixel(X, Y);
        menu.onInput(code, static_cast<int32_t>(point & 0xFFFF), static_cast<int32_t>(point >> 16));
    };
    // The press nearest the middle of the screen that holds a piece; the page presses there too.
    int32_t X = 160, Y = 120, step = 3;
    const auto holds = [&] { return menu.board.drawOrder[menu.board.pieceCount - 1]->isGrabbed; };
    for (int32_t ring = 0; ring < 40 && !holds(); ++ring) {
        for (int32_t dy = -ring; dy <= ring && !holds(); ++dy) {
            for (int32_t dx = -ring; dx <= ring && !holds(); ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                X = 160 + dx;
                Y = 120 + dy;
                press(os::kMsgStylusDown, X, Y);
            }
        }
    }
    if (!holds()) {
        state.SkipWithError("no press near the middle held a piece");
        return;
    }
    const std::string label = encodeDeal(deal) + " " + std::to_string(X) + " " + std::to_string(Y);
    screen.frame();
    uint32_t n = 0;
    const bool paced = state.range(0) != 0;
    double area = 0;
    for (auto _ : state) {
        if (++n % 40 == 0) step = -step;
        X += step;
        Y += step;
        if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto start = std::chrono::steady_clock::now();
        press(os::kMsgStylusMove, X, Y);
        beginFrame(screen.display);
        menu.draw(screen.display);
        area += screen.display.changed.whole ? 76800 : static_cast<double>(screen.display.changed.area());
        endFrame(screen.display);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(label);
    state.counters["area"] = area / static_cast<double>(state.iterations());
}
BENCHMARK(GameFrameDragDeal)->UseManualTime()->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameDragDeal)->UseManualTime()->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The frame after a drop that joins: pieces 2k + 1 of the unturned game, dragged to within a few pixels
// of piece 2k (one drag frame) and dropped, snap and join; the frame draws again both pieces' boxes
// where they moved or changed their place in the order. Only that frame's own processor time counts
// (the Time column, less what reading the clock costs): pausing the timer costs more than the frame.
// A new game (not counted) follows every 128 joins.
void GameFrameJoin(benchmark::State& state) {
    GameScreen screen;
    PuzzleBoard& b = screen.menu.board;
    double clockCost = 0;
    for (int i = 0; i < 1000; ++i) {
        const double before = threadSeconds();
        clockCost += threadSeconds() - before;
    }
    clockCost /= 1000;
    uint32_t pair = 128, joins = 0;
    double area = 0;
    for (auto _ : state) {
        if (pair == 128) {
            screen.startFrameGame(false);
            screen.frame();
            pair = 0;
        }
        Piece& g = b.pieces[2 * pair + 1];
        const Piece& other = b.pieces[2 * pair];
        ++pair;
        screen.hold(g);
        g.moveBy(other.shiftX - g.shiftX + 2, other.shiftY - g.shiftY + 1);
        screen.frame();
        screen.menu.onInput(os::kMsgStylusUp, b.dragX, b.dragY);
        joins += g.next != nullptr ? 1 : 0;
        const double start = threadSeconds();
        beginFrame(screen.display);
        screen.menu.draw(screen.display);
        area += screen.display.changed.whole ? 76800 : static_cast<double>(screen.display.changed.area());
        endFrame(screen.display);
        state.SetIterationTime(std::max(0.0, threadSeconds() - start - clockCost));
    }
    if (joins != state.iterations()) state.SkipWithError("a drop did not join");
    state.counters["pixels"] = area / static_cast<double>(state.iterations());
}
BENCHMARK(GameFrameJoin)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame with nothing changed: no drawing and no present.
void GameFrameUnchanged(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    screen.frame();
    for (auto _ : state) screen.frame();
}
BENCHMARK(GameFrameUnchanged)->Unit(benchmark::kMicrosecond);

// The memory limit of the same frame: fill, one memcpy per clipped row of every piece's box, present.
void memcpyLimitFrame(GameScreen& screen) {
    const PuzzleBoard& board = screen.menu.board;
    Display& d = screen.display;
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

void GameFrameMemcpyLimit(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    for (auto _ : state) memcpyLimitFrame(screen);
}
BENCHMARK(GameFrameMemcpyLimit)->Unit(benchmark::kMicrosecond);

#if defined(TAVORINEX_HAVE_PIXMAN)
// pixman compositing the same pieces, each through its mask, into the same back buffer. pixman wants
// rows on 4-byte boundaries, so every piece gets a padded copy first.
struct PixmanFrame {
    struct Sprite {
        std::vector<uint16_t> pixels;
        std::vector<uint8_t> mask;
        pixman_image_t* source = nullptr;
        pixman_image_t* alpha = nullptr;
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    Display& d;
    std::vector<Sprite> sprites;
    pixman_image_t* target = nullptr;

    explicit PixmanFrame(GameScreen& screen) : d(screen.display), sprites(screen.menu.board.pieceCount) {
        const PuzzleBoard& board = screen.menu.board;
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
        target = pixman_image_create_bits(PIXMAN_r5g6b5, d.width, d.height, reinterpret_cast<uint32_t*>(d.backBuffer.get()),
                                          d.width * 2);
    }
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;
    ~PixmanFrame() {
        pixman_image_unref(target);
        for (Sprite& s : sprites) {
            pixman_image_unref(s.source);
            pixman_image_unref(s.alpha);
        }
    }
    void frame() {
        beginFrame(d);
        fillBackBuffer(d, 0x1111);
        for (const Sprite& s : sprites)
            pixman_image_composite32(PIXMAN_OP_OVER, s.source, s.alpha, target, 0, 0, 0, 0, s.x, s.y, s.w, s.h);
        endFrame(d);
    }
};

void GameFramePixman(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    PixmanFrame pixman(screen);
    for (auto _ : state) pixman.frame();
}
BENCHMARK(GameFramePixman)->Unit(benchmark::kMicrosecond);

// The whole frame, the memory limit and pixman taken in turns, a few milliseconds of each, so that all
// three meet the same machine: on a shared machine the benchmarks above, one after the other, can meet
// another program's load in one of them only. Its counters are the ratios (processor time).
void GameFrameInTurns(benchmark::State& state) {
    GameScreen screen;
    screen.startFrameGame();
    PixmanFrame pixman(screen);
    double whole = 0, limit = 0, composited = 0;
    const auto timed = [](double& sum, uint32_t frames, auto draw) {
        const double start = threadSeconds();
        for (uint32_t i = 0; i < frames; ++i) draw();
        sum += threadSeconds() - start;
    };
    for (auto _ : state) {
        // pixman's frame takes some fifteen times the others: some 0.5 ms of each.
        timed(whole, 16, [&] { wholeFrame(screen); });
        timed(limit, 16, [&] { memcpyLimitFrame(screen); });
        timed(composited, 1, [&] { pixman.frame(); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["whole_us"] = whole / n / 16 * 1e6;
    state.counters["limit_us"] = limit / n / 16 * 1e6;
    state.counters["pixman_us"] = composited / n * 1e6;
    state.counters["whole_per_limit"] = whole / limit;
    state.counters["pixman_per_whole"] = composited * 16 / whole;
}
BENCHMARK(GameFrameInTurns)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
