#include "screens/celebration.h"

#include "gfx/rect_fill.h"

namespace {

struct Burst {
    int32_t X, Y;        // landscape centre
    uint32_t delay;      // ms after the start
    uint16_t colours[2];
};

constexpr Burst kBursts[] = {
    {80, 70, 0, {0xFFE0, 0xF800}},      {230, 60, 350, {0x07FF, 0xFFFF}},  {160, 150, 700, {0xF81F, 0xFFE0}},
    {60, 180, 1050, {0x07E0, 0xFFFF}}, {250, 170, 1400, {0xFD20, 0x07FF}}, {150, 50, 1750, {0xFFFF, 0xF800}},
};
// The last burst lasts to the celebration's end: no bare frame comes between the sparks and the card.
constexpr uint32_t kBurstLength = kCelebrationLength - kBursts[5].delay;  // ms
// Sixteen directions, scaled by 64.
constexpr int32_t kDirections[16][2] = {{64, 0},  {59, 24},  {45, 45},  {24, 59},  {0, 64},   {-24, 59},
                                        {-45, 45}, {-59, 24}, {-64, 0}, {-59, -24}, {-45, -45}, {-24, -59},
                                        {0, -64},  {24, -59}, {45, -45}, {59, -24}};

}  // namespace

void Celebration::draw(Display& display, uint32_t now) const {
    if (!running(now)) return;
    const uint32_t t = now - start;
    for (const Burst& b : kBursts) {
        if (t < b.delay || t >= b.delay + kBurstLength) continue;
        const int32_t age = static_cast<int32_t>(t - b.delay);
        // The sparks fly out fast and slow down: the distance grows as the square root would, in steps.
        const int32_t reach = age < 300 ? age / 6 : 50 + (age - 300) / 30;
        const int32_t size = age < 800 ? 3 : 2;
        for (int32_t d = 0; d < 16; ++d) {
            const int32_t X = b.X + kDirections[d][0] * reach / 64, Y = b.Y + kDirections[d][1] * reach / 64;
            fillLandscapeRect(display, X, Y, size, size, b.colours[d % 2]);
            // A trail halfway out.
            fillLandscapeRect(display, b.X + kDirections[d][0] * reach / 128, b.Y + kDirections[d][1] * reach / 128, 1, 1,
                              b.colours[(d + 1) % 2]);
        }
    }
}
