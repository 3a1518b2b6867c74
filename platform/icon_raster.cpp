/*
 * Turns an SVG-style path on a 24-unit square into a size x size coverage map for a stroke two
 * units wide. readPath walks the path text with PathReader and flattens it into straight segments,
 * with arcs going through addArc. rasterizeIcon then takes each pixel's centre, finds its distance
 * to the nearest segment with distanceToSegment, and turns that distance into an antialiased
 * coverage byte. Only outlines are drawn; closed shapes are not filled.
 */
#include "platform/icon_raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// The path's coordinate box: coordinates from 0 to 24 span the whole output, whatever its size.
constexpr float kBox = 24.0f;
constexpr float kHalfStroke = 1.0f;
constexpr float kPi = 3.14159265f;
// Each arc becomes this many straight pieces, however small or large it is.
constexpr int kArcSteps = 24;

struct Segment {
    float x0, y0, x1, y1;
};

struct PathReader {
    const char* at;

    // at must point into a NUL-terminated string; skipping stops at the terminator.
    void skipSeparators() {
        while (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n') ++at;
    }
    bool atNumber() {
        skipSeparators();
        // Only a sign, dot or digit can start a number, so the next command letter ends a run of
        // numbers.
        return *at == '-' || *at == '+' || *at == '.' || std::isdigit(static_cast<unsigned char>(*at));
    }
    bool number(float& value) {
        if (!atNumber()) return false;
        char* end = nullptr;
        value = std::strtof(at, &end);
        // strtof can still reject a lone sign or dot, and the reader then stays where it was.
        if (end == at) return false;
        at = end;
        return true;
    }
};

// An elliptical arc from (x0, y0) to (x1, y1) as SVG gives it, in straight steps.
void addArc(std::vector<Segment>& out, float x0, float y0, float rx, float ry, float turn, bool large, bool sweep,
            float x1, float y1) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius, or ends that coincide, give a straight line.
    if (rx == 0.0f || ry == 0.0f || (x0 == x1 && y0 == y1)) {
        out.push_back({x0, y0, x1, y1});
        return;
    }
    const float phi = turn * kPi / 180.0f, c = std::cos(phi), s = std::sin(phi);
    const float dx = (x0 - x1) / 2, dy = (y0 - y1) / 2;
    // The half-difference of the two ends, turned into the ellipse's own axes.
    const float px = c * dx + s * dy, py = -s * dx + c * dy;
    // Radii too small for the two ends grow just enough.
    const float grow = px * px / (rx * rx) + py * py / (ry * ry);
    // Example: radius 1 from (0,0) to (4,0) gives px = -2 and grow = 4, so both radii double to 2
    // and the centre lands on the midpoint (2,0).
    if (grow > 1.0f) {
        rx *= std::sqrt(grow);
        ry *= std::sqrt(grow);
    }
    const float num = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px;
    const float den = rx * rx * py * py + ry * ry * px * px;
    float k = den > 0.0f ? std::sqrt(std::max(0.0f, num / den)) : 0.0f;
    // Two centres fit the ends; the sign of k picks the one that gives the requested large-arc and
    // sweep combination.
    if (large == sweep) k = -k;
    const float cx1 = k * rx * py / ry, cy1 = -k * ry * px / rx;
    const float cx = c * cx1 - s * cy1 + (x0 + x1) / 2, cy = s * cx1 + c * cy1 + (y0 + y1) / 2;
    const float start = std::atan2((py - cy1) / ry, (px - cx1) / rx);
    float sweepAngle = std::atan2((-py - cy1) / ry, (-px - cx1) / rx) - start;
    // The sweep flag fixes the direction, positive angles for sweep and negative otherwise, adding
    // or removing a full turn when atan2 gives the other sign.
    if (sweep && sweepAngle < 0) sweepAngle += 2 * kPi;
    if (!sweep && sweepAngle > 0) sweepAngle -= 2 * kPi;
    float lastX = x0, lastY = y0;
    for (int i = 1; i <= kArcSteps; ++i) {
        const float a = start + sweepAngle * static_cast<float>(i) / kArcSteps;
        const float ex = rx * std::cos(a), ey = ry * std::sin(a);
        // The last step ends exactly on (x1, y1), so the next segment joins without a rounding
        // gap.
        const float x = i == kArcSteps ? x1 : c * ex - s * ey + cx, y = i == kArcSteps ? y1 : s * ex + c * ey + cy;
        out.push_back({lastX, lastY, x, y});
        lastX = x;
        lastY = y;
    }
}

bool readPath(const char* path, std::vector<Segment>& out) {
    PathReader r{path};
    char command = 0;
    float x = 0, y = 0, startX = 0, startY = 0;
    for (;;) {
        r.skipSeparators();
        if (*r.at == '\0') return true;
        // A number with no letter before it repeats the last command; before any command, or after
        // a close path, it is an error.
        if (std::isalpha(static_cast<unsigned char>(*r.at))) {
            command = *r.at++;
        } else if (command == 0 || command == 'Z' || command == 'z') {
            return false;
        }
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        // Relative commands add to the current point as it stands at each repetition, so l 1 0 1 0
        // moves two units.
        const float baseX = relative ? x : 0.0f, baseY = relative ? y : 0.0f;
        float a = 0, b = 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M':
                if (!r.number(a) || !r.number(b)) return false;
                // Sets the subpath start that Z returns to; a move adds no segment.
                x = startX = baseX + a;
                y = startY = baseY + b;
                // Further pairs after a move are lines.
                command = relative ? 'l' : 'L';
                break;
            case 'L':
                if (!r.number(a) || !r.number(b)) return false;
                out.push_back({x, y, baseX + a, baseY + b});
                x = baseX + a;
                y = baseY + b;
                break;
            case 'H':
                if (!r.number(a)) return false;
                out.push_back({x, y, baseX + a, y});
                x = baseX + a;
                break;
            case 'V':
                if (!r.number(b)) return false;
                out.push_back({x, y, x, baseY + b});
                y = baseY + b;
                break;
            case 'A': {
                float rx, ry, turn, large, sweep;
                if (!r.number(rx) || !r.number(ry) || !r.number(turn) || !r.number(large) || !r.number(sweep) ||
                    !r.number(a) || !r.number(b))
                    return false;
                addArc(out, x, y, rx, ry, turn, large != 0.0f, sweep != 0.0f, baseX + a, baseY + b);
                x = baseX + a;
                y = baseY + b;
                break;
            }
            case 'Z':
                out.push_back({x, y, startX, startY});
                x = startX;
                y = startY;
                break;
            // Letters other than M, L, H, V, A and Z, such as curve commands, fail the whole path.
            default:
                return false;
        }
    }
}

float distanceToSegment(float px, float py, const Segment& s) {
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float length2 = dx * dx + dy * dy;
    // A zero-length segment measures to its start point; otherwise t is the projection onto the
    // segment, clamped to its ends.
    float t = length2 > 0.0f ? ((px - s.x0) * dx + (py - s.y0) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

bool rasterizeIcon(const char* path, int size, std::vector<uint8_t>& coverage) {
    // Sized and zeroed before any check, so a failed call leaves a blank map of size * size bytes,
    // or an empty one when size <= 0.
    coverage.assign(size > 0 ? static_cast<size_t>(size) * static_cast<size_t>(size) : 0, 0);
    std::vector<Segment> segments;
    if (size <= 0 || path == nullptr || !readPath(path, segments)) return false;
    // For example, size 48 gives 0.5 units per pixel.
    const float unit = kBox / static_cast<float>(size);  // icon units a pixel spans
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const float px = (static_cast<float>(column) + 0.5f) * unit, py = (static_cast<float>(row) + 0.5f) * unit;
            // Starting at kBox keeps pixels far from every segment at zero coverage, and does the
            // same for a path with no segments.
            float nearest = kBox;
            for (const Segment& s : segments) nearest = std::min(nearest, distanceToSegment(px, py, s));
            // A pixel half inside the stroke's edge is half covered.
            const float cover = std::clamp((kHalfStroke - nearest) / unit + 0.5f, 0.0f, 1.0f);
            // With size 24 (unit 1), distance 0 gives 1.5, clamped to 1, so 255; distance 1, the
            // stroke edge, gives 0.5, so 128; distance 1.5 or more gives 0.
            coverage[static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(column)] =
                static_cast<uint8_t>(cover * 255.0f + 0.5f);
        }
    }
    return true;
}
