/*
 * Runs the options screen. VolumeSlider turns stylus events and held arrows into ball positions
 * and percentages, and OptionsScreen routes input to the slider, the redefine line, the flip box
 * and Back, then draws them. Every change goes into the request through changedSettings, which
 * copies the app's settings on the first change, so the const Settings the app lends are never
 * written here. A held arrow only marks itself in onStylus, and draw then steps the ball once per
 * frame. load must run before onInput or draw, because both read the settings, font and check box
 * pointers it sets.
 */
#include "screens/options_screen.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "platform/os.h"
#include "platform/sound_effect.h"
#include "screens/bitmap_font.h"
#include "screens/menu_colours.h"

namespace {

// The flip box's landscape corner, placed here for both the hit test and the drawing.
constexpr int32_t kCheckBoxX = 200;
constexpr int32_t kCheckBoxY = 75;
constexpr int32_t kArrowStep = 2;

}  // namespace

// --- VolumeSlider ------------------------------------------------------------------------------------

void VolumeSlider::setUp(Image& panelImage, Image& ballImage) {
    panel = &panelImage;
    ball = &ballImage;
    length = panel->height;
    // The panel image's height is its landscape width, and each end's arrow is a circle of radius
    // half the panel's other side.
    radius = static_cast<uint16_t>(panel->width / 2);
    // Each arrow's centre sits one radius in from its end of the panel and halfway down it. The
    // ball is centred on that same middle line.
    leftArrowX = start + radius;
    leftArrowY = top + radius;
    rightArrowX = start + length - radius;
    rightArrowY = top + radius;
    ballY = static_cast<uint16_t>(top + radius - ballWidth() / 2);
    placeAt(*panel, start, top);
}

uint32_t VolumeSlider::percent() const {
    // The offset from leftEnd is rounded half up. With leftEnd 148 and travel 140, a ballX of 218
    // gives (7000 + 70) / 140 = 50.
    const int32_t p = ((ballX - leftEnd()) * 100 + travel() / 2) / travel();
    return static_cast<uint32_t>(p);
}

void VolumeSlider::placeBall(uint32_t percentValue) {
    // This is the inverse of percent. With leftEnd 148 and travel 140, 50 % gives 148 + 7050 / 100
    // = 218, which percent reads back as 50.
    ballX = static_cast<uint16_t>(leftEnd() + (static_cast<int32_t>(percentValue) * travel() + 50) / 100);
    placeAt(*ball, ballX, ballY);
}

void VolumeSlider::moveBall(int32_t d) {
    // Counted without wrapping, so that a drag far past the left arrow ends at 0 %, not at 100 %.
    const int32_t x = std::clamp(ballX + d, leftEnd(), leftEnd() + travel());
    ballX = static_cast<uint16_t>(x);
    placeAt(*ball, ballX, ballY);
}

// Between the two arrows, on the panel's height.
bool VolumeSlider::onTrack(int32_t tapX, int32_t tapY) const {
    return tapX > start + 2 * radius && tapX < start + length - 2 * radius && tapY >= top && tapY < top + 2 * radius;
}

bool VolumeSlider::onStylus(uint32_t code, int32_t px, int32_t py) {
    if (!hasLength()) return false;
    const int32_t tapX = landscapeX(px, py);
    const int32_t tapY = landscapeY(px, py);
    switch (code) {
        case os::kMsgStylusDown:
            // pressed is set by any stylus-down, even one that misses everything, and a move later
            // acts only while dragging.
            pressed = true;
            arrowStepped = false;
            if (std::abs(tapX - leftArrowX) <= radius && std::abs(tapY - leftArrowY) <= radius) {
                // Pressing an arrow moves nothing yet, so it reports false. The ball moves in draw
                // while the arrow is held, or on release.
                leftHeld = true;
            } else if (std::abs(tapX - rightArrowX) <= radius && std::abs(tapY - rightArrowY) <= radius) {
                rightHeld = true;
            } else if (containsPoint(*ball, px, py)) {
                dragging = true;
                lastTapX = static_cast<int16_t>(tapX);
            } else if (onTrack(tapX, tapY)) {
                // The ball's centre comes to the tap, and the stylus drags it on from there.
                moveBall(tapX - ballWidth() / 2 - ballX);
                dragging = true;
                lastTapX = static_cast<int16_t>(tapX);
                return true;
            }
            return false;
        case os::kMsgStylusMove:
            if (!pressed || !dragging) return false;
            moveBall(tapX - lastTapX);
            lastTapX = static_cast<int16_t>(tapX);
            return true;
        case os::kMsgStylusUp: {
            // An arrow let go before any frame moved the ball (a quick tap) still moves it one step.
            const int32_t step = arrowStepped ? 0 : leftHeld ? -kArrowStep : rightHeld ? kArrowStep : 0;
            // All four flags are cleared on every release, so the next press starts from nothing
            // held or dragged.
            pressed = dragging = leftHeld = rightHeld = false;
            if (step == 0) return false;
            moveBall(step);
            return true;
        }
        default:
            return false;
    }
}

void VolumeSlider::draw(Display& display) {
    if (!hasLength()) return;
    drawImageKeyed(*panel, display);
    drawAlphaImage(*ball, display);
}

// --- OptionsScreen -----------------------------------------------------------------------------------

void OptionsScreen::load(const Display& display, const Settings& appSettings, Image& checkBoxOff,
                         Image& checkBoxOn, const BitmapFont& textFont, const SoundEffect* soundEffects) {
    settings = &appSettings;
    keyName = keyNames(settings->rotateKey);
    checkOff = &checkBoxOff;
    checkOn = &checkBoxOn;
    font = &textFont;
    sounds = soundEffects;
    loadAlphaImage(sliderBall, "slider_ball.bmpa", display.format);
    loadImage(sliderPanel, "slider_panel.bmp", display.format);
    slider.setUp(sliderPanel, sliderBall);
    if (slider.hasLength()) slider.placeBall(settings->volumePercent);
    askVolume(false);
}

uint32_t OptionsScreen::currentPercent() const {
    return slider.hasLength() ? slider.percent() : settings->volumePercent;
}

Settings& OptionsScreen::changedSettings() {
    if (!request.settingsChanged) {
        request.settings = *settings;
        request.settingsChanged = true;
    }
    return request.settings;
}

void OptionsScreen::askVolume(bool sample) {
    // changedSettings copies the app's settings on its first use, so this volume joins any other
    // change already asked in the same request.
    changedSettings().volumePercent = currentPercent();
    if (sample) request.volumeSample = true;
}

void OptionsScreen::useKeyNames(KeyNaming naming) {
    keyNames = naming;
    keyName = keyNames(settings != nullptr ? settings->rotateKey : kDefaultRotateKey);
}

void OptionsScreen::playClick() const {
    if (sounds != nullptr) sounds[kSoundClick].play();
}

int32_t OptionsScreen::onInput(uint32_t code, uint32_t first, uint32_t second) {
    const int32_t px = static_cast<int32_t>(first);
    const int32_t py = static_cast<int32_t>(second);
    if (code == os::kMsgKeyDown) {
        // Keys matter only after the redefine line was tapped. Otherwise they are ignored.
        if (!waitingForKey) return kOptionsNothing;
        // Escape, Tab and Space keep their own meanings in a game (the menu, the next piece, picking
        // up): Escape gives up the new key, the other two are not taken.
        if (first == os::kKeyEscape) waitingForKey = false;
        if (first == os::kKeyEscape || first == os::kKeyTab || first == os::kKeySpace) return kOptionsNothing;
        changedSettings().rotateKey = first;
        waitingForKey = false;
        keyName = keyNames(first);
        return kOptionsNothing;
    }
    // Every stylus code reaches the slider first, so drags and releases work anywhere. Only a
    // stylus-down goes on to the buttons.
    if (slider.onStylus(code, px, py)) askVolume(true);
    if (code != os::kMsgStylusDown) return kOptionsNothing;

    const int32_t tapX = landscapeX(px, py);
    const int32_t tapY = landscapeY(px, py);
    // The redefine line is tested before the flip box and Back, and only when key choice is
    // offered.
    if (keyChoice && redefineButton.hit(tapX, tapY) >= 0) {
        waitingForKey = true;
        return kOptionsRedefine;
    }
    // Both check box pictures are assumed to share a size, so the off box, placed where draw puts
    // whichever is shown, serves as the hit area.
    placeAt(*checkOff, kCheckBoxX, kCheckBoxY);
    if (containsPoint(*checkOff, px, py)) {
        changedSettings().flipped = !settings->flipped;
        playClick();
        return kOptionsNothing;
    }
    if (backButton.hit(tapX, tapY) >= 0) {
        request = ScreenRequest::show(kScreenMainMenu);
        playClick();
        // Returns kOptionsBack, the id the back button was built with.
        return backButton.id;
    }
    return kOptionsNothing;
}

void OptionsScreen::draw(Display& display) {
    // arrowStepped stops the release in onStylus from adding a further step after a hold that has
    // already moved the ball.
    if (slider.rightHeld || slider.leftHeld) {
        slider.arrowStepped = true;
        slider.moveBall(slider.rightHeld ? kArrowStep : -kArrowStep);
        askVolume(true);
    }
    ++blinkCounter;
    // The blinking colour swaps every kBlinkPeriod frames.
    if (blinkCounter % kBlinkPeriod == 0) blinkIndex ^= 1;

    fillBackBuffer(display, kBackgroundColour);
    slider.draw(display);
    Image& checkBox = settings->flipped ? *checkOn : *checkOff;
    placeAt(checkBox, kCheckBoxX, kCheckBoxY);
    drawImageKeyed(checkBox, display);

    font->drawText(display, "Options", 132, 10, kTextColour);
    font->drawText(display, "Sound", 38, 40, kTextColour);
    font->drawText(display, "Flip Screen", 36, 75, kTextColour);
    font->drawText(display, "Back", 140, 215, kTextColour);
    // Without key choice, the rotate key lines are neither drawn nor tappable.
    if (!keyChoice) return;
    font->drawText(display, "Rotate Key", 35, 150, kTextColour);
    const uint16_t blinking = blinkColours[blinkIndex];
    // While a key is awaited the prompt blinks; otherwise the redefine line blinks to invite a
    // tap.
    if (waitingForKey) {
        font->drawText(display, "Press a new key", 135, 150, blinking);
        font->drawText(display, "Click here to redefine the key", 35, 170, kTextColour);
    } else {
        font->drawText(display, keyName.c_str(), 135, 150, kTextColour);
        font->drawText(display, "Click here to redefine the key", 35, 170, blinking);
    }
}
