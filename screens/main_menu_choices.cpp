// The main menu's side of the kept choices: the catalogue ring read out as a list from the first preset
// on, and put back from such a list.
#include <set>

#include "platform/file_stream.h"
#include "screens/main_menu.h"

MenuChoices MainMenu::choices() const {
    MenuChoices kept;
    kept.style = style;
    kept.difficulty = difficulty;
    kept.rotation = rotation;
    kept.lastFolder = catalogue.lastFolder;
    if (catalogue.entries.empty()) return kept;
    const PictureEntry* first = catalogue.entries.front().get();
    const PictureEntry* e = first;
    uint8_t preset = 0;
    do {
        RememberedPicture picture;
        picture.isPersonal = e->isPersonal;
        if (e->isPersonal) {
            const std::string canonical = canonicalFilePath(e->path);
            picture.path = canonical.empty() ? e->path : canonical;
        } else {
            picture.preset = preset++;
        }
        if (e == slots[selectedSlot].entry) kept.selected = static_cast<uint32_t>(kept.pictures.size());
        kept.pictures.push_back(std::move(picture));
        e = e->next;
    } while (e != first);
    return kept;
}

void MainMenu::restoreChoices(const MenuChoices& kept) {
    if (catalogue.entries.size() != kPresetCount) return;
    style = kept.style;
    difficulty = kept.difficulty;
    rotation = kept.rotation;
    renewCountText();
    catalogue.lastFolder = kept.lastFolder;

    PictureEntry* presets[kPresetCount];
    for (uint32_t i = 0; i < kPresetCount; ++i) presets[i] = catalogue.entries[i].get();
    std::set<std::string> personal;  // canonical paths: a picture listed twice comes back once
    PictureEntry* last = presets[0];
    PictureEntry* selected = nullptr;
    bool selectNext = false;
    for (size_t i = 0; i < kept.pictures.size(); ++i) {
        const RememberedPicture& p = kept.pictures[i];
        PictureEntry* placed = nullptr;
        if (!p.isPersonal) placed = p.preset < kPresetCount ? presets[p.preset] : nullptr;
        else if (personal.insert(canonicalFilePath(p.path)).second)
            placed = insertRememberedPicture(catalogue, p.path, last, thumbnailFormat);
        if (placed != nullptr) {
            last = placed;
            if (selectNext) selected = placed;
            selectNext = false;
        }
        if (i == kept.selected) {
            selected = placed;
            selectNext = placed == nullptr;
        }
    }
    // A selected picture at the end of the list that was left out passes the selection round the ring.
    showInSlots(slots, selectedSlot, selected != nullptr ? selected : presets[0]);
}
