// The main menu's kept choices: the file read from the data folder, written again byte for byte, and put
// back into a menu whose catalogue holds the presets; what the menu then shows must make a file that reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screens/main_menu.h"
#include "screens/menu_choices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setAssetFolder(fuzzFolder());  // no preset files: the ring is built without decoding
    setDataFolder(fuzzFolder());
    writeFuzzFile(kMenuChoicesFile, data, size);
    MenuChoices kept;
    if (loadMenuChoices(kept)) {
        if (formatMenuChoices(kept) != std::vector<uint8_t>(data, data + size)) std::abort();
        MainMenu menu;
        for (uint32_t i = 0; i < kSlotCount; ++i) menu.slots[i].slotX = static_cast<int16_t>(3 + 106 * i);
        menu.selectedSlot = 1;
        buildCatalogue(menu.catalogue, menu.slots, PixelFormat::Rgb565);
        menu.restoreChoices(kept);
        const std::vector<uint8_t> again = formatMenuChoices(menu.choices());
        MenuChoices reread;
        if (!parseMenuChoices(again.data(), again.size(), reread)) std::abort();
    }
    headless::reset({});
    return 0;
}
