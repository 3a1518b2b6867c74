/*
 * Reads and writes the one saved-puzzle file. The writer lays out the piece count, the flags, the
 * picture width and height, the path's byte length, and its UTF-16 characters with a closing zero.
 * Then come the cut (only for non-fancy styles), every piece record, and the draw order as piece
 * indices; the reader walks the same order. Reading loads the whole file at once and checks each
 * field as it goes, but checks the draw order and the groups only once every record is in. A
 * completed board writes a count of zero, which the reader refuses, so nothing is offered.
 */
#include "game/saved_game_file.h"

#include <new>
#include <string>
#include <vector>

#include "game/puzzle_board.h"
#include "platform/byte_buffer.h"
#include "platform/file_stream.h"
#include "platform/utf16.h"

namespace {

constexpr const char* kSavedGameFile = "puzzle_game";
// The largest consistent file, 256 pieces each listing all the others, is about 650 KB.
constexpr uint32_t kLargestFile = 1u << 20;
constexpr uint32_t kLongestPath = 4096;  // characters

bool readWholeFile(std::vector<uint8_t>& bytes) {
    FileStream stream;
    // Files larger than kLargestFile are refused before any memory is set aside for them.
    if (!stream.openRead(dataPath(kSavedGameFile), true) || stream.remaining > kLargestFile) return false;
    bytes.resize(stream.remaining);
    return stream.read(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

bool readHeader(ByteReader& in, SavedPuzzle& saved) {
    saved.flags = in.get8();
    saved.width = in.get16();
    saved.height = in.get16();
    // The path's length in bytes, counting its closing zero character.
    const uint32_t pathBytes = in.get32();
    const uint8_t style = saved.flags & 0x0F;
    // The low four bits are the style; bit 0x10 is the only other flag bit allowed.
    if (!in.ok || (saved.flags & ~0x1F) != 0 ||
        (style != kStyleRectangular && style != kStyleClassic && style != kStyleCurly && style != kStyleFancy))
        return false;
    if (saved.width == 0 || saved.height == 0) return false;
    // The length must be even, non-zero, at most 4097 characters, and no longer than what is left;
    // a two-character path is 6 bytes.
    if (pathBytes == 0 || pathBytes % 2 != 0 || pathBytes > 2 * (kLongestPath + 1) || pathBytes > in.left())
        return false;
    std::u16string path;
    for (uint32_t i = 0; i < pathBytes / 2; ++i) {
        const char16_t c = static_cast<char16_t>(in.get16());
        if (c == 0) {
            // Skips the bytes after the zero so the reader stands right after the path: with 10
            // bytes and the zero at i = 1, 10 - 4 = 6 bytes are taken.
            in.take(pathBytes - 2 * (i + 1));
            break;
        }
        path += c;
    }
    saved.path = utf8FromUtf16(path);
    // A path whose first character is zero gives an empty string and is refused.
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
        // Groups are one level deep: the group a follower names must itself be a leader.
        if (p.isLeader ? p.groupId != i : !saved.records[p.groupId].isLeader) return false;
        if (p.baseWidth > 2 * saved.width || p.baseHeight > 2 * saved.height) return false;
    }
    return true;
}

bool drawOrderIsAPermutation(const SavedPuzzle& saved) {
    std::vector<bool> seen(saved.pieceCount, false);
    for (const uint32_t n : saved.drawOrder) {
        // An out-of-range or repeated index fails, so pieceCount distinct indices below pieceCount
        // form a permutation.
        if (n >= saved.pieceCount || seen[n]) return false;
        seen[n] = true;
    }
    return true;
}

}  // namespace

bool SavedPuzzle::fancy() const { return (flags & kStyleFancy) != 0; }

bool readSavedPuzzle(SavedPuzzle& saved) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(bytes)) return false;
    ByteReader in(bytes.data(), bytes.size());
    saved.pieceCount = in.get32();
    // A zero count is what a finished game writes, so such a file fails here just like a broken
    // one.
    if (!in.ok || saved.pieceCount == 0 || saved.pieceCount > kMostSavedPieces || !readHeader(in, saved)) return false;
    if (!saved.fancy() && (!saved.cut.readFrom(in, saved.pieceCount) || !cutFits(saved))) return false;
    saved.records.reset(new (std::nothrow) Piece[saved.pieceCount]);
    if (saved.records == nullptr) return false;
    for (uint32_t i = 0; i < saved.pieceCount; ++i)
        if (!saved.records[i].readFrom(in, saved.fancy(), saved.pieceCount)) return false;
    saved.drawOrder.resize(saved.pieceCount);
    for (uint32_t& n : saved.drawOrder) n = in.get32();
    // Trailing bytes also fail; groups are checked last because a follower may name a record that
    // comes after it.
    return in.ok && in.left() == 0 && drawOrderIsAPermutation(saved) && groupsHold(saved);
}

bool writeSavedPuzzle(const PuzzleBoard& board) {
    ByteWriter out;
    if (board.completed) {
        out.put32(0);  // nothing to offer at the next start
    } else {
        const bool fancy = (board.flags & kStyleFancy) != 0;
        const std::u16string path = utf16FromUtf8(board.picturePath);
        out.put32(board.pieceCount);
        out.put8(board.flags);
        out.put16(board.pictureWidth);
        out.put16(board.pictureHeight);
        // Counts the closing zero, as readHeader expects.
        out.put32(static_cast<uint32_t>((path.size() + 1) * 2));
        for (const char16_t c : path) out.put16(c);
        out.put16(0);
        if (!fancy) board.cut.writeTo(out);
        for (uint32_t i = 0; i < board.pieceCount; ++i) board.pieces[i].writeTo(out, fancy);
        for (uint32_t i = 0; i < board.pieceCount; ++i) out.put32(board.drawOrder[i]->index);
    }
    return replaceFileAtomically(dataPath(kSavedGameFile), out.bytes.data(), out.bytes.size());
}

