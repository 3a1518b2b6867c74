// The data files in assets/, read with the game's own loaders: every picture has the size its screen
// places it at, the progress bar fills through the game's thresholds, the figure catalogue covers each
// rectangle once, the font strip is complete and its words hold together, the sounds are canonical waves and the preset pictures
// pass the catalogue's size rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "gfx/image.h"
#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/sound_effect.h"
#include "screens/bitmap_font.h"
#include "screens/picture_acceptance.h"
#include "screens/picture_catalogue.h"

namespace {

const std::string kAssetFolder = TAVORINEX_SOURCE_DIR "/assets";

class Assets : public ::testing::Test {
protected:
    void SetUp() override { setAssetFolder(kAssetFolder); }
};

std::vector<uint8_t> readWhole(const std::string& name) {
    FileStream f;
    std::vector<uint8_t> bytes;
    if (!f.openRead(name, false)) return bytes;
    bytes.resize(f.remaining);
    f.read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Sizes in the landscape screen, as the screens place the pictures (a picture's landscape width is its
// stored height). `opaque` pictures are drawn without a key and must not rely on transparency.
struct PictureCase {
    const char* name;
    int landscapeWidth, landscapeHeight;
    bool opaque;
};

const PictureCase kPictures[] = {
    {"gradient_line.bmp", 320, 2, true},     {"image_border.bmp", 104, 78, false},
    {"left_arrow.bmp", 20, 20, false},        {"right_arrow.bmp", 20, 20, false},
    {"question.bmp", 20, 20, false},          {"plus.bmp", 13, 13, false},
    {"disabled_plus.bmp", 13, 13, false},     {"minus.bmp", 11, 3, false},
    {"disabled_minus.bmp", 11, 3, false},     {"rect_style.bmp", 22, 22, false},
    {"classic_style.bmp", 22, 22, false},     {"curl_style.bmp", 22, 22, false},
    {"fancy_style.bmp", 22, 26, false},       {"filled_rect_style.bmp", 22, 22, false},
    {"filled_classic_style.bmp", 22, 22, false}, {"filled_curl_style.bmp", 22, 22, false},
    {"filled_fancy_style.bmp", 22, 26, false}, {"curl.bmp", 16, 16, false},
    {"filled_curl.bmp", 16, 16, false},       {"popup_menu_closed.bmp", 41, 13, false},
    {"popup_menu.bmp", 41, 99, false},        {"slider_panel.bmp", 156, 20, false},
    {"scroll_up.bmp", 16, 16, false},         {"scroll_down.bmp", 16, 16, false},
    {"scroll_line.bmp", 1, 197, true},        {"scroller.bmp", 8, 8, false},
};

TEST_F(Assets, PicturesHaveTheirPlacesSizes) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        Image image;
        loadImage(image, c.name, PixelFormat::Rgb565);
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, c.landscapeHeight);
        EXPECT_EQ(image.height, c.landscapeWidth);
        int shown = 0;
        for (int i = 0; i < image.width * image.height; ++i) shown += image.pixels[i] != 0;
        if (c.opaque)
            EXPECT_EQ(shown, image.width * image.height);
        else
            EXPECT_GT(shown, 0);
    }
}

// Keyed drawing skips pixels of value 0 after the 4:4:4 conversion at load: a dark painted pixel that
// loses every set bit there would turn into a hole.
TEST_F(Assets, KeyedPicturesKeepTheirShapeOn444Displays) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        Image standard, converted;
        loadImage(standard, c.name, PixelFormat::Rgb565);
        loadImage(converted, c.name, PixelFormat::Rgb444);
        ASSERT_NE(standard.pixels, nullptr);
        ASSERT_NE(converted.pixels, nullptr);
        int holes = 0;
        for (int i = 0; i < standard.width * standard.height; ++i)
            holes += standard.pixels[i] != 0 && converted.pixels[i] == 0;
        EXPECT_EQ(holes, 0);
    }
}

// The frame lies over the thumbnail drawn at +2, +2: its inside must be transparent, its rim not.
TEST_F(Assets, PictureFrameLeavesTheThumbnailVisible) {
    Image frame;
    loadImage(frame, "image_border.bmp", PixelFormat::Rgb565);
    ASSERT_EQ(frame.width, 78);
    ASSERT_EQ(frame.height, 104);
    int insideShown = 0, rimHidden = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool inside = x >= 2 && x < 76 && y >= 2 && y < 102;
            const uint16_t v = frame.pixels[y * frame.width + x];
            insideShown += inside && v != 0;
            rimHidden += !inside && v == 0;
        }
    EXPECT_EQ(insideShown, 0);
    EXPECT_LE(rimHidden, 4);  // the rounded corners
}

// The minus sign is drawn at fixed places whose buttons are taller than the sign: it must sit in their
// middle. Landscape rectangles: the sign's place and the button tested there.
TEST_F(Assets, MinusSignSitsInTheMiddleOfItsButtons) {
    Image minus;
    loadImage(minus, "minus.bmp", PixelFormat::Rgb565);
    const struct {
        int signX, signY, buttonX, buttonY, buttonW, buttonH;
    } places[] = {{150, 135, 150, 129, 11, 15}, {244, 195, 244, 189, 11, 15}};
    for (const auto& p : places) {
        const int signCentreX2 = 2 * p.signX + minus.height - 1, signCentreY2 = 2 * p.signY + minus.width - 1;
        const int buttonCentreX2 = 2 * p.buttonX + p.buttonW, buttonCentreY2 = 2 * p.buttonY + p.buttonH;
        EXPECT_LE(std::abs(signCentreX2 - buttonCentreX2), 2);
        EXPECT_LE(std::abs(signCentreY2 - buttonCentreY2), 2);
    }
}

// The in-game menu's items are hit areas at fixed frame columns; the strip must reach the last one and
// the tab must be the size of its toggle area.
TEST_F(Assets, InGameMenuCoversItsHitAreas) {
    Image closed, open;
    loadImage(closed, "popup_menu_closed.bmp", PixelFormat::Rgb565);
    loadImage(open, "popup_menu.bmp", PixelFormat::Rgb565);
    EXPECT_EQ(closed.width, 13);
    EXPECT_EQ(closed.height, 41);
    EXPECT_EQ(open.width, 99);  // quit area x 80..98
    EXPECT_EQ(open.height, closed.height);
}

struct AlphaCase {
    const char* name;
    int landscapeWidth, landscapeHeight;
};

TEST_F(Assets, AlphaPicturesHaveTheirPlacesSizes) {
    const AlphaCase cases[] = {{"velmorant.bmpa", 194, 24}, {"play.bmpa", 66, 20},   {"options.bmpa", 103, 17},
                               {"exit.bmpa", 60, 18},       {"slider_ball.bmpa", 16, 16}, {"progress_bar.bmpa", 100, 100}};
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(loadAlphaImage(image, c.name, PixelFormat::Rgb565));
        ASSERT_NE(image.alpha, nullptr);
        EXPECT_EQ(image.width, c.landscapeHeight);
        EXPECT_EQ(image.height, c.landscapeWidth);
        int opaque = 0, clear = 0;
        for (int i = 0; i < image.width * image.height; ++i) {
            opaque += image.alpha[i] == 255;
            clear += image.alpha[i] == 0;
        }
        EXPECT_GT(opaque, 0);
        EXPECT_GT(clear, 0);
    }
    // The title at (63, 2) stays on the screen and above the separator line at Y 28.
    Image title;
    loadAlphaImage(title, "velmorant.bmpa", PixelFormat::Rgb565);
    EXPECT_LE(63 + title.height, 320);
    EXPECT_LE(2 + title.width, 28);
}

// The bar shows nothing at full strength before the first step, something at 200, more at every step of
// 10, and all of itself at 80.
TEST_F(Assets, ProgressBarFillsThroughEveryThreshold) {
    Image bar;
    ASSERT_TRUE(loadAlphaImage(bar, "progress_bar.bmpa", PixelFormat::Rgb565));
    ASSERT_EQ(bar.width, bar.height);  // only a square is centred by the bar's placement
    const int n = bar.width * bar.height;
    auto shownAbove = [&](int threshold) {
        int count = 0;
        for (int i = 0; i < n; ++i) count += bar.alpha[i] > threshold;
        return count;
    };
    EXPECT_EQ(shownAbove(255), 0);
    int previous = 0;
    for (int threshold = 200; threshold >= 80; threshold -= 10) {
        SCOPED_TRACE(threshold);
        const int shown = shownAbove(threshold);
        EXPECT_GT(shown, previous);
        previous = shown;
    }
    EXPECT_EQ(shownAbove(80), shownAbove(0));
}

// The slider's geometry comes from the two pictures: the ball must fit the panel's height and travel
// between the arrows a pixel a percent, so that every stored volume shows and gives itself back.
TEST_F(Assets, SliderBallTravelsBetweenTheArrows) {
    Image panel, ball;
    loadImage(panel, "slider_panel.bmp", PixelFormat::Rgb565);
    loadAlphaImage(ball, "slider_ball.bmpa", PixelFormat::Rgb565);
    const int length = panel.height, radius = panel.width / 2, ballWidth = ball.height;
    EXPECT_EQ(length - 4 * radius - ballWidth, 100);
    EXPECT_LE(ball.width, panel.width);
}

// Number of 4-connected regions of the non-zero bytes of a mask.
int regionCount(const uint8_t* mask, int w, int h) {
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    int count = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start] || seen[start]) continue;
        ++count;
        std::vector<int> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int j = n[1] * w + n[0];
                if (mask[j] && !seen[j]) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
    }
    return count;
}

TEST_F(Assets, FigureCatalogueCoversEachRectangleOnce) {
    FigureMasks masks;
    masks.load();
    int shortFigures = 0, partTotal = 0;
    for (int f = 0; f < kFigureCount; ++f) {
        const FigureMask& figure = masks.figures[f];
        SCOPED_TRACE(kFigureFiles[f].outline);
        const ShapeMask& outline = figure.outline;
        ASSERT_NE(outline.mask, nullptr);
        EXPECT_LT(outline.width, 190);
        shortFigures += outline.height < 87;
        partTotal += figure.partCount;
        const int w = outline.width, h = outline.height;
        std::vector<int> claims(static_cast<size_t>(w) * h, 0);
        for (int i = 0; i < w * h; ++i) claims[i] += outline.mask[i] != 0;
        // Every piece is one piece: a mask in several islands would give the player loose crumbs.
        EXPECT_EQ(regionCount(outline.mask.get(), w, h), 1);
        for (int p = 0; p < figure.partCount; ++p) {
            SCOPED_TRACE(kFigureFiles[f].parts[p]);
            ASSERT_LT(figure.partIndex[p], kFigurePartCount);
            const ShapeMask& part = masks.parts[figure.partIndex[p]];
            ASSERT_NE(part.mask, nullptr);
            ASSERT_EQ(part.width, w);
            ASSERT_EQ(part.height, h);
            int inside = 0;
            for (int i = 0; i < w * h; ++i) {
                claims[i] += part.mask[i] != 0;
                inside += part.mask[i] != 0;
            }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(regionCount(part.mask.get(), w, h), 1);
        }
        int unclaimed = 0, twice = 0;
        for (int c : claims) {
            unclaimed += c == 0;
            twice += c > 1;
        }
        EXPECT_EQ(unclaimed, 0);
        EXPECT_EQ(twice, 0);
        // A figure stretched to the picture's edge repeats its last row and column: only the frame
        // piece may own them, or a part would grow over the frame.
        for (int x = 0; x < w; ++x) {
            EXPECT_NE(outline.mask[(h - 1) * w + x], 0) << "last row, column " << x;
            EXPECT_NE(outline.mask[x], 0) << "first row, column " << x;
        }
        for (int y = 0; y < h; ++y) {
            EXPECT_NE(outline.mask[y * w + w - 1], 0) << "last column, row " << y;
            EXPECT_NE(outline.mask[y * w], 0) << "first column, row " << y;
        }
    }
    EXPECT_EQ(partTotal, kFigurePartCount);
    // Pictures can be as short as 87 rows once upright; a shelf needs a figure shorter than the picture.
    EXPECT_GE(shortFigures, 3);
}

TEST_F(Assets, FontStripHoldsEveryGlyph) {
    const std::vector<uint8_t> file = readWhole("base_font_mask.bmp");
    ASSERT_GE(file.size(), 4u);
    const uint32_t width = loadLE16(&file[0]), height = loadLE16(&file[2]);
    EXPECT_GE(width, kFontStripMinWidth);
    EXPECT_GT(height, 0u);
    EXPECT_LE(height, 18u);  // the help screen's lines are 19 apart
    EXPECT_EQ(file.size(), 4 + width * height);

    BitmapFont font;
    ASSERT_TRUE(font.load("base_font_mask.bmp"));
    EXPECT_EQ(font.height, height);
    for (uint32_t g = 0; g < kGlyphCount; ++g) {
        SCOPED_TRACE(std::string(1, kFontAlphabet[g]));
        const Glyph& glyph = font.glyphs[g];
        ASSERT_NE(glyph.coverage, nullptr);
        int ink = 0;
        for (int i = 0; i < glyph.width * font.height; ++i) ink += glyph.coverage[i] != 0;
        if (kFontAlphabet[g] == ' ')
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0);
    }
    EXPECT_EQ(font.measure("Have a nice play!"), 137);
}

// The widest run of blank landscape columns between the first and the last inked column of `text` as
// the game draws it; a column is inked where some pixel has at least a quarter of the full coverage.
int widestInnerGap(Display& display, const BitmapFont& font, const char* text) {
    fillBackBuffer(display, 0);
    font.drawText(display, text, 10, 10, 0xFFFF);
    int first = -1, last = -1, run = 0, widest = 0;
    for (int X = 0; X < 320; ++X) {
        bool inked = false;
        for (int Y = 10; Y < 10 + font.height; ++Y) inked |= (display.backBuffer[(319 - X) * 240 + Y] & 0x1F) >= 8;
        if (!inked) {
            ++run;
            continue;
        }
        if (first >= 0) widest = std::max(widest, run);
        if (first < 0) first = X;
        last = X;
        run = 0;
    }
    return last < 0 ? -1 : widest;
}

// Each glyph is drawn to suit its cell, so a word never falls apart around a letter in a wide cell
// ("D ifficulty") nor runs two letters together after the narrowing behind "f" and "i".
TEST_F(Assets, FontWordsHoldTogether) {
    headless::reset({});
    Display display;
    ASSERT_TRUE(openDisplay(display));
    selectBlitTable(display, true);
    BitmapFont font;
    ASSERT_TRUE(font.load("base_font_mask.bmp"));
    const std::string lower = "abcdefghijklmnopqrstuvwxyz", upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char a : upper + lower)
        for (const char b : lower) {
            const char pair[] = {a, b, '\0'};
            SCOPED_TRACE(pair);
            const int gap = widestInnerGap(display, font, pair);
            EXPECT_GE(gap, 1);
            EXPECT_LE(gap, 3);
        }
    const char* words[] = {"Difficulty", "Rotation", "Shape", "style", "Options", "Sound", "Flip", "Screen",
                           "Rotate", "Key", "Press", "Click", "redefine", "Central", "D-Pad", "Left", "Right",
                           "Help", "Back", "If", "It", "In", "(it", "104x74).", "you'll", "play!"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        EXPECT_LE(widestInnerGap(display, font, word), 3);
    }
}

struct SoundCase {
    const char* name;
    double shortest, longest;  // seconds
};

TEST_F(Assets, SoundsAreCanonicalWaves) {
    const SoundCase cases[] = {{"click.wav", 0.005, 0.1}, {"slide.wav", 0.2, 0.45}, {"glue.wav", 0.05, 0.3},
                               {"complete.wav", 1.0, 2.0}};
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoundEffect sound;
        ASSERT_TRUE(sound.load(c.name));
        EXPECT_EQ(sound.format.formatTag, 1);
        EXPECT_EQ(sound.format.channels, 1);
        EXPECT_EQ(sound.format.samplesPerSecond, 22050u);
        EXPECT_EQ(sound.format.averageBytesPerSecond, 44100u);
        EXPECT_EQ(sound.format.blockAlign, 2);
        EXPECT_EQ(sound.format.bitsPerSample, 16);
        const double seconds = sound.length / 44100.0;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        // The header is the canonical 44 bytes: the data chunk starts right behind it and its stored
        // length is what follows.
        const std::vector<uint8_t> file = readWhole(c.name);
        ASSERT_GE(file.size(), 44u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
        EXPECT_EQ(loadLE32(&file[40]), file.size() - 44);
        EXPECT_EQ(loadLE32(&file[4]), file.size() - 8);
    }
}

TEST_F(Assets, PresetPicturesPassTheCatalogueRule) {
    const char* presets[] = {"cats.bmp",           "house1.bmp",   "classic_car.bmp", "field.bmp",
                             "christmas_toys.bmp", "squirrel.bmp", "tower.bmp",       "waterfall1.bmp"};
    for (const char* name : presets) {
        SCOPED_TRACE(name);
        const std::string path = kAssetFolder + "/" + name;
        EXPECT_TRUE(checkPictureSize(path));
        const std::vector<uint8_t> file = readWhole(name);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(loadLE16(&file[28]), 24);  // ordinary 24-bit picture
        EXPECT_EQ(loadLE32(&file[18]), 320u);
        EXPECT_EQ(loadLE32(&file[22]), 240u);  // positive: bottom-up
        Image picture;
        ASSERT_TRUE(readBmpPicture(picture, name, false, PictureUse::Puzzle, PixelFormat::Rgb565));
        EXPECT_EQ(picture.width, 240);
        EXPECT_EQ(picture.height, 320);
    }
}

}  // namespace
