// The settings file: the rotate key named by both tables and drawn, the volume placed on the slider and
// saved again.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/bitmap_font.h"
#include "screens/options_screen.h"
#include "ui/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Display display;
    static BitmapFont font;
    static const bool opened = [] {
        headless::reset({});
        setAssetFolder(TAVORINEX_ASSET_DIR);
        font.load("base_font_mask.bmp");
        const bool ok = openDisplay(display);
        selectBlitTable(display, true);
        return ok;
    }();
    setDataFolder(fuzzFolder());
    writeFuzzFile("settings.dat", data, size);
    Settings settings;
    loadSettings(settings);
    OptionsScreen options;
    Image panel, ball;
    panel.setSize(20, 156);
    ball.setSize(16, 16);
    options.settings = &settings;
    options.slider.setUp(panel, ball);
    options.slider.placeBall(settings.volumePercent);
    options.askVolume(false);
    settings = options.request.settings;
    options.useKeyNames(handheldKeyName);
    if (opened) font.drawText(display, options.keyName.c_str(), 135, 150, 0xEF07);
    options.useKeyNames(desktopKeyName);
    if (opened) font.drawText(display, options.keyName.c_str(), 135, 150, 0xEF07);
    saveSettings(settings);
    headless::reset({});  // the message log would grow with every run
    return 0;
}
