#include "game/puzzle_board.h"

#include <new>
#include <utility>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "pieces/piece_mask.h"
#include "platform/random.h"
#include "platform/utf16.h"

namespace {

// Piece numbers are kept in single bytes.
constexpr uint32_t kMaxPieces = 256;

// The spread step of one axis: the gap that puts the last column (row) at the screen's edge. A picture
// larger than the screen on that axis gets a negative step instead of a wrapped unsigned one, so that
// its pieces are drawn together until every one of them starts on the screen.
int32_t spreadStep(int32_t screen, int32_t picture, uint32_t cells) {
    if (cells < 2) return 0;
    return (screen - picture) / static_cast<int32_t>(cells - 1);
}

}  // namespace

void PuzzleBoard::release() {
    ++builds;
    // Every piece gives back its own buffers as the block is destroyed.
    pieces.reset();
    drawOrder.reset();
    picturePath.clear();
    picturePathBytes = 0;
    hintPicture.reset();
    brightPicture.reset();
    picture.reset();
    completed = false;
}

bool PuzzleBoard::allocatePieces() {
    ++builds;
    pieces.reset(new (std::nothrow) Piece[pieceCount]);
    drawOrder.reset(new (std::nothrow) Piece*[pieceCount]);
    if (pieces == nullptr || drawOrder == nullptr) {
        pieces.reset();
        drawOrder.reset();
        return false;
    }
    for (uint32_t i = 0; i < pieceCount; ++i) drawOrder[i] = &pieces[i];
    return true;
}

void PuzzleBoard::adoptPicture(Image& decoded) {
    picture = std::move(decoded.pixels);
    pictureWidth = decoded.width;
    pictureHeight = decoded.height;
    cut.width = decoded.width;
    cut.height = decoded.height;
    const size_t count = static_cast<size_t>(decoded.width) * decoded.height;
    convertForFormat(picture.get(), static_cast<uint32_t>(count), pixelFormat);
    hintPicture.reset(new (std::nothrow) uint16_t[count]);
    if (hintPicture == nullptr) return;
    // A quarter of the brightness; the mask drops the bits shifted into the next channel.
    const uint16_t keep = pixelFormat == PixelFormat::Rgb444 ? 0x0333 : 0x39E7;
    for (size_t i = 0; i < count; ++i) hintPicture[i] = static_cast<uint16_t>((picture[i] >> 2) & keep);
}

bool PuzzleBoard::loadPicture(const std::string& path, bool isFullPath) {
    Image decoded;
    if (!decodePicture(decoded, path, isFullPath, PictureUse::Puzzle, pixelFormat) || decoded.pixels == nullptr)
        return false;
    adoptPicture(decoded);
    return true;
}

void PuzzleBoard::setPicturePath(const std::string& path) {
    picturePath = path;
    picturePathBytes = static_cast<int32_t>((utf16FromUtf8(picturePath).size() + 1) * 2);
}

void PuzzleBoard::showProgressValue(int32_t value) {
    if (showProgress != nullptr) showProgress(progressContext, value);
}

bool PuzzleBoard::newGame(const std::string& path, uint8_t styleMask, bool rotation, bool isFullPath,
                          uint32_t columns, uint32_t rows) {
    const bool fancy = styleMask == kStyleFancy;
    // The progress step divides by the piece count less one, so a grid puzzle has at least two pieces.
    // The fancy style decides its own count.
    const uint64_t count = static_cast<uint64_t>(columns) * rows;
    if (!fancy && (count < 2 || count > kMaxPieces)) return false;

    // The picture is decoded before the previous puzzle is given up, so that a picture that cannot be
    // opened leaves that puzzle playable and saveable.
    Image decoded;
    if (!decodePicture(decoded, path, isFullPath, PictureUse::Puzzle, pixelFormat) || decoded.pixels == nullptr)
        return false;

    active = false;
    release();
    flags = static_cast<uint8_t>((rotation ? kRotationOn : 0) | styleMask);
    setPicturePath(isFullPath ? path : assetPath(path));
    adoptPicture(decoded);

    bool ready;
    if (fancy) {
        ready = setUpFancy();
    } else {
        pieceCount = static_cast<uint32_t>(count);
        ready = allocatePieces();
        if (ready) setUpGrid(styleMask, columns, rows);
    }
    brightPicture = std::move(picture);
    active = ready;
    return ready;
}

void PuzzleBoard::setUpGrid(uint8_t style, uint32_t columns, uint32_t rows) {
    if (style == kStyleRectangular) cut.cutRect(columns, rows);
    else if (style == kStyleClassic) cut.cutClassic(columns, rows);
    else cut.cutCurl(columns, rows);

    showProgressValue(200);
    float u = 0.0f;
    const float s = 12.0f / (static_cast<float>(pieceCount) - 1.0f);
    int32_t v = 0;
    const uint32_t perPiece = static_cast<uint32_t>(cut.pointsPerPiece);
    const int32_t pitch = 2 * pictureWidth;
    for (uint32_t i = 0; i < pieceCount; ++i) {
        Piece& piece = pieces[i];
        const uint64_t first = static_cast<uint64_t>(i) * perPiece;
        if (cut.points != nullptr && first + perPiece <= cut.pointCount)
            piece.buildFromPoints(perPiece, cut.points.get() + first);
        const int32_t a = static_cast<int32_t>(u);
        if (a > v) {
            showProgressValue(190 - 10 * v);
            v = a;
        }
        u = u + s;
        // The clipped copy never reads outside the picture; the pixels it leaves 0 lie outside the mask.
        piece.copyPixelsClipped(picture.get(), pitch, pictureHeight);
        piece.setGridNeighbours(i, columns, rows);
    }

    if (style == kStyleClassic || style == kStyleCurly) resolveOverlaps();
    for (uint32_t i = 0; i < pieceCount; ++i) computeNeighbourOffsets(i);
    if ((flags & kRotationOn) != 0) turnAtRandom();
    spread(columns, rows);
    swapAtRandom();
}

bool PuzzleBoard::setUpFancy() {
    int16_t fillLevels[320] = {};
    showProgressValue(200);
    if (!layoutFancy()) return false;
    showProgressValue(100);
    for (uint32_t i = 0; i < pieceCount; ++i) computeNeighbourOffsets(i);
    showProgressValue(90);
    if ((flags & kRotationOn) != 0) turnAtRandom();
    scatterFancy(fillLevels);
    showProgressValue(80);
    return true;
}

void PuzzleBoard::computeNeighbourOffsets(uint32_t i) {
    Piece& piece = pieces[i];
    for (uint32_t k = 0; k < piece.neighbourCount; ++k) {
        const uint32_t n = piece.neighbours[k];
        if (n >= pieceCount) continue;
        piece.neighbourOffsets[k] = NeighbourOffset{piece.centreX - pieces[n].centreX,
                                                    piece.centreY - pieces[n].centreY};
    }
}

void PuzzleBoard::resolveOverlaps() { shareOutOverlaps(pieces.get(), pieceCount, pictureWidth, pictureHeight); }

void PuzzleBoard::turnAtRandom() {
    for (uint32_t i = 0; i < pieceCount; ++i) {
        for (uint32_t n = 0;; ++n) {
            const uint32_t r = (nextRandom() + i) % 5;
            if (n >= r) break;
            pieces[i].turnQuarter();
        }
    }
}

void PuzzleBoard::spread(uint32_t columns, uint32_t rows) {
    const int32_t stepX = spreadStep(240, pictureWidth, columns);
    const int32_t stepY = spreadStep(320, pictureHeight, rows);
    for (uint32_t i = 0; i < pieceCount; ++i) {
        Piece& piece = pieces[i];
        int32_t dx = static_cast<int32_t>(i % columns) * stepX;
        int32_t dy = static_cast<int32_t>(i / columns) * stepY;
        const int32_t nx = dx + static_cast<int32_t>(piece.x);
        const int32_t ny = dy + static_cast<int32_t>(piece.y);
        // Keep every corner out of the closed game menu's tab.
        if (nx < kMenuTabWidth && ny < kMenuTabHeight) {
            dx += kMenuTabWidth;
            dy += kMenuTabHeight;
        }
        piece.moveBy(dx, dy);
    }
}

void PuzzleBoard::swapAtRandom() {
    for (uint32_t n = 0; n < pieceCount; ++n) {
        Piece& a = pieces[randomMod(pieceCount)];
        Piece& b = pieces[randomMod(pieceCount)];
        const int32_t dx = static_cast<int16_t>(static_cast<int32_t>(b.x)) - static_cast<int16_t>(static_cast<int32_t>(a.x));
        const int32_t dy = static_cast<int16_t>(static_cast<int32_t>(b.y)) - static_cast<int16_t>(static_cast<int32_t>(a.y));
        a.moveBy(dx, dy);
        b.moveBy(-dx, -dy);
    }
}
