// The saved game: the unfinished puzzle written to "puzzle_game" when the player leaves, and offered
// again at the next start. The file names the picture and holds every piece's state but no pixels; the
// pieces are rebuilt from the picture and the stored cut, or from the figure catalogue.
//
// The whole file is read and checked before the player is asked anything or the board is touched: a
// file that does not hold a consistent puzzle counts as no saved puzzle and is left as it is. The board
// keeps the puzzle it found while the app asks the player about it.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/byte_buffer.h"
#include "platform/file_stream.h"
#include "platform/utf16.h"

// One puzzle as the file holds it, with its pieces already rebuilt as far as that needs no picture.
struct SavedPuzzle {
    uint32_t pieceCount = 0;
    uint8_t flags = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::string path;
    SavedCut cut;
    std::unique_ptr<Piece[]> records;  // the fields as saved
    std::unique_ptr<Piece[]> pieces;   // masks and sizes; for the fancy style the records themselves
    std::vector<uint32_t> drawOrder;

    bool fancy() const { return (flags & kStyleFancy) != 0; }
};

namespace {

constexpr const char* kSavedGameFile = "puzzle_game";
// The largest consistent file, 256 pieces each listing all the others, is about 650 KB.
constexpr uint32_t kLargestFile = 1u << 20;
constexpr uint32_t kLongestPath = 4096;  // characters
constexpr uint32_t kMostPieces = 256;

bool readWholeFile(std::vector<uint8_t>& bytes) {
    FileStream stream;
    if (!stream.openRead(dataPath(kSavedGameFile), true) || stream.remaining > kLargestFile) return false;
    bytes.resize(stream.remaining);
    return stream.read(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

bool readHeader(ByteReader& in, SavedPuzzle& saved) {
    saved.flags = in.get8();
    saved.width = in.get16();
    saved.height = in.get16();
    const uint32_t pathBytes = in.get32();
    const uint8_t style = saved.flags & 0x0F;
    if (!in.ok || (saved.flags & ~0x1F) != 0 ||
        (style != kStyleRectangular && style != kStyleClassic && style != kStyleCurly && style != kStyleFancy))
        return false;
    if (saved.width == 0 || saved.height == 0) return false;
    if (pathBytes == 0 || pathBytes % 2 != 0 || pathBytes > 2 * (kLongestPath + 1) || pathBytes > in.left())
        return false;
    std::u16string path;
    for (uint32_t i = 0; i < pathBytes / 2; ++i) {
        const char16_t c = static_cast<char16_t>(in.get16());
        if (c == 0) {
            in.take(pathBytes - 2 * (i + 1));
            break;
        }
        path += c;
    }
    saved.path = utf8FromUtf16(path);
    return in.ok && !saved.path.empty();
}

// Every point of the cut lies within the picture, give or take the picture's own size.
bool cutFits(const SavedPuzzle& saved) {
    const int32_t w = saved.width, h = saved.height;
    const uint8_t style = saved.flags & 0x0F;
    const int32_t expected = style == kStyleRectangular ? kRectPointsPerPiece : kCurvedPointsPerPiece;
    if (saved.cut.pointsPerPiece != expected) return false;
    for (const OutlinePoint& p : saved.cut.points)
        if (p.x < -w || p.x > 2 * w || p.y < -h || p.y > 2 * h) return false;
    return true;
}

// A leader carries its own number as its group, and every other piece names a leader.
bool groupsHold(const SavedPuzzle& saved) {
    for (uint32_t i = 0; i < saved.pieceCount; ++i) {
        const Piece& p = saved.records[i];
        if (p.isLeader ? p.groupId != i : !saved.records[p.groupId].isLeader) return false;
        if (p.baseWidth > 2 * saved.width || p.baseHeight > 2 * saved.height) return false;
    }
    return true;
}

bool drawOrderIsAPermutation(const SavedPuzzle& saved) {
    std::vector<bool> seen(saved.pieceCount, false);
    for (const uint32_t n : saved.drawOrder) {
        if (n >= saved.pieceCount || seen[n]) return false;
        seen[n] = true;
    }
    return true;
}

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
    if (saved.pieceCount > kMostPieces - 1) return false;  // the layout's owner map holds 255 pieces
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

bool readSavedPuzzle(const std::vector<uint8_t>& bytes, const FigureMasks* figures, SavedPuzzle& saved) {
    ByteReader in(bytes.data(), bytes.size());
    saved.pieceCount = in.get32();
    if (!in.ok || saved.pieceCount == 0 || saved.pieceCount > kMostPieces || !readHeader(in, saved)) return false;
    if (!saved.fancy() && (!saved.cut.readFrom(in, saved.pieceCount) || !cutFits(saved))) return false;
    saved.records.reset(new (std::nothrow) Piece[saved.pieceCount]);
    if (saved.records == nullptr) return false;
    for (uint32_t i = 0; i < saved.pieceCount; ++i)
        if (!saved.records[i].readFrom(in, saved.fancy(), saved.pieceCount)) return false;
    saved.drawOrder.resize(saved.pieceCount);
    for (uint32_t& n : saved.drawOrder) n = in.get32();
    if (!in.ok || in.left() != 0 || !drawOrderIsAPermutation(saved) || !groupsHold(saved)) return false;
    return saved.fancy() ? buildFancyMasks(saved, figures) : buildGridPieces(saved);
}

}  // namespace

PuzzleBoard::PuzzleBoard() = default;
PuzzleBoard::~PuzzleBoard() = default;

bool PuzzleBoard::save() const {
    // A board already given up (a second way out after the first) has nothing to write; the file the
    // first one wrote stays.
    if (!active || (!completed && (pieces == nullptr || drawOrder == nullptr))) return false;
    ByteWriter out;
    if (completed) {
        out.put32(0);  // nothing to offer at the next start
    } else {
        const bool fancy = (flags & kStyleFancy) != 0;
        const std::u16string path = utf16FromUtf8(picturePath);
        out.put32(pieceCount);
        out.put8(flags);
        out.put16(pictureWidth);
        out.put16(pictureHeight);
        out.put32(static_cast<uint32_t>((path.size() + 1) * 2));
        for (const char16_t c : path) out.put16(c);
        out.put16(0);
        if (!fancy) cut.writeTo(out);
        for (uint32_t i = 0; i < pieceCount; ++i) pieces[i].writeTo(out, fancy);
        for (uint32_t i = 0; i < pieceCount; ++i) out.put32(drawOrder[i]->index);
    }
    return replaceFileAtomically(dataPath(kSavedGameFile), out.bytes.data(), out.bytes.size());
}

bool PuzzleBoard::findSaved() {
    std::vector<uint8_t> bytes;
    auto saved = std::make_unique<SavedPuzzle>();
    if (!readWholeFile(bytes) || !readSavedPuzzle(bytes, figures, *saved)) return false;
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
    picture.reset();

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
