// A puzzle piece: its own picture and mask, its place on the frame and in the puzzle, and the group
// bookkeeping that lets joined pieces move, turn and snap as one.
//
// Joined pieces form a group with one leader. The group's pieces are chained through `next`, leader
// first; every piece carries the leader's `index` as its `groupId`. Only the leader's neighbour lists,
// shift, centre and grab flag are kept current. Positions are frame coordinates (x 0..239 across,
// y 0..319 down) held as 32-bit floats and truncated toward zero wherever pixels are addressed.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/sprite_runs.h"

struct ByteReader;
struct ByteWriter;
struct Display;
struct ShapeMask;
struct OutlinePoint;
struct SoundEffect;

// Expected (this group's centre - the neighbour's centre) when both lie correctly.
struct NeighbourOffset {
    float x;
    float y;
};

struct Piece {
    std::unique_ptr<uint16_t[]> pixels;  // width x height, rows width pixels apart
    std::unique_ptr<uint8_t[]> mask;     // same layout; 0 transparent, 255 part of the piece
    Piece* next = nullptr;               // next piece of the group's chain; not owned
    float x = 0.0f;                      // top-left corner of the box
    float y = 0.0f;
    uint16_t width = 0;  // current size, exchanged by every quarter turn
    uint16_t height = 0;
    int16_t baseWidth = 0;  // size as built, unturned
    int16_t baseHeight = 0;
    uint32_t index = 0;    // the piece's own number
    uint32_t groupId = 0;  // index of the group's leader
    uint32_t neighbourCount = 0;
    int32_t shiftX = 0;  // integer sum of the group's moves since it was built at home
    int32_t shiftY = 0;
    std::unique_ptr<uint8_t[]> neighbours;  // group ids of the neighbouring groups; neighbourCapacity long
    std::unique_ptr<NeighbourOffset[]> neighbourOffsets;
    float centreX = 0.0f;  // the group's centre, kept in place by turns
    float centreY = 0.0f;
    float homeX = 0.0f;  // fancy style: home position, kept for the saved game
    float homeY = 0.0f;
    uint16_t neighbourCapacity = 0;
    bool isLeader = true;
    bool isGrabbed = false;
    uint8_t rotation = 0;  // quarter turns, 0..3
    bool isWholeFigure = false;
    uint8_t maskNumber = 0;
    SpriteRuns sprite;  // prepared at the first draw after the pixels or mask change

    // A piece owns its buffers only, never the pieces of its chain, so pieces may be destroyed in any
    // order. Chains point into the board's block of pieces, which therefore never moves a piece.
    Piece() = default;
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // Moves the group that starts at this piece. The whole-pixel move keeps the shift exact; the
    // fractional move adds only the truncated amounts to the shift.
    void moveBy(int32_t dx, int32_t dy);
    void moveByFloat(float dx, float dy);
    // Links other (and its chain) behind the last piece of this chain when other is not null. Returns
    // the last piece found before linking.
    Piece* appendToChain(Piece* other);

    // Numbers the piece i of a columns x rows grid and lists its left, right, upper and lower neighbours.
    void setGridNeighbours(uint32_t i, uint32_t columns, uint32_t rows);
    // Makes the two groups neighbours of each other; the offsets are left for the caller.
    void addNeighbour(Piece& other);
    // Numbers a fancy piece i as its own group with empty lists that have room for ten neighbours.
    void initNeighbourLists(uint32_t i);
    void reserveNeighbours(uint16_t capacity);
    void freeNeighbourLists();

    // Box, centre and mask from n outline points (4: a rectangle; 37: twelve cubic curves).
    void buildFromPoints(uint32_t n, const OutlinePoint* points);
    void fillMask();
    // A new width x height mask copied from a catalogue shape, row by row; what the shape lacks is 0.
    void copyMaskFrom(const ShapeMask* shape);
    // Stretch the mask's last column or row outward where it is solid; the rest of the new area is
    // transparent. The size as built and the centre follow the new size.
    void extendMaskWidth(uint16_t newWidth);
    void extendMaskHeight(uint16_t newHeight);
    // True when the mask pixel at (dx, dy) from the top-left corner, or one of its four direct
    // neighbours, is part of the piece; pixels outside the mask count as transparent.
    bool touchesMask(int32_t dx, int32_t dy) const;
    // Copies the piece's box out of a source picture (pitch in bytes), clipped at the source's edges.
    // Pixels outside the source are 0.
    void copyPixelsClipped(const uint16_t* source, int32_t pitch, int32_t sourceHeight);
    // Cuts from the masks of this chain every pixel an earlier piece has claimed in the ownership map
    // (one byte per picture pixel, non-zero = taken) and claims the rest. Mask pixels that fall outside
    // the map are left as they are.
    void claimPixels(uint8_t* map, uint32_t mapWidth, uint32_t mapHeight);

    // Draws every piece of the chain through its mask.
    void draw(Display& display);
    // Draws this piece alone, not the rest of its chain.
    void drawAlone(Display& display);
    // Every change of the pixels or mask in place ends with this: the next draw prepares them anew.
    void imageChanged() { sprite.clear(); }
    // Joins the group led by other into this one and plays the glue sound (glue may be null). False,
    // with nothing changed, when other is not a leader or is this piece.
    bool join(Piece& other, Piece* pieces, uint32_t pieceCount, const SoundEffect* glue);

    // Turns the group a quarter turn (counter-clockwise on the frame) about the leader's centre and
    // keeps that centre on the frame.
    void turnQuarter();
    // Turns only this piece's pixels and mask and exchanges width and height.
    void turnImageQuarter();

    // The saved game's piece record; the fancy style adds the home position and the mask number.
    void writeTo(ByteWriter& out, bool fancy) const;
    // Reads the record's fields, and nothing else: the pixels, mask and size are the board's to rebuild.
    // False for a short record, a neighbour or group id not below pieceCount, a rotation above 3, a base
    // size that is not positive, or a position that is not a number within reach.
    bool readFrom(ByteReader& in, bool fancy, uint32_t pieceCount);
    void swapHome();
    // Takes the saved fields (and the neighbour lists) of a record read by readFrom; this piece keeps its
    // pixels, mask, size, home, mask number and chain.
    void takeSavedState(Piece& saved);
};
