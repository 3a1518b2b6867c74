// The fancy figures: twelve outlines, each split into a few parts, loaded once at start-up.
#pragma once

#include <cstdint>

#include "gfx/image.h"

constexpr int kFigureCount = 12;
constexpr int kFigurePartCount = 29;

struct FigureMask {
    ShapeMask outline;
    uint8_t partCount = 0;        // 1 to 4
    uint8_t partIndex[4] = {};    // the first partCount entries index FigureMasks::parts
};

// Outline file and part files of every figure, in catalogue order.
struct FigureFiles {
    const char* outline;
    uint8_t partCount;
    const char* parts[4];
};
extern const FigureFiles kFigureFiles[kFigureCount];

struct FigureMasks {
    FigureMask figures[kFigureCount];
    ShapeMask parts[kFigurePartCount];

    // Loads every outline and part mask; part indices run on across the figures (figure 0 has parts
    // 0 to 2, figure 1 parts 3 to 5, ...). A missing file leaves its mask empty.
    void load();
};
