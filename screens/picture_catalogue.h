// The pictures a puzzle can be made of: the eight presets beside the executable and the player's own
// pictures added during the run, held in a circular ring that the main menu shows through four
// thumbnail slots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/image.h"

struct PictureEntry {
    Image picture;  // after loading only its size and thumbnail remain
    bool isPersonal = false;  // added by the player, opened by full path, removable
    PictureEntry* next = nullptr;  // the ring's links; the catalogue owns the entries
    PictureEntry* prev = nullptr;
    std::string path;
    bool loaded = false;

    PictureEntry() = default;
    PictureEntry(const PictureEntry&) = delete;
    PictureEntry& operator=(const PictureEntry&) = delete;

    // Decodes the file once into a thumbnail of at most 100 x 74 landscape pixels, in the display's
    // format. Names containing ".bmp" go to our BMP reader, all others to the platform's decoder. A file
    // that cannot be read leaves the entry loaded but without a thumbnail.
    void load(const std::string& picturePath, bool personal, PixelFormat format);
};

// Owns every entry of the ring, in no particular order (the first preset stays first); the entries'
// links give the ring's order.
struct PictureCatalogue {
    std::vector<std::unique_ptr<PictureEntry>> entries;
    std::string lastFolder;  // of the last picture added; the file dialog opens there
};

constexpr uint32_t kPresetCount = 8;
extern const char* const kPresetPictures[kPresetCount];

constexpr uint32_t kSlotCount = 4;

// One of the main menu's four thumbnail places; slots are in cyclic order from left to right.
struct ThumbnailSlot {
    PictureEntry* entry = nullptr;
    int16_t slotX = 0;  // landscape position of the frame's top-left corner
    int16_t slotY = 0;
};

// Builds the ring of the eight presets, in their order, in place of what the catalogue held, and puts
// the first four into the slots. Returns the first preset, which is never removed.
PictureEntry* buildCatalogue(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount],
                             PixelFormat format);

// Asks the player for a picture file, in the folder of the last picture added, and adds it
// (addPictureFile); says so when the desktop has no file dialog. False when nothing was added.
bool addPersonalPicture(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot,
                        PixelFormat format);
// Adds the file as a personal picture just before the selected entry, which moves to the next slot,
// so that the new picture is the selected one, once it passes the rules of picture_acceptance.h
// (which tell the player why they refuse it).
// A file the catalogue holds already, under whatever name, is not added again: its entry becomes the
// selected one.
bool addPictureFile(PictureCatalogue& catalogue, const std::string& path, ThumbnailSlot (&slots)[kSlotCount],
                    uint8_t selectedSlot, PixelFormat format);
// Asks the player before a picture of theirs leaves the strip; only Yes removes it.
bool removalConfirmed(const PictureEntry& entry);
// Takes the selected personal entry out of the ring and gives it back; the entry that followed it
// becomes selected.
void removePersonalPicture(PictureCatalogue& catalogue, ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot);

// Shows `entry` in the selected slot and its neighbours in the others, as if the strip had come to rest
// on it: the slot waiting off the screen holds the picture that would come in from its side.
void showInSlots(ThumbnailSlot (&slots)[kSlotCount], uint8_t selectedSlot, PictureEntry* entry);
// The entry whose file is the one at `canonicalPath` (a canonicalFilePath), or null.
PictureEntry* findSamePicture(const PictureCatalogue& catalogue, const std::string& canonicalPath);
// Puts a personal picture remembered from an earlier run into the ring just after `after`, without a
// word to the player. Null, with nothing added, when the file has gone or no longer holds a picture the
// game can cut.
PictureEntry* insertRememberedPicture(PictureCatalogue& catalogue, const std::string& path, PictureEntry* after,
                                      PixelFormat format);

extern const char* const kNoFileDialogMessage;
