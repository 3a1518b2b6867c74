/*
 * Runs the main menu: loads and places its pictures, draws a frame, turns taps into choices and
 * requests, and slides the strip of picture thumbnails. Each draw advances a running slide by one
 * step, and taps are ignored until the slide ends, so the slots only move inside draw. The plus
 * sign and the check box images are shared between positions and placed again before each draw or
 * hit test, so each hit test must place them first. What a tap asks of the app is left in request
 * for the caller to read.
 */
#include "screens/main_menu.h"

#include <charconv>
#include <utility>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "pieces/cut_pattern.h"
#include "platform/sound_effect.h"
#include "screens/bitmap_font.h"
#include "screens/menu_colours.h"
#include "screens/main_menu_layout.h"

// The pixels moved in each step of a slide. They sum to 106, so a whole slide moves every slot 106
// pixels, the same width as the 54 to 160 range that selectMiddleSlot looks in.
const uint8_t kSlideTable[kSlideSteps] = {2, 2, 4, 8, 14, 15, 16, 15, 14, 8, 4, 2, 2};

namespace {

using namespace menu_layout;
constexpr int32_t kMaxDifficulty = kDifficultyCount - 1;
constexpr const char* kRotationLabel = "Rotation";

const char* const kStyleFiles[4] = {"rect_style.bmp", "classic_style.bmp", "curl_style.bmp", "fancy_style.bmp"};
const char* const kFilledStyleFiles[4] = {"filled_rect_style.bmp", "filled_classic_style.bmp",
                                          "filled_curl_style.bmp", "filled_fancy_style.bmp"};

}  // namespace

// Stores pointers to the check boxes, the font and the sounds for later frames. The font is set
// before the Rotation word's tap area, which is made as wide as the label measures, so a tap on
// the label toggles rotation just as a tap on its box does.
void MainMenu::load(const Display& display, Image& checkBoxOff, Image& checkBoxOn, const BitmapFont& textFont,
                    const SoundEffect* soundEffects) {
    thumbnailFormat = display.format;
    checkOff = &checkBoxOff;
    checkOn = &checkBoxOn;
    font = &textFont;
    sounds = soundEffects;
    rotationWord = Button{static_cast<uint16_t>(kRotationText.X), static_cast<uint16_t>(kRotationText.Y),
                          static_cast<uint16_t>(font->measure(kRotationLabel)), kLabelHeight, 11};

    loadImage(separator, "gradient_line.bmp", display.format);
    loadAlphaImage(title, "velmorant.bmpa", display.format);
    loadAlphaImage(playWord, "play.bmpa", display.format);
    loadAlphaImage(optionsWord, "options.bmpa", display.format);
    loadAlphaImage(exitWord, "exit.bmpa", display.format);
    loadImage(pictureFrame, "image_border.bmp", display.format);
    loadImage(leftArrow, "left_arrow.bmp", display.format);
    loadImage(rightArrow, "right_arrow.bmp", display.format);
    loadImage(disabledPlus, "disabled_plus.bmp", display.format);
    loadImage(plus, "plus.bmp", display.format);
    loadImage(disabledMinus, "disabled_minus.bmp", display.format);
    loadImage(minus, "minus.bmp", display.format);
    loadImage(helpSign, "question.bmp", display.format);
    // A control whose picture is missing keeps its tap area.
    for (Image* sign : {&leftArrow, &rightArrow, &helpSign}) keepDesignedSize(*sign, 20, 20);
    for (Image* sign : {&plus, &disabledPlus}) keepDesignedSize(*sign, 13, 13);
    for (int i = 0; i < 4; ++i) {
        loadImage(styles[i], kStyleFiles[i], display.format);
        loadImage(filledStyles[i], kFilledStyleFiles[i], display.format);
        keepDesignedSize(styles[i], i == kShapeFancy ? 26 : 22, 22);
        keepDesignedSize(filledStyles[i], i == kShapeFancy ? 26 : 22, 22);
        placeAt(styles[i], kStyles[i].X, kStyles[i].Y);
        placeAt(filledStyles[i], kStyles[i].X, kStyles[i].Y);
    }
    placeAt(title, kTitle.X, kTitle.Y);
    placeAt(exitWord, kExitWord.X, kExitWord.Y);
    placeAt(optionsWord, kOptionsWord.X, kOptionsWord.Y);
    placeAt(playWord, kPlayWord.X, kPlayWord.Y);
    placeAt(leftArrow, kLeftArrow.X, kLeftArrow.Y);
    placeAt(rightArrow, kRightArrow.X, kRightArrow.Y);
    placeAt(helpSign, kHelpSign.X, kHelpSign.Y);

    for (uint32_t i = 0; i < kSlotCount; ++i) {
        slots[i].slotX = kSlotStartX[i];
        slots[i].slotY = kSlotY;
    }
    selectMiddleSlot();
    buildCatalogue(catalogue, slots, thumbnailFormat);
}

// Selects the first slot, in array order, whose X lies between 54 and 160. If no slot does,
// selectedSlot is left as it was.
void MainMenu::selectMiddleSlot() {
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        if (slots[i].slotX >= 54 && slots[i].slotX <= 160) {
            selectedSlot = static_cast<uint8_t>(i);
            return;
        }
    }
}

void MainMenu::renewCountText() {
    // The piece count is columns times rows of the chosen difficulty, so 8 columns and 6 rows
    // would give "48". to_chars is given one byte less than the buffer, so the terminator always
    // fits.
    const uint32_t count = static_cast<uint32_t>(kDifficultyTable[difficulty][0]) * kDifficultyTable[difficulty][1];
    // At most 256 pieces: three digits and the terminator.
    const std::to_chars_result written = std::to_chars(countText, countText + sizeof countText - 1, count);
    *written.ptr = '\0';
    countTextX = menu_layout::countTextX(difficulty);
}

void MainMenu::click() const {
    sounds[kSoundClick].play();
}

void MainMenu::startSlide(int8_t direction) {
    sliding = true;
    slideStep = 0;
    slideDirection = direction;
    sounds[kSoundSlide].play();
}

void MainMenu::slideOneStep() {
    // Step n moves every slot by kSlideTable[n] in the slide's direction; step 6, for example,
    // moves 16 pixels.
    const int32_t distance = kSlideTable[slideStep] * slideDirection;
    ++slideStep;
    for (ThumbnailSlot& s : slots) s.slotX = static_cast<int16_t>(s.slotX + distance);

    if (distance > 0) {
        // The slot that left on the right comes back on the left with the picture before the strip.
        for (uint32_t i = 0; i < kSlotCount; ++i) {
            // The slot that wrapped takes the prev of the entry held by the following slot in
            // array order.
            if (slots[i].slotX >= 320 || slots[i].slotX < -kSlotDistance) {
                slots[i].entry = slots[(i + 1) % kSlotCount].entry->prev;
                break;
            }
        }
        for (ThumbnailSlot& s : slots) {
            // Then the first slot found off the screen is put kSlotDistance to the left of the
            // leftmost slot still on it.
            if (s.slotX > 320 || s.slotX < 0) {
                int32_t m = 320;
                for (const ThumbnailSlot& o : slots)
                    if (o.slotX > 0 && o.slotX < 320 && o.slotX < m) m = o.slotX;
                s.slotX = static_cast<int16_t>(m - kSlotDistance);
                break;
            }
        }
    } else {
        // The slot that left on the left comes back on the right with the picture after the strip.
        for (uint32_t i = 0; i < kSlotCount; ++i) {
            // This mirrors the rightward case. The wrapped slot takes the next of the entry held
            // by slot (i + 3) % kSlotCount, then is put kSlotDistance to the right of the
            // rightmost slot still on screen.
            if (slots[i].slotX < -kSlotDistance) {
                slots[i].entry = slots[(i + 3) % kSlotCount].entry->next;
                break;
            }
        }
        for (ThumbnailSlot& s : slots) {
            if (s.slotX < -kSlotDistance) {
                int32_t m = 0;
                for (const ThumbnailSlot& o : slots)
                    if (o.slotX > 0 && o.slotX < 320 && o.slotX > m) m = o.slotX;
                s.slotX = static_cast<int16_t>(m + kSlotDistance);
                break;
            }
        }
    }
    // The selection is only chosen again after the last step, so it stays on the old slot for the
    // whole slide.
    if (slideStep == static_cast<int32_t>(kSlideSteps)) {
        sliding = false;
        selectMiddleSlot();
    }
}

void drawThumbnail(Image& entry, Display& display, int16_t X, int16_t Y) {
    entry.x = Y;
    entry.y = static_cast<int16_t>(frameTopOfBox(X, entry.thumbHeight));
    if (entry.thumbnail == nullptr) return;
    display.blits->blitOpaque(display, entry.x, entry.y, entry.thumbWidth, entry.thumbHeight, entry.thumbWidth,
                              0, 0, entry.thumbnail.get());
}

void MainMenu::draw(Display& display) {
    // A running slide advances here, once per drawn frame and before anything is drawn.
    if (sliding) slideOneStep();
    fillBackBuffer(display, kBackgroundColour);
    drawAlphaImage(title, display);
    drawAlphaImage(exitWord, display);
    drawAlphaImage(optionsWord, display);
    drawAlphaImage(playWord, display);
    for (const int16_t Y : kSeparatorY) {
        placeAt(separator, 0, Y);
        drawImage(separator, display);
    }
    font->drawText(display, "Shape style", kShapeStyleText.X, kShapeStyleText.Y, kTextColour);
    font->drawText(display, "Difficulty", kDifficultyText.X, kDifficultyText.Y, kTextColour);
    font->drawText(display, kRotationLabel, kRotationText.X, kRotationText.Y, kTextColour);

    for (uint32_t i = 0; i < kSlotCount; ++i) {
        PictureEntry* entry = slots[i].entry;
        // Empty slots, entries not yet loaded and entries without a thumbnail are skipped, but
        // their frames are still drawn below.
        if (entry == nullptr || !entry->loaded || entry->picture.thumbnail == nullptr) continue;
        const int16_t X = static_cast<int16_t>(slots[i].slotX + kThumbnailInset);
        const int16_t Y = static_cast<int16_t>(slots[i].slotY + kThumbnailInset);
        // The selected slot's thumbnail is drawn at full size; the others go through
        // drawThumbnailScaled with 64.
        if (i == selectedSlot) drawThumbnail(entry->picture, display, X, Y);
        else drawThumbnailScaled(entry->picture, display, X, Y, 64);
    }
    for (const ThumbnailSlot& s : slots) {
        placeAt(pictureFrame, s.slotX, s.slotY);
        drawImageKeyed(pictureFrame, display);
    }
    drawImageKeyed(leftArrow, display);
    drawImageKeyed(rightArrow, display);
    drawImageKeyed(helpSign, display);

    placeAt(plus, kAddPicture.X, kAddPicture.Y);
    drawImageKeyed(plus, display);
    // The difficulty plus and minus show as disabled for the fancy style and at the ends of the
    // difficulty range.
    Image& difficultyPlus = (style == kShapeFancy || difficulty == kMaxDifficulty) ? disabledPlus : plus;
    placeAt(difficultyPlus, kDifficultyPlus.X, kDifficultyPlus.Y);
    drawImageKeyed(difficultyPlus, display);
    Image& difficultyMinus = (style == kShapeFancy || difficulty == 0) ? disabledMinus : minus;
    placeAt(difficultyMinus, kDifficultyMinus.X, kDifficultyMinus.Y);
    drawImageKeyed(difficultyMinus, display);
    const PictureEntry* selected = slots[selectedSlot].entry;
    // The removing minus is enabled only for a picture the player added.
    Image& removeMinus = (selected != nullptr && selected->isPersonal) ? minus : disabledMinus;
    placeAt(removeMinus, kRemovePicture.X, kRemovePicture.Y);
    drawImageKeyed(removeMinus, display);

    Image& checkBox = rotation ? *checkOn : *checkOff;
    placeAt(checkBox, kRotationBox.X, kRotationBox.Y);
    drawImageKeyed(checkBox, display);
    for (int i = 0; i < 4; ++i) drawImageKeyed(i == style ? filledStyles[i] : styles[i], display);
    if (style != kShapeFancy) font->drawText(display, countText, countTextX, kCountTextY, kTextColour);
}

// Draws one frame with the standard blit table in place of the display's own, then puts the
// installed table back. Like any draw, this also advances a running slide.
void MainMenu::drawForIntro(Display& display) {
    beginFrame(display);
    const BlitTable* installed = display.blits;
    display.blits = &kStandardBlitTable;
    draw(display);
    display.blits = installed;
}

bool MainMenu::slotHit(uint32_t slot, int32_t tapX, int32_t tapY) const {
    // Coordinates are compared as unsigned, so a negative tap becomes a huge value that lies past
    // every slot. The tap area runs from the slot's corner to kSlotTapWidth and kSlotTapHeight
    // beyond it, both ends included.
    const uint32_t x = static_cast<uint32_t>(tapX), y = static_cast<uint32_t>(tapY);
    const uint32_t left = static_cast<uint16_t>(slots[slot].slotX);
    const uint32_t top = static_cast<uint16_t>(slots[slot].slotY);
    return left <= x && x <= left + kSlotTapWidth && top <= y && y <= top + kSlotTapHeight;
}

int32_t MainMenu::onTap(int32_t px, int32_t py) {
    // Taps during a slide do nothing.
    if (sliding) return kTapNothing;
    const int32_t tapX = landscapeX(px, py);
    const int32_t tapY = landscapeY(px, py);
    // The strip and the choices are tried before the buttons. When either one acts, the tap
    // reports kTapNothing and its effect is left in the menu's state or in request.
    if (tapPictureStrip(px, py, tapX, tapY) || tapChoices(px, py, tapX, tapY)) return kTapNothing;
    return tapButtons(tapX, tapY);
}

bool MainMenu::tapPictureStrip(int32_t px, int32_t py, int32_t tapX, int32_t tapY) {
    // A tap on the slot after the selected one works like the right arrow and slides the strip
    // with direction −1; slot (selectedSlot + 3) % kSlotCount likewise works like the left arrow.
    if (containsPoint(rightArrow, px, py) || slotHit((selectedSlot + 1) % kSlotCount, tapX, tapY)) {
        startSlide(-1);
        return true;
    }
    if (containsPoint(leftArrow, px, py) || slotHit((selectedSlot + 3) % kSlotCount, tapX, tapY)) {
        startSlide(1);
        return true;
    }
    if (containsPoint(helpSign, px, py)) {
        request = ScreenRequest::show(kScreenHelp);
        click();
        return true;
    }
    for (uint8_t i = 0; i < 4; ++i) {
        // A tap on the style already chosen is not taken here and falls through to the later
        // checks.
        if (i != style && containsPoint(styles[i], px, py)) {
            style = i;
            click();
            return true;
        }
    }
    // Draw may have left the shared plus image at the difficulty plus, so it is placed at the
    // adding plus again before the test.
    placeAt(plus, kAddPicture.X, kAddPicture.Y);
    if (containsPoint(plus, px, py)) {
        click();
        request.keepChoices = addPersonalPicture(catalogue, slots, selectedSlot, thumbnailFormat);
        return true;
    }
    const PictureEntry* selected = slots[selectedSlot].entry;
    if (selected != nullptr && selected->isPersonal && removeButton.hit(tapX, tapY) >= 0) {
        click();
        // Declining the confirmation keeps the picture but still takes the tap.
        if (!removalConfirmed(*selected)) return true;
        removePersonalPicture(catalogue, slots, selectedSlot);
        request.keepChoices = true;
        return true;
    }
    return false;
}

bool MainMenu::tapChoices(int32_t px, int32_t py, int32_t tapX, int32_t tapY) {
    // Placed here because draw only places the check box image that matches the rotation state,
    // which may be the other image.
    placeAt(*checkOff, kRotationBox.X, kRotationBox.Y);
    if (containsPoint(*checkOff, px, py) || rotationWord.hit(tapX, tapY) >= 0) {
        rotation = !rotation;
        click();
        return true;
    }
    // The plus is only tested below the top difficulty, and it is placed first because draw may
    // have left it elsewhere.
    if (difficulty < kMaxDifficulty) {
        placeAt(plus, kDifficultyPlus.X, kDifficultyPlus.Y);
        if (containsPoint(plus, px, py)) {
            click();
            ++difficulty;
            renewCountText();
            return true;
        }
    }
    if (difficulty > 0 && minusButton.hit(tapX, tapY) >= 0) {
        click();
        --difficulty;
        renewCountText();
        return true;
    }
    return false;
}

int32_t MainMenu::tapButtons(int32_t tapX, int32_t tapY) {
    const bool playHit = playButton.hit(tapX, tapY) >= 0;
    // Play or a tap on the selected thumbnail starts a game, but only Play reports kTapPlay.
    if (playHit || slotHit(selectedSlot, tapX, tapY)) {
        startNewGame();
        return playHit ? kTapPlay : kTapNothing;
    }
    if (optionsButton.hit(tapX, tapY) >= 0) {
        request = ScreenRequest::show(kScreenOptions);
        click();
        return optionsButton.id;
    }
    if (exitButton.hit(tapX, tapY) >= 0) {
        click();
        request = ScreenRequest::quit();
        return exitButton.id;
    }
    return kTapNothing;
}

// The middle slot is chosen again before its entry is read. Without an entry, the game screen is
// requested with no settings. Otherwise the style becomes a mask with its one bit set (style 2
// gives 4), and personal pictures are marked as full paths.
void MainMenu::startNewGame() {
    click();
    selectMiddleSlot();
    const PictureEntry* entry = slots[selectedSlot].entry;
    if (entry == nullptr) {
        request = ScreenRequest::show(kScreenGame);
        return;
    }
    NewGameSettings settings;
    settings.picture = entry->path;
    settings.isFullPath = entry->isPersonal;
    settings.styleMask = static_cast<uint8_t>(1u << style);
    settings.rotation = rotation;
    settings.columns = kDifficultyTable[difficulty][0];
    settings.rows = kDifficultyTable[difficulty][1];
    request = ScreenRequest::startGame(std::move(settings));
    request.keepChoices = true;
}

void MainMenu::addDroppedPicture(const std::string& path) {
    // A dropped file is ignored while the strip slides. The result of adding it goes to
    // keepChoices.
    if (sliding) return;
    request.keepChoices = addPictureFile(catalogue, path, slots, selectedSlot, thumbnailFormat);
}
