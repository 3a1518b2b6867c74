// The saved game: the file layout, the round trip of every style through save and load (pieces, masks,
// pixels, groups, chains and draw order), the start-up question and its answers, damaged files, and a
// save interrupted at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game_menu.h"
#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "screens/picture_catalogue.h"
#include "game_test_fixtures.h"
#include "screen_fixtures.h"

namespace {

// The real asset folder under the source tree, where SetUp loads the figure masks and where the
// preset pictures of the fancy test are found.
const std::string kAssetFolder = TAVORINEX_SOURCE_DIR "/assets";

// Packs x*7 into the red byte, y*3 into the green byte and a fixed 0x21 into blue, so nearby
// pixels differ and a shifted or swapped pixel copy fails the memcmp in expectSameBoard; for x =
// 10, y = 5 this gives 0x460F21.
uint32_t positionColour(uint32_t x, uint32_t y) { return ((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 0x21; }

// Returns the whole file as bytes; a missing file opens no stream and yields an empty vector,
// which the ways-out test relies on to mean nothing was saved.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts headless log lines that start with prefix (rfind at position 0 finds only a match at the
// start), so a prefix matches both the bare question and its answered form.
size_t countLog(const std::string& prefix) {
    const auto& log = headless::log();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The exact log line of the start-up question; tests append " -> no" to match the line once it has
// been answered.
const char* const kQuestion = "message \"Would you like to load the current incomplete puzzle?\" \"Info\"";

class SavedGameTest : public ::testing::Test {
protected:
    // Order matters: the figure masks are loaded while the asset folder still points at the real
    // assets, and only then is the folder switched to the temporary one, so the save file lands at
    // temp/puzzle_game. The 200 x 280 picture gives the width and height the layout test reads
    // back from the header.
    void SetUp() override {
        headless::reset({});
        clearRandomScript();
        setAssetFolder(kAssetFolder);
        figures.load();
        setAssetFolder(temp.path);
        savePath = temp.path + "/puzzle_game";
        picturePath = temp.path + "/picture.bmp";
        fixtures::writeBmp24(picturePath, 200, 280, positionColour);
    }
    // Turns off replace-failure injection so an interrupted-save test that stops early cannot make
    // later tests' saves fail, and clears the asset folder.
    void TearDown() override {
        injectReplaceFailure(-1);
        setAssetFolder("");
    }

    // Seeds the random source with a fixed value before cutting, so the same style, rotation and
    // grid always give the same pieces and the layout test can count exact bytes.
    void newGame(PuzzleBoard& board, uint8_t style, bool rotation, uint32_t columns = 3, uint32_t rows = 3) {
        board.figures = &figures;
        seedRandom(12345);
        ASSERT_TRUE(board.newGame(picturePath, style, rotation, true, columns, rows));
    }

    // Joins two pairs of neighbours, turns and moves a few groups, and changes the draw order.
    static void play(PuzzleBoard& board) {
        // Turns a piece a quarter at a time until its rotation is 0, so both pieces share an
        // orientation before they are joined.
        const auto straighten = [](Piece& p) {
            while (p.rotation != 0) p.turnQuarter();
        };
        // Tries piece 0 and the middle piece (0 and 15 in a 5 x 6 grid) with each one's first
        // neighbour; the pair is skipped if either is no longer a leader, for instance because the
        // first join took it in, or if the neighbour is the piece itself.
        for (uint32_t first : {0u, board.pieceCount / 2}) {
            Piece& a = board.pieces[first];
            Piece& b = board.pieces[a.neighbours[0]];
            if (!a.isLeader || !b.isLeader || &a == &b) continue;
            straighten(a);
            straighten(b);
            // Moves b by the difference of the two shifts so that join, asserted next, finds the
            // pair lined up.
            b.moveBy(a.shiftX - b.shiftX, a.shiftY - b.shiftY);
            ASSERT_TRUE(a.join(b, board.pieces.get(), board.pieceCount, nullptr));
        }
        Piece& last = board.pieces[board.pieceCount - 1];
        // The last piece is turned only when rotation is on; fractional moves make its position
        // depend on rounding that the round trip must then reproduce.
        if ((board.flags & kRotationOn) != 0 && last.isLeader) last.turnQuarter();
        if (last.isLeader) last.moveByFloat(3.5f, -2.25f);
        Piece** order = board.drawOrder.get();
        // Moves the first draw-order entry to the end, so the saved order differs from the fresh
        // one and the draw-order check in expectSameBoard tests something.
        std::rotate(order, order + 1, order + board.pieceCount);
    }

    // Loads the saved puzzle into a fresh board, answering the question with `answer`.
    bool load(PuzzleBoard& board, const char* answer = "answer yes") {
        board.figures = &figures;
        std::string error;
        // EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
        // returning void; a bad script still lets loadSaved run and fail.
        EXPECT_TRUE(headless::loadScript({answer}, error)) << error;
        // The scripted answer is consumed by the question loadSaved asks; the result is true only
        // when a puzzle was actually resumed.
        return board.loadSaved();
    }

    FigureMasks figures;
    // Each test gets its own temporary folder, so save files and pictures never leak between
    // tests.
    fixtures::TempFolder temp{"saved"};
    std::string savePath;
    std::string picturePath;
};

// Compares the original board a with the loaded board b field by field; b must also be active and
// not completed. Pieces are matched by position in the array, so loading must keep piece order.
void expectSameBoard(const PuzzleBoard& a, const PuzzleBoard& b) {
    // ASSERT so the loops below never index past the shorter piece array.
    ASSERT_EQ(a.pieceCount, b.pieceCount);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.picturePath, b.picturePath);
    EXPECT_EQ(a.picturePathBytes, b.picturePathBytes);
    EXPECT_EQ(a.pictureWidth, b.pictureWidth);
    EXPECT_EQ(a.pictureHeight, b.pictureHeight);
    EXPECT_TRUE(b.active);
    EXPECT_FALSE(b.completed);
    for (uint32_t i = 0; i < a.pieceCount; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const Piece& p = a.pieces[i];
        const Piece& q = b.pieces[i];
        EXPECT_EQ(p.index, q.index);
        EXPECT_EQ(p.groupId, q.groupId);
        EXPECT_EQ(p.isLeader, q.isLeader);
        EXPECT_EQ(p.isWholeFigure, q.isWholeFigure);
        EXPECT_EQ(p.maskNumber, q.maskNumber);
        EXPECT_EQ(p.rotation, q.rotation);
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.width, q.width);
        EXPECT_EQ(p.height, q.height);
        EXPECT_EQ(p.baseWidth, q.baseWidth);
        EXPECT_EQ(p.baseHeight, q.baseHeight);
        EXPECT_EQ(p.shiftX, q.shiftX);
        EXPECT_EQ(p.shiftY, q.shiftY);
        // Centres and neighbour lists are compared only for leaders; other pieces' copies of these
        // fields may legitimately differ after loading.
        if (p.isLeader) {
            EXPECT_EQ(p.centreX, q.centreX);
            EXPECT_EQ(p.centreY, q.centreY);
            ASSERT_EQ(p.neighbourCount, q.neighbourCount);
            for (uint32_t k = 0; k < p.neighbourCount; ++k) {
                EXPECT_EQ(p.neighbours[k], q.neighbours[k]);
                EXPECT_EQ(p.neighbourOffsets[k].x, q.neighbourOffsets[k].x);
                EXPECT_EQ(p.neighbourOffsets[k].y, q.neighbourOffsets[k].y);
            }
        }
        // Home positions are compared only for the fancy style.
        if ((a.flags & kStyleFancy) != 0) {
            EXPECT_EQ(p.homeX, q.homeX);
            EXPECT_EQ(p.homeY, q.homeY);
        }
        // Bytes per mask; pixels take two bytes each, hence size * 2. A width mismatch has already
        // failed above, and the null check keeps memcmp from reading a missing mask.
        const size_t size = static_cast<size_t>(p.width) * p.height;
        ASSERT_NE(q.mask, nullptr);
        EXPECT_EQ(std::memcmp(p.mask.get(), q.mask.get(), size), 0) << "mask";
        EXPECT_EQ(std::memcmp(p.pixels.get(), q.pixels.get(), size * 2), 0) << "pixels";
        // Chains: the same pieces follow each other.
        EXPECT_EQ(p.next == nullptr ? -1 : static_cast<int>(p.next->index),
                  q.next == nullptr ? -1 : static_cast<int>(q.next->index));
    }
    // Draw order holds pointers into each board's own array, so entries are compared by piece
    // index.
    for (uint32_t k = 0; k < a.pieceCount; ++k) EXPECT_EQ(a.drawOrder[k]->index, b.drawOrder[k]->index) << k;
}

// For a 3 x 3 grid: a 4-byte piece count, the style byte, 16-bit width and height, a 4-byte path
// length, the UTF-16 path, the cut section, nine piece records and the draw order.
TEST_F(SavedGameTest, FileLayoutOfThreeByThreeGrids) {
    struct Case {
        uint8_t style;
        uint32_t columnsField, rowsField, perPiece;
    };
    const Case cases[] = {{kStyleRectangular, 3, 3, 4}, {kStyleClassic, 2, 2, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        PuzzleBoard board;
        newGame(board, c.style, false);
        ASSERT_TRUE(board.save());
        const std::vector<uint8_t> file = readAll(savePath);
        const uint32_t pathBytes = loadLE32(&file[9]);
        EXPECT_EQ(loadLE32(&file[0]), 9u);
        EXPECT_EQ(file[4], c.style);
        EXPECT_EQ(loadLE16(&file[5]), 200);
        EXPECT_EQ(loadLE16(&file[7]), 280);
        // The path length counts the terminator: a 20-character path gives (20 + 1) * 2 = 42
        // bytes.
        EXPECT_EQ(pathBytes, (picturePath.size() + 1) * 2);
        // The path begins with the temp folder's leading '/', stored little-endian UTF-16 as '/'
        // followed by a zero high byte.
        EXPECT_EQ(file[13], '/');
        EXPECT_EQ(file[14], 0);
        const size_t cutAt = 13 + pathBytes;
        EXPECT_EQ(loadLE32(&file[cutAt]), c.columnsField);
        EXPECT_EQ(loadLE32(&file[cutAt + 4]), c.rowsField);
        EXPECT_EQ(loadLE32(&file[cutAt + 8]), c.perPiece);
        // Three 4-byte fields, then four bytes for each point of each of the nine pieces:
        // rectangular 12 + 9 * 4 * 4 = 156, classic 12 + 9 * 37 * 4 = 1344.
        const size_t cutBytes = 12 + 9 * c.perPiece * 4;
        EXPECT_EQ(cutBytes, c.perPiece == 4 ? 156u : 1344u);
        // Corners list 2 neighbours, edges 3, the middle 4: 24 entries of 9 bytes over nine records of 39.
        const size_t records = 9 * 39 + 24 * 9;
        // 9 * 39 + 24 * 9 = 567 record bytes, and the 36 trailing bytes are nine 4-byte draw-order
        // entries.
        ASSERT_EQ(file.size(), cutAt + cutBytes + records + 36);
        // A fresh game's draw order is the identity, 0 to 8.
        for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(loadLE32(&file[file.size() - 36 + 4 * k]), k);
    }
}

// Four styles, each with and without rotation, on a 5 x 6 grid after play(): saving, loading and
// saving again must give the same bytes, so nothing is lost or rewritten differently.
TEST_F(SavedGameTest, SaveLoadSaveIsByteIdenticalForEveryStyle) {
    for (const uint8_t style : {kStyleRectangular, kStyleClassic, kStyleCurly, kStyleFancy}) {
        for (const bool rotation : {false, true}) {
            SCOPED_TRACE(std::to_string(style) + (rotation ? " turned" : ""));
            PuzzleBoard board;
            newGame(board, style, rotation, 5, 6);
            play(board);
            ASSERT_TRUE(board.save());
            const std::vector<uint8_t> first = readAll(savePath);

            // Clears the log so the question is counted exactly once for this load.
            headless::reset({});
            PuzzleBoard loaded;
            ASSERT_TRUE(load(loaded));
            EXPECT_EQ(countLog(kQuestion), 1u);
            expectSameBoard(board, loaded);
            ASSERT_TRUE(loaded.save());
            EXPECT_EQ(readAll(savePath), first);
        }
    }
}

// A fancy picture whose figures do not fit at the right and bottom edges gets plain rectangles there;
// they come back as plain rectangles, not with the shape of the part that shares their mask number.
TEST_F(SavedGameTest, FancyPlainRectanglesKeepTheirFullMasks) {
    // Preset pictures are found in the real asset folder; the folder is switched to the temp one
    // only around save so the file is written there, then back for the next preset.
    setAssetFolder(kAssetFolder);
    for (uint32_t preset = 0; preset < kPresetCount; ++preset) {
        SCOPED_TRACE(kPresetPictures[preset]);
        PuzzleBoard board;
        board.figures = &figures;
        seedRandom(99 + preset);
        ASSERT_TRUE(board.newGame(kPresetPictures[preset], kStyleFancy, false, false, 3, 3));
        uint32_t rectangles = 0;
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& p = board.pieces[i];
            // A plain rectangle is a piece that is not a whole figure and whose mask is 255
            // everywhere; each preset must produce at least one.
            rectangles += !p.isWholeFigure && std::all_of(p.mask.get(), p.mask.get() + p.width * p.height,
                                                          [](uint8_t m) { return m == 255; });
        }
        EXPECT_GT(rectangles, 0u);
        setAssetFolder(temp.path);
        ASSERT_TRUE(board.save());
        headless::reset({});
        PuzzleBoard loaded;
        ASSERT_TRUE(load(loaded));
        expectSameBoard(board, loaded);
        setAssetFolder(kAssetFolder);
    }
}

// A plain rectangle carries its figure's number, which is also the number of some part. Here part 0
// belongs to the small figure 11 and is smaller than the 14 x 30 rectangle that figure 0 leaves at the
// right edge: comparing sizes alone would rebuild that rectangle with the small part's shape.
TEST_F(SavedGameTest, PlainRectangleLargerThanThePartOfItsNumber) {
    // Builds a w x h mask whose top-left 10 x 10 square is 255 when squareInside and 0 otherwise,
    // the rest being the opposite; for w = 40, i = 45 is x 5, y 1, inside the square.
    const auto shape = [](ShapeMask& m, uint16_t w, uint16_t h, bool squareInside) {
        m.mask = std::make_unique<uint8_t[]>(w * h);
        m.width = w;
        m.height = h;
        for (int i = 0; i < w * h; ++i) m.mask[i] = ((i % w < 10 && i / w < 10) == squareInside) ? 255 : 0;
    };
    FigureMasks small;
    // Each figure is 40 x 30 with part f + 1, except the last figure, which is 12 x 12 and uses
    // part 0, so part 0 is smaller than the 14 x 30 edge rectangle.
    for (int f = 0; f < kFigureCount; ++f) {
        FigureMask& figure = small.figures[f];
        const bool tiny = f == kFigureCount - 1;
        const uint8_t part = static_cast<uint8_t>(tiny ? 0 : f + 1);
        shape(figure.outline, tiny ? 12 : 40, tiny ? 12 : 30, false);
        shape(small.parts[part], tiny ? 12 : 40, tiny ? 12 : 30, true);
        figure.partCount = 1;
        figure.partIndex[0] = part;
    }
    // A 55 x 100 picture, narrow enough that a 40-wide figure cannot fit at the right edge and
    // leaves a plain rectangle.
    fixtures::writeBmp24(picturePath, 55, 100, positionColour);
    PuzzleBoard board;
    board.figures = &small;
    // Every draw 0: the order starts 1, 0, so figure 0 is the one that does not fit at the edge.
    scriptRandomValues(std::vector<uint32_t>(200, 0).data(), 200);
    ASSERT_TRUE(board.newGame(picturePath, kStyleFancy, false, true, 3, 3));
    // Stops forcing draws so later code gets ordinary random values.
    clearRandomScript();
    // These ASSERTs fix the case the test is about: a 14 x 30 plain rectangle with mask number 0.
    // If the cut changes, the test stops here instead of passing without checking it.
    const Piece& edge = board.pieces[2];  // after the first figure and its part
    ASSERT_EQ(edge.baseWidth, 14);
    ASSERT_EQ(edge.baseHeight, 30);
    ASSERT_EQ(edge.maskNumber, 0);
    ASSERT_FALSE(edge.isWholeFigure);
    ASSERT_TRUE(board.save());
    // The fixture's load helper would install the full figure set; this board needs the small set
    // the puzzle was cut with.
    PuzzleBoard loaded;
    loaded.figures = &small;
    std::string error;
    ASSERT_TRUE(headless::loadScript({"answer yes"}, error));
    ASSERT_TRUE(loaded.loadSaved());
    expectSameBoard(board, loaded);
}

// A file name that is not UTF-8 is kept byte for byte through the UTF-16 path of the file.
TEST_F(SavedGameTest, PictureNamesThatAreNotUtf8StillResume) {
    // A name whose bytes are not all valid UTF-8; the loaded path must equal it byte for byte.
    picturePath = temp.path + "/caf\xc3\xa9 \xff\xfe.bmp";
    fixtures::writeBmp24(picturePath, 90, 120, positionColour);
    PuzzleBoard board;
    newGame(board, kStyleRectangular, false);
    ASSERT_TRUE(board.save());
    PuzzleBoard loaded;
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(loaded.picturePath, picturePath);
    expectSameBoard(board, loaded);
}

// A completed puzzle saves only a zero piece count; loading it asks nothing, returns false and
// leaves the board inactive.
TEST_F(SavedGameTest, CompletedPuzzleWritesTheEmptyRecordAndIsNotOffered) {
    PuzzleBoard board;
    newGame(board, kStyleCurly, false);
    board.completed = true;
    ASSERT_TRUE(board.save());
    EXPECT_EQ(readAll(savePath), (std::vector<uint8_t>{0, 0, 0, 0}));
    PuzzleBoard next;
    EXPECT_FALSE(load(next));
    EXPECT_EQ(countLog("message"), 0u);
    EXPECT_FALSE(next.active);
}

// A board that never started a game refuses to save and creates no file.
TEST_F(SavedGameTest, InactiveBoardWritesNothing) {
    PuzzleBoard board;
    EXPECT_FALSE(board.save());
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST_F(SavedGameTest, NoKeepsTheFileAndAMissingPictureIsReported) {
    PuzzleBoard board;
    newGame(board, kStyleClassic, true);
    ASSERT_TRUE(board.save());
    const std::vector<uint8_t> saved = readAll(savePath);

    PuzzleBoard declined;
    // Declining returns false, is logged as the answered question, and leaves the saved bytes
    // untouched.
    EXPECT_FALSE(load(declined, "answer no"));
    EXPECT_EQ(countLog(std::string(kQuestion) + " -> no"), 1u);
    EXPECT_FALSE(declined.active);
    EXPECT_EQ(readAll(savePath), saved);

    // The game menu takes the rotate key's setting from the saved puzzle whatever the answer.
    headless::reset({});
    GameMenu menu;
    menu.board.figures = &figures;
    std::string error;
    ASSERT_TRUE(headless::loadScript({"answer no"}, error));
    // The same answer given through the game menu resumes nothing and leaves rotation off.
    EXPECT_FALSE(menu.offerSavedGame());
    EXPECT_FALSE(menu.rotationEnabled);

    // With the picture gone, loading shows the missing-image error instead of the question, fails,
    // and still keeps the file.
    std::filesystem::remove(picturePath);
    headless::reset({});
    PuzzleBoard orphan;
    EXPECT_FALSE(load(orphan));
    EXPECT_EQ(countLog("message \"Image file for the saved puzzle was not found, starting a new game\" \"error\" -> ok"),
              1u);
    EXPECT_FALSE(orphan.active);
    EXPECT_EQ(readAll(savePath), saved);
}

// A resumed puzzle saved with rotation on turns rotation on in the menu.
TEST_F(SavedGameTest, ResumedGameMenuTurnsWithTheSavedRotation) {
    PuzzleBoard board;
    newGame(board, kStyleRectangular, true);
    ASSERT_TRUE(board.save());
    GameMenu menu;
    menu.board.figures = &figures;
    std::string error;
    ASSERT_TRUE(headless::loadScript({"answer yes"}, error));
    EXPECT_TRUE(menu.offerSavedGame());
    EXPECT_TRUE(menu.rotationEnabled);
}

// Every damaged file is no saved puzzle: no question, no crash, the file as it was.
TEST_F(SavedGameTest, DamagedFilesAreNotOffered) {
    for (const uint8_t style : {kStyleRectangular, kStyleFancy}) {
        PuzzleBoard board;
        newGame(board, style, true);
        play(board);
        ASSERT_TRUE(board.save());
        const std::vector<uint8_t> good = readAll(savePath);
        const bool fancy = style == kStyleFancy;
        // The path length is read from the good file so damages can find offsets past the path.
        const uint32_t pathBytes = loadLE32(&good[9]);
        // Start of the first piece record: after the header and path, plus the 156-byte cut
        // section of a 3 x 3 rectangular puzzle; the fancy style has no cut section.
        const size_t records = 13 + pathBytes + (fancy ? 0 : 12 + 4 * 9 * 4);
        const uint32_t count = loadLE32(&good[0]);
        // Start of the draw order, which fills the last 4 * count bytes.
        const size_t order = good.size() - 4 * count;

        struct Damage {
            std::string name;
            std::function<void(std::vector<uint8_t>&)> apply;
        };
        // Offsets within the first record used below: group at 0, neighbour count at 6, first
        // neighbour index at 10.
        std::vector<Damage> damages = {
            {"no style", [](std::vector<uint8_t>& f) { f[4] = 16; }},
            {"two styles", [](std::vector<uint8_t>& f) { f[4] = 3; }},
            {"unknown flag", [](std::vector<uint8_t>& f) { f[4] |= 32; }},
            {"huge path", [](std::vector<uint8_t>& f) { storeLE32(&f[9], 0x7FFFFFFE); }},
            {"odd path", [](std::vector<uint8_t>& f) { storeLE32(&f[9], loadLE32(&f[9]) + 1); }},
            {"no path", [](std::vector<uint8_t>& f) { storeLE32(&f[9], 0); }},
            {"257 pieces", [](std::vector<uint8_t>& f) { storeLE32(&f[0], 257); }},
            {"group out of range", [records, count](std::vector<uint8_t>& f) { storeLE32(&f[records], count); }},
            {"leader of another group", [records](std::vector<uint8_t>& f) { storeLE32(&f[records], 1); }},
            {"too many neighbours", [records, count](std::vector<uint8_t>& f) { storeLE32(&f[records + 6], count + 1); }},
            {"neighbour out of range", [records, count](std::vector<uint8_t>& f) { f[records + 10] = static_cast<uint8_t>(count); }},
            {"draw order out of range", [order, count](std::vector<uint8_t>& f) { storeLE32(&f[order], count); }},
            {"draw order twice", [order](std::vector<uint8_t>& f) { storeLE32(&f[order + 4], loadLE32(&f[order])); }},
            {"trailing byte", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        };
        // Only non-fancy files have a cut section: points per piece at offset 8 and the first
        // point's first coordinate at 12.
        if (!fancy) {
            damages.push_back({"points per piece", [pathBytes](std::vector<uint8_t>& f) { storeLE32(&f[13 + pathBytes + 8], 37); }});
            damages.push_back({"point far outside", [pathBytes](std::vector<uint8_t>& f) { storeLE16(&f[13 + pathBytes + 12], 0x7000); }});
        }
        // Truncating at every length from 0 to one byte short checks that every partial file is
        // rejected.
        for (size_t cut = 0; cut < good.size(); ++cut)
            damages.push_back({"cut at " + std::to_string(cut), [cut](std::vector<uint8_t>& f) { f.resize(cut); }});

        // Each damaged file must be rejected before any question, leave the board inactive, and be
        // left on disk exactly as written.
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::to_string(style) + " " + d.name);
            std::vector<uint8_t> file = good;
            d.apply(file);
            ASSERT_TRUE(fixtures::writeFile(savePath, file));
            headless::reset({});
            PuzzleBoard loaded;
            ASSERT_FALSE(load(loaded));
            EXPECT_EQ(countLog("message"), 0u);
            EXPECT_FALSE(loaded.active);
            EXPECT_EQ(readAll(savePath), file);
        }
    }
}

TEST_F(SavedGameTest, InterruptedSaveLeavesThePreviousFileWhole) {
    PuzzleBoard first;
    newGame(first, kStyleClassic, false);
    ASSERT_TRUE(first.save());
    const std::vector<uint8_t> previous = readAll(savePath);
    PuzzleBoard second;
    newGame(second, kStyleFancy, true);
    // Failure is injected at each of four steps of the save; every attempt must fail and leave the
    // previous file's bytes.
    for (int32_t step = 0; step < 4; ++step) {
        injectReplaceFailure(step);
        EXPECT_FALSE(second.save()) << step;
        EXPECT_EQ(readAll(savePath), previous) << step;
    }
    injectReplaceFailure(-1);
    // Only the picture and the save file remain, so no failed attempt leaves an extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), std::filesystem::directory_iterator()), 2);
}

// The whole game: every way the player leaves writes the puzzle; the system closing the window and an
// exit without a puzzle write nothing. Landscape points: Play (40, 165), the menu tab (314, 5), its abort
// item (314, 55) and quit item (309, 89), the main menu's exit button (58, 224).
TEST(SavedGameWaysOut, ThePlayersWaysOutSaveThePuzzle) {
    fixtures::AssetHome home("saved-ways");
    // Frames to reach the main menu, a tap on Play, then two frames so the game starts.
    const std::vector<std::string> play = {"frames 258", "tap 40 165", "frames 2"};
    struct Case {
        const char* what;
        std::vector<std::string> script;
        bool saved;
    };
    const auto then = [&](std::vector<std::string> more) {
        std::vector<std::string> script = play;
        script.insert(script.end(), more.begin(), more.end());
        return script;
    };
    const Case cases[] = {
        {"quit item", then({"tap 314 5", "frames 1", "tap 309 89"}), true},
        {"close button", then({"close"}), true},
        {"quit item, then the close button", then({"tap 314 5", "frames 1", "tap 309 89", "close"}), true},
        {"exit button after the abort item", then({"tap 314 5", "frames 1", "tap 314 55", "frames 2", "tap 58 224"}), true},
        {"exit button before any game", {"frames 258", "tap 58 224"}, false},
        {"system close", play, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset({});
        setAssetFolder(home.path());
        // Removes any save left by the previous case, so a case that saves nothing reads back an
        // empty file.
        std::remove(dataPath("puzzle_game").c_str());
        std::string error;
        ASSERT_TRUE(headless::loadScript(c.script, error)) << error;
        auto app = std::make_unique<App>();
        EXPECT_EQ(app->run(), 0);
        const std::vector<uint8_t> file = readAll(dataPath("puzzle_game"));
        if (c.saved) {
            ASSERT_GE(file.size(), 4u);
            EXPECT_EQ(loadLE32(file.data()), 9u);  // the 3 x 3 curly puzzle of the menu's defaults
        } else {
            EXPECT_TRUE(file.empty());
        }
    }
    setAssetFolder("");
}

// The desktop may report one click on the close button twice: the second way out finds the board given
// up and must leave the puzzle the first one saved.
TEST(SavedGameWaysOut, ASecondWayOutKeepsTheSavedPuzzle) {
    fixtures::AssetHome home("saved-twice");
    headless::reset({});
    setAssetFolder(home.path());
    std::string error;
    ASSERT_TRUE(headless::loadScript({"frames 258", "tap 40 165", "frames 2"}, error)) << error;
    auto app = std::make_unique<App>();
    // Returns with the board still active.
    EXPECT_EQ(app->run(), 0);  // the script's end closes the window from the system: nothing saved
    ASSERT_TRUE(app->gameMenu.board.active);
    // The first player quit saves; the ASSERT below rules out the 4-byte empty record.
    app->quitByPlayer();
    const std::vector<uint8_t> saved = readAll(dataPath("puzzle_game"));
    ASSERT_GT(saved.size(), 4u);
    // The second quit finds the board given up and must leave the saved bytes as they are.
    app->quitByPlayer();
    EXPECT_EQ(readAll(dataPath("puzzle_game")), saved);
    setAssetFolder("");
}

}  // namespace
