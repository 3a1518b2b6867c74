/*
 * Keeps the puzzle pictures in a circular doubly linked ring whose order lives in each entry's
 * next and prev links, while PictureCatalogue::entries owns the entries in any order. The four
 * thumbnail slots hold raw pointers into that ring, so every insertion or removal relinks the
 * neighbours and then repoints the affected slots. A player's file is checked by name for
 * duplicates, then by header, then after decoding, before it is linked in front of the selected
 * entry. Remembered pictures go in silently after a given entry.
 */
#include "screens/picture_catalogue.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/os.h"
#include "screens/picture_acceptance.h"

const char* const kPresetPictures[kPresetCount] = {
    "cats.bmp", "house1.bmp", "classic_car.bmp", "field.bmp",
    "christmas_toys.bmp", "squirrel.bmp", "tower.bmp", "waterfall1.bmp",
};

const char* const kNoFileDialogMessage =
    "No file dialog is available. Install zenity or kdialog, or drop a picture onto the window.";

namespace {

// The folder of a canonical path, without its last separator (but "/" for the root).
std::string folderOf(const std::string& canonicalPath) {
    // "/home/p/cat.png" gives "/home/p", "/cat.png" gives "/", and a path with no slash gives an
    // empty folder.
    const size_t slash = canonicalPath.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : canonicalPath.substr(0, slash);
}

}  // namespace

void PictureEntry::load(const std::string& picturePath, bool personal, PixelFormat format) {
    // Only the first call decodes; later calls keep the first result even with another path or
    // format.
    if (loaded) return;
    loaded = true;
    isPersonal = personal;
    path = picturePath;
    // A preset that cannot be read is named on stderr; a player's picture is refused when it is added.
    if (!decodePicture(picture, path, isPersonal, PictureUse::Catalogue, format) && !isPersonal) reportAssetProblem(path);
}

PictureEntry* buildCatalogue(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount],
                             PixelFormat format) {
    std::vector<std::unique_ptr<PictureEntry>>& entries = catalogue.entries;
    entries.clear();
    for (uint32_t i = 0; i < kPresetCount; ++i) {
        entries.push_back(std::make_unique<PictureEntry>());
        entries.back()->load(kPresetPictures[i], false, format);
    }
    // Eight presets close into a circle: entry 0's prev is (0 + 7) % 8 = 7 and entry 7's next is
    // 0.
    for (uint32_t i = 0; i < kPresetCount; ++i) {
        entries[i]->next = entries[(i + 1) % kPresetCount].get();
        entries[i]->prev = entries[(i + kPresetCount - 1) % kPresetCount].get();
    }
    // The slots take presets 0 to 3, which needs kSlotCount to be at most kPresetCount.
    for (uint32_t i = 0; i < kSlotCount; ++i) slots[i].entry = entries[i].get();
    return entries[0].get();
}

bool addPersonalPicture(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot,
                        PixelFormat format) {
    std::string path;
    const os::FileChoice choice = os::chooseImageFile(path, catalogue.lastFolder);
    // An unavailable dialog shows its message and still ends in false below, as a cancelled one
    // does.
    if (choice == os::FileChoice::Unavailable)
        os::showMessageBox(kNoFileDialogMessage, "Open Image File", os::MessageBoxKind::Ok);
    if (choice != os::FileChoice::Chosen) return false;
    return addPictureFile(catalogue, path, slots, selectedSlot, format);
}

bool addPictureFile(PictureCatalogue& catalogue, const std::string& path, ThumbnailSlot (&slots)[kSlotCount],
                    uint8_t selectedSlot, PixelFormat format) {
    const std::string canonical = canonicalFilePath(path);
    // A duplicate is found before any size check, so picking a held file again never shows a
    // refusal.
    if (PictureEntry* same = findSamePicture(catalogue, canonical)) {
        catalogue.lastFolder = folderOf(canonical);
        showInSlots(slots, selectedSlot, same);
        return true;
    }
    // The header check comes first so that a file over the decoder's pixel limit is refused
    // without being decoded.
    if (!fileAccepted(path)) {
        os::pictureDropped(path);
        return false;
    }
    auto added = std::make_unique<PictureEntry>();
    added->load(path, true, format);
    if (!decodedPictureAccepted(path, added->picture)) {
        os::pictureDropped(path);
        return false;
    }
    PictureEntry* entry = added.get();
    catalogue.entries.push_back(std::move(added));
    // An empty canonical path leaves lastFolder as it was rather than clearing it.
    if (!canonical.empty()) catalogue.lastFolder = folderOf(canonical);
    PictureEntry* selected = slots[selectedSlot].entry;
    // Links the new entry just before the selected one: a ring A, S, B becomes A, E, S, B. The
    // selected slot must hold an entry.
    entry->next = selected;
    entry->prev = selected->prev;
    selected->prev->next = entry;
    selected->prev = entry;
    slots[selectedSlot].entry = entry;
    // The slot after the selected one now shows the former selection, so the strip reads E then S.
    slots[(selectedSlot + 1) % kSlotCount].entry = selected;
    return true;
}

bool removalConfirmed(const PictureEntry& entry) {
    const std::string text =
        "Remove \"" + os::playerFileName(entry.path) + "\" from your pictures? The file itself is not deleted.";
    return os::showMessageBox(text.c_str(), "Remove picture", os::MessageBoxKind::YesNo) ==
           os::MessageBoxAnswer::Yes;
}

void removePersonalPicture(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot) {
    PictureEntry* removed = slots[selectedSlot].entry;
    // Presets and empty slots are left alone.
    if (removed == nullptr || !removed->isPersonal) return;
    removed->prev->next = removed->next;
    removed->next->prev = removed->prev;
    slots[selectedSlot].entry = removed->next;
    slots[(selectedSlot + 1) % kSlotCount].entry = removed->next->next;
    // Called before the erase below, which destroys the entry and its path.
    os::pictureDropped(removed->path);
    std::vector<std::unique_ptr<PictureEntry>>& entries = catalogue.entries;
    entries.erase(std::find_if(entries.begin(), entries.end(),
                               [removed](const std::unique_ptr<PictureEntry>& e) { return e.get() == removed; }));
}

void showInSlots(ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot, PictureEntry* entry) {
    // The slot two places away is off the screen; its side relative to the selected slot decides
    // whether it waits with the picture two ahead or two behind.
    ThumbnailSlot& waiting = slots[(selectedSlot + 2) % kSlotCount];
    slots[(selectedSlot + 3) % kSlotCount].entry = entry->prev;
    slots[selectedSlot].entry = entry;
    slots[(selectedSlot + 1) % kSlotCount].entry = entry->next;
    waiting.entry = waiting.slotX > slots[selectedSlot].slotX ? entry->next->next : entry->prev->prev;
}

PictureEntry* findSamePicture(const PictureCatalogue& catalogue, const std::string& canonicalPath) {
    // An empty path, as for a file that is gone, never matches an entry.
    if (canonicalPath.empty()) return nullptr;
    for (const std::unique_ptr<PictureEntry>& e : catalogue.entries) {
        // Presets are stored by bare name and compared through their asset location.
        const std::string file = e->isPersonal ? e->path : assetPath(e->path);
        if (canonicalFilePath(file) == canonicalPath) return e.get();
    }
    return nullptr;
}

PictureEntry* insertRememberedPicture(PictureCatalogue& catalogue, const std::string& path, PictureEntry* after,
                                      PixelFormat format) {
    if (canonicalFilePath(path).empty()) return nullptr;
    auto added = std::make_unique<PictureEntry>();
    added->load(path, true, format);
    // A missing thumbnail means decoding failed; the entry is dropped with the unique_ptr.
    if (added->picture.thumbnail == nullptr || !isCuttable(added->picture)) return nullptr;
    PictureEntry* entry = added.get();
    catalogue.entries.push_back(std::move(added));
    // Links after `after`: a ring X, Y becomes X, E, Y.
    entry->prev = after;
    entry->next = after->next;
    after->next->prev = entry;
    after->next = entry;
    return entry;
}
