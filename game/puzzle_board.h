// The game in progress: the pieces of one puzzle, the order in which they are drawn, the picture they
// were cut from and the few settings of the game. There is one board, kept by the game screen for the
// whole run and reused for every puzzle.
//
// Positions are frame coordinates (x 0..239 across, y 0..319 down). A piece's home position is its place
// in the picture with the picture's top-left pixel at (0, 0).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/pixel_format.h"
#include "pieces/cut_pattern.h"
#include "pieces/piece.h"

struct FigureMasks;
struct Image;
struct Piece;
struct SavedPuzzle;
struct SoundEffect;

// Piece styles and the rotation bit of PuzzleBoard::flags.
enum : uint8_t {
    kStyleRectangular = 1,
    kStyleClassic = 2,
    kStyleCurly = 4,
    kStyleFancy = 8,
    kRotationOn = 16,
};

// The closed game menu's tab covers frame x 0..12, y 0..40. The scatter keeps every piece's corner out
// of it, and a group dropped under it is moved out.
constexpr int32_t kMenuTabWidth = 13;
constexpr int32_t kMenuTabHeight = 41;

// What the rotate key did to the grabbed group.
enum class TurnResult : int32_t {
    Turned = 1,
    NothingGrabbed = 2,
};

// What letting go of the grabbed group did.
struct DropResult {
    bool dropped = false;    // a group was held and has been let go
    bool moved = false;      // it lies elsewhere than where it was grabbed: dragged, turned, snapped or moved out
    bool joined = false;     // it joined at least one neighbouring group
    bool completed = false;  // that join made the picture whole
    Piece* group = nullptr;  // the dropped group's leader
};

// What rebuilding the saved puzzle came to.
enum class ResumeResult : uint8_t {
    Resumed,
    PictureMissing,  // its picture cannot be opened: the player must be told
    Failed,          // nothing found to resume, or no memory for it
};

struct PuzzleBoard {
    // One block per puzzle: the pieces' chains point into it.
    std::unique_ptr<Piece[]> pieces;
    std::unique_ptr<Piece*[]> drawOrder;  // entry 0 is drawn first, the last entry on top
    uint32_t pieceCount = 0;
    int16_t dragX = 0;  // the stylus point at which the grabbed group last moved
    int16_t dragY = 0;
    float grabbedX = 0.0f;  // where the grabbed group's leader lay when it was grabbed
    float grabbedY = 0.0f;
    std::unique_ptr<uint16_t[]> picture;      // exists only while a puzzle is being set up
    std::string picturePath;                  // full path of the picture file
    std::unique_ptr<uint16_t[]> hintPicture;  // the picture at a quarter of its brightness
    std::unique_ptr<uint16_t[]> brightPicture;  // the picture as it was cut, kept for the preview
    int32_t picturePathBytes = 0;             // size of the path as stored: (characters + 1) x 2
    uint16_t pictureWidth = 0;                // upright: never wider than tall
    uint16_t pictureHeight = 0;
    CutPattern cut;
    bool active = false;
    uint8_t flags = 0;
    bool completed = false;
    bool showHint = false;
    // The outlines assist, off unless the player switches it on: loose pieces are drawn with a dark edge.
    bool outlines = false;
    // Counts every new set of pieces and every release, so that what was drawn of one set is never taken
    // for the next.
    uint32_t builds = 0;

    // What the board shows and plays on the way; set by the game screen at start-up. Without them a new
    // game shows no progress and joins play no sound.
    void (*showProgress)(void* context, int32_t value) = nullptr;
    void* progressContext = nullptr;
    const SoundEffect* glueSound = nullptr;
    const SoundEffect* completeSound = nullptr;
    // The fancy figures the fancy style cuts from; without them every fancy piece is a plain rectangle.
    const FigureMasks* figures = nullptr;
    // The display's pixel format, which the picture and its hint copy are stored in; set by the game screen.
    PixelFormat pixelFormat = PixelFormat::Rgb565;

    PuzzleBoard();
    ~PuzzleBoard();
    PuzzleBoard(const PuzzleBoard&) = delete;
    PuzzleBoard& operator=(const PuzzleBoard&) = delete;

    // Gives back the pieces, the draw order, the path and the pictures. `active`, `pieceCount`,
    // `flags`, `showHint` and the picture size keep their values.
    void release();
    // pieceCount constructed pieces and the identity draw order. False when they cannot be allocated.
    bool allocatePieces();
    // Decodes the picture (our BMP reader when the path contains ".bmp", otherwise the platform's
    // decoder), upright, converted for 4:4:4, with its hint copy. False, with the board unchanged, when it
    // cannot be decoded.
    bool loadPicture(const std::string& path, bool isFullPath);
    // Sets up a new puzzle of columns x rows pieces (2 to 256) in the given style. False when the
    // picture cannot be decoded (the previous puzzle is then left as it was) or the pieces cannot be
    // allocated.
    bool newGame(const std::string& path, uint8_t styleMask, bool rotation, bool isFullPath,
                 uint32_t columns, uint32_t rows);
    // Fancy style: covers the decoded picture with shelves of figure rectangles, sets pieceCount and
    // creates the pieces with their neighbour lists. False when the pieces cannot be allocated.
    bool layoutFancy();
    // Fancy style: stacks the whole figures from x 62 along the rows of the fill table (one level per
    // screen row, zeroed by the caller), then at random; parts and rectangles go to the left strip.
    void scatterFancy(int16_t (&fillLevels)[320]);
    void computeNeighbourOffsets(uint32_t i);

    // Writes the puzzle to "puzzle_game" in the data folder when the board is active, replacing the old
    // file only once the new one is whole; a completed puzzle is written as an empty record. False when
    // nothing was written.
    bool save() const;
    // Reads the saved puzzle and keeps it to be offered to the player: true when the file holds a
    // consistent puzzle. The board itself is not touched.
    bool findSaved();
    // Rebuilds the kept puzzle from its picture and gives the kept one up; the file stays untouched.
    ResumeResult resumeSaved();
    // Gives up the kept puzzle: the player declined it.
    void forgetSaved();
    // Knobs make neighbouring outlines overlap: the lower-numbered piece keeps every disputed pixel.
    void resolveOverlaps();

    // Play. Stylus down grabs the top-most group under the point and brings it to the top.
    bool grabAt(int32_t x, int32_t y);
    // Moves the grabbed group once the stylus is more than 2 pixels from the last applied point in
    // either direction.
    bool dragTo(int32_t x, int32_t y);
    // Lets go of the grabbed group; it snaps to its first fitting neighbour and joins every neighbouring
    // group that fits. Nothing is dropped when the board is not active or nothing is grabbed.
    DropResult drop();
    // Turns the grabbed group a quarter turn.
    TurnResult turnGrabbed();
    // The leader of the group the stylus or the keys hold, or null.
    Piece* grabbedGroup() const;

private:
    void showProgressValue(int32_t value);
    // The full path and its size as the saved game stores it: (UTF-16 units + 1) x 2 bytes.
    void setPicturePath(const std::string& path);
    // Takes the decoded pixels as the board's picture, converted for the display, with its hint copy.
    void adoptPicture(Image& decoded);
    void turnAtRandom();
    void setUpGrid(uint8_t style, uint32_t columns, uint32_t rows);
    bool setUpFancy();
    void spread(uint32_t columns, uint32_t rows);
    void swapAtRandom();
    // A dropped group the tab hides whole (no visible pixel of it on the screen outside the tab, where a
    // stylus could grab it) moves the shorter way out, just clear of the tab. A group that just joined
    // or lies at its home stays where it is.
    void moveOutFromUnderTab(Piece& leader, bool joined);
    // The grabbed leader and its place in drawOrder, or null.
    Piece* grabbedLeader(uint32_t& place) const;

    std::unique_ptr<SavedPuzzle> found;  // read by findSaved, until it is resumed or given up
};
