// The board's rebuild from the saved game: the pieces are rebuilt from the picture and the stored cut,
// or from the figure catalogue, then take their saved state.
//
// The whole file is read and checked, and the pieces rebuilt as far as that needs no picture, before
// the player is asked anything or the board is touched: a file that does not hold a consistent puzzle
// counts as no saved puzzle and is left as it is. The board keeps the puzzle it found while the app
// asks the player about it.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "game/puzzle_board.h"
#include "game/saved_game.h"
#include "game/saved_game_file.h"
#include "gfx/figure_masks.h"
#include "pieces/piece_mask.h"

namespace {

// Grid pieces are built from their outlines at home, as a new game builds them; the sizes must be
// the saved ones, since the pixels are copied at this size and turned at the saved one.
bool buildGridPieces(SavedPuzzle& saved) {
    saved.pieces.reset(new (std::nothrow) Piece[saved.pieceCount]);
    if (saved.pieces == nullptr) return false;
    const uint32_t perPiece = static_cast<uint32_t>(saved.cut.pointsPerPiece);
    for (uint32_t i = 0; i < saved.pieceCount; ++i) {
        Piece& piece = saved.pieces[i];
        piece.buildFromPoints(perPiece, saved.cut.points.data() + static_cast<size_t>(i) * perPiece);
        if (piece.baseWidth != saved.records[i].baseWidth || piece.baseHeight != saved.records[i].baseHeight)
            return false;
    }
    const uint8_t style = saved.flags & 0x0F;
    if (style == kStyleClassic || style == kStyleCurly)
        shareOutOverlaps(saved.pieces.get(), saved.pieceCount, saved.width, saved.height);
    return true;
}

// Copies a catalogue mask as the piece's mask, at the mask's own size, then stretches it to the saved
// size as the layout did at the picture's edges.
bool takeCatalogueMask(Piece& piece, const ShapeMask& shape) {
    if (shape.mask == nullptr || piece.baseWidth < shape.width || piece.baseHeight < shape.height) return false;
    const int16_t savedWidth = piece.baseWidth, savedHeight = piece.baseHeight;
    const float centreX = piece.centreX, centreY = piece.centreY;
    piece.width = shape.width;
    piece.height = shape.height;
    piece.copyMaskFrom(&shape);
    if (piece.mask == nullptr) return false;
    piece.extendMaskWidth(static_cast<uint16_t>(savedWidth));
    piece.extendMaskHeight(static_cast<uint16_t>(savedHeight));
    // Stretching recomputes the centre; the saved one stands.
    piece.centreX = centreX;
    piece.centreY = centreY;
    return piece.width == savedWidth && piece.height == savedHeight;
}

// Fancy pieces take their masks from the catalogue. Parts always follow their whole figure at the same
// home position, so a piece that is not a whole figure is a part exactly when an earlier whole figure
// lies at its home; any other is a plain rectangle.
bool buildFancyMasks(SavedPuzzle& saved, const FigureMasks* figures) {
    if (saved.pieceCount > kMostSavedPieces - 1) return false;  // the layout's owner map holds 255 pieces
    std::vector<std::pair<float, float>> wholeHomes;
    for (uint32_t i = 0; i < saved.pieceCount; ++i) {
        Piece& piece = saved.records[i];
        const std::pair<float, float> home(piece.homeX, piece.homeY);
        bool ok;
        if (piece.isWholeFigure) {
            ok = piece.maskNumber < kFigureCount && figures != nullptr &&
                 takeCatalogueMask(piece, figures->figures[piece.maskNumber].outline);
            wholeHomes.push_back(home);
        } else if (piece.maskNumber >= kFigurePartCount) {
            ok = false;
        } else if (std::find(wholeHomes.begin(), wholeHomes.end(), home) != wholeHomes.end()) {
            ok = figures != nullptr && takeCatalogueMask(piece, figures->parts[piece.maskNumber]);
        } else {
            piece.width = static_cast<uint16_t>(piece.baseWidth);
            piece.height = static_cast<uint16_t>(piece.baseHeight);
            piece.fillMask();
            ok = piece.mask != nullptr;
        }
        if (!ok) return false;
    }
    saved.pieces = std::move(saved.records);
    return true;
}

}  // namespace

bool rebuildPieces(SavedPuzzle& saved, const FigureMasks* figures) {
    return saved.fancy() ? buildFancyMasks(saved, figures) : buildGridPieces(saved);
}

// Beside the saved game: the kept saved puzzle's record is complete here.
PuzzleBoard::PuzzleBoard() = default;
PuzzleBoard::~PuzzleBoard() = default;

bool PuzzleBoard::save() const {
    // A board already given up (a second way out after the first) has nothing to write; the file the
    // first one wrote stays.
    if (!active || (!completed && (pieces == nullptr || drawOrder == nullptr))) return false;
    return writeSavedPuzzle(*this);
}

bool PuzzleBoard::findSaved() {
    auto saved = std::make_unique<SavedPuzzle>();
    if (!readSavedPuzzle(*saved) || !rebuildPieces(*saved, figures)) return false;
    found = std::move(saved);
    return true;
}

void PuzzleBoard::forgetSaved() { found.reset(); }

ResumeResult PuzzleBoard::resumeSaved() {
    if (found == nullptr) return ResumeResult::Failed;
    const std::unique_ptr<SavedPuzzle> taken = std::move(found);
    SavedPuzzle& saved = *taken;
    active = false;
    release();
    if (!loadPicture(saved.path, true)) return ResumeResult::PictureMissing;
    drawOrder.reset(new (std::nothrow) Piece*[saved.pieceCount]);
    if (drawOrder == nullptr || (!saved.fancy() && !cut.adopt(saved.cut))) {
        release();
        return ResumeResult::Failed;
    }
    pieceCount = saved.pieceCount;
    flags = saved.flags;
    setPicturePath(saved.path);
    pieces = std::move(saved.pieces);

    // Every piece takes its pixels unturned at home, then its saved turns and place.
    const int32_t pitch = 2 * pictureWidth;
    for (uint32_t i = 0; i < pieceCount; ++i) {
        Piece& piece = pieces[i];
        if (saved.fancy()) {
            piece.swapHome();
            piece.copyPixelsClipped(picture.get(), pitch, pictureHeight);
            piece.swapHome();
        } else {
            piece.copyPixelsClipped(picture.get(), pitch, pictureHeight);
            piece.takeSavedState(saved.records[i]);
            piece.width = static_cast<uint16_t>(piece.baseWidth);
            piece.height = static_cast<uint16_t>(piece.baseHeight);
        }
        for (uint8_t n = 0; n < piece.rotation; ++n) piece.turnImageQuarter();
        piece.index = i;
    }
    brightPicture = std::move(picture);

    // Each group's chain is its leader followed by its other pieces in ascending number.
    for (uint32_t j = 0; j < pieceCount; ++j) {
        if (!pieces[j].isLeader) continue;
        for (uint32_t k = 0; k < pieceCount; ++k)
            if (k != j && pieces[k].groupId == pieces[j].groupId) pieces[j].appendToChain(&pieces[k]);
    }
    for (uint32_t k = 0; k < pieceCount; ++k) drawOrder[k] = &pieces[saved.drawOrder[k]];
    completed = false;
    active = true;
    return ResumeResult::Resumed;
}
