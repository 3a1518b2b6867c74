/*
 * Reads and writes the kept menu choices in the layout the header describes. parseMenuChoices
 * checks every field and bound before giving anything back, and formatMenuChoices writes the same
 * layout, refusing choices that would not fit it. loadMenuChoices and saveMenuChoices join these
 * two to the file in the data folder. Parsing fills a local MenuChoices and moves it into the
 * caller's only after the whole file has passed, so a rejected file leaves the caller's choices as
 * they were.
 */
#include "screens/menu_choices.h"

#include "pieces/cut_pattern.h"
#include "platform/byte_buffer.h"
#include "platform/file_stream.h"
#include "screens/picture_catalogue.h"

namespace {

constexpr uint8_t kMagic[4] = {'T', 'V', 'M', 'C'};
constexpr uint16_t kVersion = 1;
constexpr uint8_t kStyleCount = 4;
constexpr uint8_t kPresetPicture = 0;
constexpr uint8_t kPersonalPicture = 1;
// The largest count the 16-bit picture count field can hold.
constexpr uint32_t kMostPictures = 0xFFFF;

// A length-prefixed string of at most `longest` bytes, none of them 0.
bool readText(ByteReader& in, uint32_t longest, std::string& text) {
    const uint16_t length = in.get16();
    // The length is checked against the bytes left before the assign, so a length running past the
    // end fails here instead of reading beyond the buffer.
    if (!in.ok || length > longest || length > in.left()) return false;
    text.assign(reinterpret_cast<const char*>(in.data + in.offset), length);
    in.take(length);
    return text.find('\0') == std::string::npos;
}

// A preset must be the one expected next.
bool readPicture(ByteReader& in, uint32_t expectedPreset, RememberedPicture& picture) {
    const uint8_t kind = in.get8();
    // A preset's number must equal expectedPreset, which the caller counts up, so presets must
    // come as 0, 1, 2 and so on. A kind other than 0 or 1, or an empty path, fails.
    if (kind == kPresetPicture) {
        picture.preset = in.get8();
        return in.ok && picture.preset == expectedPreset;
    }
    picture.isPersonal = true;
    return kind == kPersonalPicture && readText(in, kMenuChoicesLongestPath, picture.path) && !picture.path.empty();
}

void writeText(ByteWriter& out, const std::string& text) {
    out.put16(static_cast<uint16_t>(text.size()));
    out.bytes.insert(out.bytes.end(), text.begin(), text.end());
}

}  // namespace

bool operator==(const RememberedPicture& a, const RememberedPicture& b) {
    // Only the field that matters for the kind is compared, so a leftover path on a preset or a
    // preset number on a personal picture never makes two equal choices differ.
    return a.isPersonal == b.isPersonal && (a.isPersonal ? a.path == b.path : a.preset == b.preset);
}

bool operator==(const MenuChoices& a, const MenuChoices& b) {
    return a.style == b.style && a.difficulty == b.difficulty && a.rotation == b.rotation &&
           a.pictures == b.pictures && a.selected == b.selected && a.lastFolder == b.lastFolder;
}

bool parseMenuChoices(const uint8_t* data, size_t size, MenuChoices& choices) {
    if (size > kMenuChoicesLargestFile) return false;
    ByteReader in(data, size);
    for (const uint8_t m : kMagic)
        if (in.get8() != m) return false;
    // A file of any other version is refused outright.
    if (in.get16() != kVersion) return false;
    MenuChoices read;
    read.style = in.get8();
    read.difficulty = in.get8();
    const uint8_t rotation = in.get8();
    const uint16_t count = in.get16();
    read.selected = in.get16();
    // in.ok is checked once for all the reads above. The count must reach kPresetCount because
    // every preset appears once, and selected must index one of the count pictures.
    if (!in.ok || read.style >= kStyleCount || read.difficulty >= kDifficultyCount || rotation > 1 ||
        count < kPresetCount || read.selected >= count)
        return false;
    read.rotation = rotation == 1;
    if (!readText(in, kMenuChoicesLongestPath, read.lastFolder)) return false;
    // Each picture takes at least two bytes: a count the file cannot hold is refused before reserving.
    if (count > in.left() / 2) return false;
    read.pictures.reserve(count);
    uint32_t presets = 0;
    for (uint32_t i = 0; i < count; ++i) {
        RememberedPicture picture;
        // The ring is written from the first preset, and the presets keep their order.
        if (!readPicture(in, presets, picture) || (i == 0 && picture.isPersonal)) return false;
        // readPicture has already enforced the order, so this stops only an extra preset. With
        // kPresetCount presets already read, one numbered kPresetCount passes readPicture but
        // fails here.
        if (!picture.isPersonal && ++presets > kPresetCount) return false;
        read.pictures.push_back(std::move(picture));
    }
    // Every preset must be present, and trailing bytes make the file invalid.
    if (presets != kPresetCount || in.left() != 0) return false;
    choices = std::move(read);
    return true;
}

std::vector<uint8_t> formatMenuChoices(const MenuChoices& choices) {
    // These limits keep the 16-bit casts below from cutting the count or the folder's length.
    if (choices.pictures.size() > kMostPictures || choices.lastFolder.size() > kMenuChoicesLongestPath) return {};
    ByteWriter out;
    for (const uint8_t m : kMagic) out.put8(m);
    out.put16(kVersion);
    out.put8(choices.style);
    out.put8(choices.difficulty);
    out.put8(choices.rotation ? 1 : 0);
    out.put16(static_cast<uint16_t>(choices.pictures.size()));
    out.put16(static_cast<uint16_t>(choices.selected));
    writeText(out, choices.lastFolder);
    for (const RememberedPicture& p : choices.pictures) {
        // An overlong path found midway drops everything written so far.
        if (p.isPersonal && p.path.size() > kMenuChoicesLongestPath) return {};
        out.put8(p.isPersonal ? kPersonalPicture : kPresetPicture);
        if (p.isPersonal) writeText(out, p.path);
        else out.put8(p.preset);
    }
    // The size cap that parseMenuChoices and loadMenuChoices apply on reading is applied here too,
    // so a saved file can always be read back.
    if (out.bytes.size() > kMenuChoicesLargestFile) return {};
    return std::move(out.bytes);
}

bool loadMenuChoices(MenuChoices& choices, bool* unreadable) {
    FileStream stream;
    const std::string path = dataPath(kMenuChoicesFile);
    // Cleared first, so every false return below means damaged or missing unless the open reports
    // Unreadable.
    if (unreadable != nullptr) *unreadable = false;
    if (path.empty()) return false;
    const PlayerFileOpen opened = openPlayerFile(stream, path, "main menu's choices",
                                                 "the menu starts from its own and leaves the file as it is");
    if (opened != PlayerFileOpen::Opened) {
        if (unreadable != nullptr) *unreadable = opened == PlayerFileOpen::Unreadable;
        return false;
    }
    // The size is checked before the buffer is allocated.
    if (stream.remaining > kMenuChoicesLargestFile) return false;
    std::vector<uint8_t> bytes(stream.remaining);
    if (stream.read(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()))
        return false;
    return parseMenuChoices(bytes.data(), bytes.size(), choices);
}

bool saveMenuChoices(const MenuChoices& choices) {
    const std::vector<uint8_t> bytes = formatMenuChoices(choices);
    // An empty result means the choices do not fit the format, and then nothing is written.
    return !bytes.empty() && replaceFileAtomically(dataPath(kMenuChoicesFile), bytes.data(), bytes.size());
}
