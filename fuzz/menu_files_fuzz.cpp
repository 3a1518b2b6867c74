// The menus' readers of outside data: the font strip (loaded, then drawn), the size check of a
// personal picture's BMP headers, and the settings file with the slider placed for its volume.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/bitmap_font.h"
#include "screens/options_screen.h"
#include "screens/picture_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Display display;
    static const bool opened = [] {
        headless::reset({});
        const bool ok = openDisplay(display);
        selectBlitTable(display, true);
        return ok;
    }();
    setAssetFolder(fuzzFolder());
    const std::string path = writeFuzzFile("font", data, size);
    BitmapFont font;
    font.load("font");
    if (opened) font.drawText(display, "Shape style 0123456789 ff fi", 130, 158, 0xEF07);
    checkPictureSize(path);

    writeFuzzFile("settings.dat", data, size);
    OptionsScreen options;
    Image panel, ball;
    panel.setSize(20, 160);
    ball.setSize(16, 16);
    options.slider.setUp(panel, ball);
    options.slider.placeBall(options.volumePercent);
    options.applyVolume(false);
    if (opened) font.drawText(display, options.keyName.c_str(), 135, 150, 0xEF07);
    headless::reset({});  // the message log would grow with every run
    return 0;
}
