#include "screens/picture_catalogue.h"

#include <algorithm>
#include <utility>

#include "gfx/picture_decoding.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"
#include "platform/os.h"

const char* const kPresetPictures[kPresetCount] = {
    "cats.bmp", "house1.bmp", "classic_car.bmp", "field.bmp",
    "christmas_toys.bmp", "squirrel.bmp", "tower.bmp", "waterfall1.bmp",
};

const char* const kPictureSizeMessage =
    "Puzzle file should be no more than 320x240 and no less\t\t\t\tthan 100x74";
const char* const kNoFileDialogMessage =
    "No file dialog is available. Install zenity or kdialog, or drop a picture onto the window.";

std::string unreadablePictureMessage(const std::string& path) {
    return "The file \"" + path + "\" is not a picture the game can read. Choose a BMP, JPEG or PNG picture.";
}

namespace {

// Below this many pixels on a side a puzzle cell of the finest grid would be too small to cut.
constexpr uint32_t kSmallestSide = 74;

// The folder of a canonical path, without its last separator (but "/" for the root).
std::string folderOf(const std::string& canonicalPath) {
    const size_t slash = canonicalPath.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : canonicalPath.substr(0, slash);
}

// A decoded picture from which the finest grid can be cut.
bool cuttable(const Image& picture) {
    return picture.width >= kSmallestSide && picture.height >= kSmallestSide;
}

void refusePictureSize() { os::showMessageBox(kPictureSizeMessage, "Error", os::MessageBoxKind::Ok); }

// A JPEG or PNG file's size from its header decides before any pixel is decoded: the puzzle cuts the
// picture at its reduced scale, so that size must leave room for the finest grid. False also for a
// picture over the decoder's pixel limit. A header that cannot be read leaves the decision to decoding.
bool librarySizeAccepted(const std::string& path) {
    uint32_t width = 0, height = 0;
    if (!readPictureSize(path, width, height) || width == 0 || height == 0) return true;
    if (static_cast<uint64_t>(width) * height > kMaxImagePixels || width > 0xFFFF || height > 0xFFFF) return false;
    const uint32_t percent = puzzleScalePercent(static_cast<int32_t>(width), static_cast<int32_t>(height));
    return scaledImageSize(width, percent) >= kSmallestSide && scaledImageSize(height, percent) >= kSmallestSide;
}

}  // namespace

void PictureEntry::load(const std::string& picturePath, bool personal, PixelFormat format) {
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
    for (uint32_t i = 0; i < kPresetCount; ++i) {
        entries[i]->next = entries[(i + 1) % kPresetCount].get();
        entries[i]->prev = entries[(i + kPresetCount - 1) % kPresetCount].get();
    }
    for (uint32_t i = 0; i < kSlotCount; ++i) slots[i].entry = entries[i].get();
    return entries[0].get();
}

bool addPersonalPicture(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot,
                        PixelFormat format) {
    std::string path;
    const os::FileChoice choice = os::chooseImageFile(path, catalogue.lastFolder);
    if (choice == os::FileChoice::Unavailable)
        os::showMessageBox(kNoFileDialogMessage, "Open Image File", os::MessageBoxKind::Ok);
    if (choice != os::FileChoice::Chosen) return false;
    return addPictureFile(catalogue, path, slots, selectedSlot, format);
}

bool addPictureFile(PictureCatalogue& catalogue, const std::string& path, ThumbnailSlot (&slots)[kSlotCount],
                    uint8_t selectedSlot, PixelFormat format) {
    const std::string canonical = canonicalFilePath(path);
    if (PictureEntry* same = findSamePicture(catalogue, canonical)) {
        catalogue.lastFolder = folderOf(canonical);
        showInSlots(slots, selectedSlot, same);
        return true;
    }
    if (isBmpPath(path) && !checkPictureSize(path)) return false;
    if (!isBmpPath(path) && !librarySizeAccepted(path)) {
        refusePictureSize();
        return false;
    }
    auto added = std::make_unique<PictureEntry>();
    added->load(path, true, format);
    const Image& p = added->picture;
    const bool decoded = p.width > 0 && p.height > 0;
    if (!decoded || p.width < kSmallestSide || p.height < kSmallestSide) {
        if (decoded) refusePictureSize();
        else os::showMessageBox(unreadablePictureMessage(path).c_str(), "Error", os::MessageBoxKind::Ok);
        return false;
    }
    PictureEntry* entry = added.get();
    catalogue.entries.push_back(std::move(added));
    if (!canonical.empty()) catalogue.lastFolder = folderOf(canonical);
    PictureEntry* selected = slots[selectedSlot].entry;
    entry->next = selected;
    entry->prev = selected->prev;
    selected->prev->next = entry;
    selected->prev = entry;
    slots[selectedSlot].entry = entry;
    slots[(selectedSlot + 1) % kSlotCount].entry = selected;
    return true;
}

void removePersonalPicture(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot) {
    PictureEntry* removed = slots[selectedSlot].entry;
    if (removed == nullptr || !removed->isPersonal) return;
    removed->prev->next = removed->next;
    removed->next->prev = removed->prev;
    slots[selectedSlot].entry = removed->next;
    slots[(selectedSlot + 1) % kSlotCount].entry = removed->next->next;
    std::vector<std::unique_ptr<PictureEntry>>& entries = catalogue.entries;
    entries.erase(std::find_if(entries.begin(), entries.end(),
                               [removed](const std::unique_ptr<PictureEntry>& e) { return e.get() == removed; }));
}

bool checkPictureSize(const std::string& path) {
    FileStream stream;
    uint8_t headers[54];
    const bool complete = stream.openRead(path, true) && stream.remaining >= sizeof headers &&
                          stream.read(headers, sizeof headers) == sizeof headers;
    if (complete) {
        const int32_t width = static_cast<int32_t>(loadLE32(headers + 14 + 4));
        const int32_t height = static_cast<int32_t>(loadLE32(headers + 14 + 8));
        const int64_t sum = static_cast<int64_t>(width) + height;
        if (width >= 74 && width <= 320 && height >= 74 && height <= 320 && sum >= 174 && sum <= 560)
            return true;
    }
    refusePictureSize();
    return false;
}

void showInSlots(ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot, PictureEntry* entry) {
    ThumbnailSlot& waiting = slots[(selectedSlot + 2) % kSlotCount];
    slots[(selectedSlot + 3) % kSlotCount].entry = entry->prev;
    slots[selectedSlot].entry = entry;
    slots[(selectedSlot + 1) % kSlotCount].entry = entry->next;
    waiting.entry = waiting.slotX > slots[selectedSlot].slotX ? entry->next->next : entry->prev->prev;
}

PictureEntry* findSamePicture(const PictureCatalogue& catalogue, const std::string& canonicalPath) {
    if (canonicalPath.empty()) return nullptr;
    for (const std::unique_ptr<PictureEntry>& e : catalogue.entries) {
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
    if (added->picture.thumbnail == nullptr || !cuttable(added->picture)) return nullptr;
    PictureEntry* entry = added.get();
    catalogue.entries.push_back(std::move(added));
    entry->prev = after;
    entry->next = after->next;
    after->next->prev = entry;
    after->next = entry;
    return entry;
}
