/*
 * Loads each figure's outline, gives its parts consecutive slots in the shared parts array, then
 * loads the part files into those slots. The twelve part counts sum to 29, which equals
 * kFigurePartCount, so every slot index stays in range.
 */
#include "gfx/figure_masks.h"

const FigureFiles kFigureFiles[kFigureCount] = {
    {"mask_dolphin.bmpa", 3, {"d0.bmpa", "d1.bmpa", "d2.bmpa", nullptr}},
    {"mask_car.bmpa", 3, {"car0.bmpa", "car1.bmpa", "car2.bmpa", nullptr}},
    {"mask_cat.bmpa", 2, {"cat0.bmpa", "cat1.bmpa", nullptr, nullptr}},
    {"mask_woman.bmpa", 2, {"w0.bmpa", "w1.bmpa", nullptr, nullptr}},
    {"mask_leaf.bmpa", 4, {"leaf0.bmpa", "leaf1.bmpa", "leaf2.bmpa", "leaf3.bmpa"}},
    {"mask_pear.bmpa", 2, {"pear0.bmpa", "pear1.bmpa", nullptr, nullptr}},
    {"mask_moon.bmpa", 2, {"moon0.bmpa", "moon1.bmpa", nullptr, nullptr}},
    {"mask_hat.bmpa", 2, {"hat0.bmpa", "hat1.bmpa", nullptr, nullptr}},
    {"mask_pawn.bmpa", 2, {"pawn0.bmpa", "pawn1.bmpa", nullptr, nullptr}},
    {"mask_jar.bmpa", 2, {"jar0.bmpa", "jar1.bmpa", nullptr, nullptr}},
    {"mask_plane.bmpa", 3, {"p0.bmpa", "p1.bmpa", "p2.bmpa", nullptr}},
    {"mask_bottle.bmpa", 2, {"b0.bmpa", "b1.bmpa", nullptr, nullptr}},
};

void FigureMasks::load() {
    int next = 0;
    for (int k = 0; k < kFigureCount; ++k) {
        FigureMask& figure = figures[k];
        loadShapeMask(figure.outline, kFigureFiles[k].outline);
        figure.partCount = kFigureFiles[k].partCount;
        // Slots are handed out in catalogue order, so figure 4 (leaf) comes after 3 + 3 + 2 + 2
        // parts and gets slots 10 to 13.
        for (int j = 0; j < figure.partCount; ++j) figure.partIndex[j] = static_cast<uint8_t>(next++);
    }
    for (const FigureMask& figure : figures) {
        // The pointer difference recovers the figure's position in the array, which pairs it with
        // its file entry.
        const FigureFiles& files = kFigureFiles[&figure - figures];
        for (int j = 0; j < figure.partCount; ++j) loadShapeMask(parts[figure.partIndex[j]], files.parts[j]);
    }
}
