// The menus' readers of outside data: the font strip (loaded, then drawn) and the size check of a
// personal picture's BMP headers. The settings file has a target of its own.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/bitmap_font.h"
#include "screens/picture_acceptance.h"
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

    headless::reset({});  // the message log would grow with every run
    return 0;
}
