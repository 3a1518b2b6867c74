// The saved game's records of a piece and of the cut pattern, as the file holds them. Reading checks each
// field on its own; the saved game's reader checks how the records fit together before any is used, and
// the cut pattern then takes its points back from its record.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "pieces/cut_pattern.h"
#include "pieces/piece.h"
#include "pieces/saved_records.h"
#include "platform/byte_buffer.h"

namespace {

// Far beyond any place a piece can be dragged to, and small enough that no sum of two overflows.
constexpr float kFarthest = 65536.0f;
constexpr int32_t kFarthestShift = 65536;

bool near(float v) { return std::isfinite(v) && std::fabs(v) <= kFarthest; }

}  // namespace

void Piece::writeTo(ByteWriter& out, bool fancy) const {
    out.put32(groupId);
    out.put8(isWholeFigure ? 1 : 0);
    out.put8(isLeader ? 1 : 0);
    // Only a leader keeps its group's neighbours: a piece with neighbours is read back as a leader.
    const uint32_t n = isLeader && neighbours != nullptr ? neighbourCount : 0;
    out.put32(n);
    for (uint32_t k = 0; k < n; ++k) {
        out.put8(neighbours[k]);
        out.putFloat(neighbourOffsets[k].x);
        out.putFloat(neighbourOffsets[k].y);
    }
    out.put32(static_cast<uint32_t>(shiftX));
    out.put32(static_cast<uint32_t>(shiftY));
    out.putFloat(centreX);
    out.putFloat(centreY);
    out.put16(static_cast<uint16_t>(baseWidth));
    out.put16(static_cast<uint16_t>(baseHeight));
    out.putFloat(x);
    out.putFloat(y);
    out.put8(rotation);
    if (!fancy) return;
    out.putFloat(homeX);
    out.putFloat(homeY);
    out.put8(maskNumber);
}

bool Piece::readFrom(ByteReader& in, bool fancy, uint32_t pieceCount) {
    groupId = in.get32();
    isWholeFigure = in.get8() != 0;
    isLeader = in.get8() != 0;
    const uint32_t n = in.get32();
    freeNeighbourLists();
    if (!in.ok || n > pieceCount) return false;
    if (n != 0) {
        isLeader = true;
        reserveNeighbours(static_cast<uint16_t>(n));
        if (neighbourCapacity != n) return false;
        for (uint32_t k = 0; k < n; ++k) {
            neighbours[k] = in.get8();
            neighbourOffsets[k].x = in.getFloat();
            neighbourOffsets[k].y = in.getFloat();
            if (neighbours[k] >= pieceCount || !near(neighbourOffsets[k].x) || !near(neighbourOffsets[k].y))
                return false;
        }
        neighbourCount = n;
    }
    shiftX = static_cast<int32_t>(in.get32());
    shiftY = static_cast<int32_t>(in.get32());
    centreX = in.getFloat();
    centreY = in.getFloat();
    baseWidth = static_cast<int16_t>(in.get16());
    baseHeight = static_cast<int16_t>(in.get16());
    x = in.getFloat();
    y = in.getFloat();
    rotation = in.get8();
    if (fancy) {
        homeX = in.getFloat();
        homeY = in.getFloat();
        maskNumber = in.get8();
    }
    return in.ok && groupId < pieceCount && rotation <= 3 && baseWidth > 0 && baseHeight > 0 &&
           std::abs(shiftX) <= kFarthestShift && std::abs(shiftY) <= kFarthestShift && near(centreX) &&
           near(centreY) && near(x) && near(y) && (!fancy || (near(homeX) && near(homeY)));
}

void CutPattern::writeTo(ByteWriter& out) const {
    out.put32(columns);
    out.put32(rows);
    out.put32(static_cast<uint32_t>(pointsPerPiece));
    for (uint32_t i = 0; i < pointCount; ++i) {
        out.put16(static_cast<uint16_t>(points[i].x));
        out.put16(static_cast<uint16_t>(points[i].y));
    }
}

bool SavedCut::readFrom(ByteReader& in, uint32_t pieceCount) {
    columns = in.get32();
    rows = in.get32();
    pointsPerPiece = static_cast<int32_t>(in.get32());
    // The number of points always follows from the piece count, never from the grid fields.
    if (!in.ok || (pointsPerPiece != kRectPointsPerPiece && pointsPerPiece != kCurvedPointsPerPiece)) return false;
    const size_t count = static_cast<size_t>(pieceCount) * static_cast<size_t>(pointsPerPiece);
    if (count * 4 > in.left()) return false;
    points.resize(count);
    for (OutlinePoint& p : points) {
        p.x = static_cast<int16_t>(in.get16());
        p.y = static_cast<int16_t>(in.get16());
    }
    return in.ok;
}

bool CutPattern::adopt(const SavedCut& saved) {
    pointCount = 0;
    points.reset(new (std::nothrow) OutlinePoint[saved.points.empty() ? 1 : saved.points.size()]);
    if (points == nullptr) return false;
    std::copy(saved.points.begin(), saved.points.end(), points.get());
    pointCount = static_cast<uint32_t>(saved.points.size());
    pointsPerPiece = saved.pointsPerPiece;
    columns = saved.columns;
    rows = saved.rows;
    return true;
}
