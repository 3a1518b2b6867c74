#include "screens/picture_catalogue.h"

#include <algorithm>
#include <string>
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

namespace {

std::string quoted(const std::string& path) { return "The file \"" + path + "\""; }

std::string sizeText(uint32_t width, uint32_t height) {
    return std::to_string(width) + " \u00d7 " + std::to_string(height);
}

// The folder of a canonical path, without its last separator (but "/" for the root).
std::string folderOf(const std::string& canonicalPath) {
    const size_t slash = canonicalPath.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : canonicalPath.substr(0, slash);
}

// A decoded picture from which the finest grid can be cut.
bool cuttable(const Image& picture) {
    return picture.width >= kSmallestPictureSide && picture.height >= kSmallestPictureSide;
}

// Whole megapixels, rounded up, so that a picture over the limit never reads as the limit itself.
std::string megapixels(uint64_t pixels) { return std::to_string((pixels + 999999) / 1000000); }

void refuse(const std::string& text) { os::showMessageBox(text.c_str(), "Error", os::MessageBoxKind::Ok); }

void refusePictureSize() { refuse(kPictureSizeMessage); }

// A JPEG or PNG file's header decides before any pixel is decoded: the decoder's limit for its kind,
// then the size the puzzle cuts it at (reduced to fit the frame), which must leave room for the finest
// grid. Tells the player why when it refuses. A header that cannot be read leaves the decision to
// decoding.
bool librarySizeAccepted(const std::string& path) {
    const PictureHeader header = readPictureHeader(path);
    if (header.problem == ImageProblem::Unreadable) return true;
    const uint64_t pixels = static_cast<uint64_t>(header.width) * header.height;
    if (pixels > header.pixelLimit) {
        refuse(tooLargePictureMessage(path, pixels, header.pixelLimit, header.heldWhole));
        return false;
    }
    const PictureSize cut = puzzlePictureSize(header.width, header.height);
    if (cut.width < kSmallestPictureSide || cut.height < kSmallestPictureSide) {
        const bool reduced = cut.width != header.width || cut.height != header.height;
        refuse(tooSmallPictureMessage(path, cut.width, cut.height, reduced));
        return false;
    }
    // A side over the decoder's limit always leaves the other one too short to cut.
    return header.problem == ImageProblem::None;
}

}  // namespace

std::string unreadablePictureMessage(const std::string& path) {
    return quoted(path) + " is not a picture the game can read. Choose a BMP, JPEG or PNG picture.";
}

std::string tooLargePictureMessage(const std::string& path, uint64_t pixels, uint64_t limit, bool heldWhole) {
    return quoted(path) + " is too large to play: " + megapixels(pixels) + " megapixels, the limit is " +
           megapixels(limit) + " megapixels" + (heldWhole ? " for a progressive JPEG or an interlaced PNG." : ".");
}

std::string tooSmallPictureMessage(const std::string& path, uint32_t width, uint32_t height, bool reduced) {
    const std::string rule =
        ", and a puzzle needs at least " + std::to_string(kSmallestPictureSide) + " pixels on each side.";
    if (reduced) return quoted(path) + " is too narrow to cut: it fits the screen at " + sizeText(width, height) + rule;
    return quoted(path) + " is too small to cut: it is " + sizeText(width, height) + " pixels" + rule;
}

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
    if (!isBmpPath(path) && !librarySizeAccepted(path)) return false;
    auto added = std::make_unique<PictureEntry>();
    added->load(path, true, format);
    const Image& p = added->picture;
    const bool decoded = p.width > 0 && p.height > 0;
    if (!decoded) {
        refuse(unreadablePictureMessage(path));
        return false;
    }
    if (!cuttable(p)) {
        refuse(tooSmallPictureMessage(path, p.width, p.height, false));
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
