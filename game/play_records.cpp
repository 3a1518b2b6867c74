/*
 * Keeps the records in a binary file: four marker bytes, a version byte and a 32-bit entry count,
 * then for each entry a 16-bit name length, the name's bytes, style, piece count, a rotation byte,
 * best time and fewest moves. load reads the whole file and hands it to parse, which accepts it
 * only if it is complete and consistent. Any other failure than a missing file marks the records
 * damaged, and save then refuses to write. enter changes only memory, and save serialises every
 * entry and replaces the file.
 */
#include "game/play_records.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "platform/byte_buffer.h"
#include "platform/file_stream.h"

namespace {

constexpr const char* kRecordsFile = "records";
constexpr uint8_t kMagic[4] = {'T', 'V', 'R', 'C'};
constexpr uint8_t kVersion = 1;
constexpr uint32_t kLargestFile = 4u << 20;
constexpr uint32_t kLongestName = 16384;  // bytes of UTF-8
// Size of an entry with a one-byte name: 2 + 1 + 1 + 2 + 1 + 4 + 4 = 15 bytes. This lets parse
// reject an entry count that the remaining bytes could never hold, before it allocates anything.
constexpr uint32_t kSmallestEntry = 2 + 1 + 1 + 2 + 1 + 4 + 4;

// Exactly one of the four style bits; a combination or the rotation bit fails.
bool validStyle(uint8_t style) { return style == 1 || style == 2 || style == 4 || style == 8; }

// A key as one string, for finding a repeated key among many in one pass.
std::string keyText(const RecordKey& key) {
    std::string text = key.picture;
    // The NUL separates the name from the fixed bytes. parse rejects names that contain a NUL, so
    // two different keys cannot give the same text.
    text += '\0';
    text += static_cast<char>(key.style);
    text += static_cast<char>(key.pieceCount & 0xFF);
    text += static_cast<char>(key.pieceCount >> 8);
    text += key.rotation ? '1' : '0';
    return text;
}

}  // namespace

bool PlayRecords::parse(const uint8_t* bytes, size_t size) {
    entries.clear();
    ByteReader in(bytes, size);
    for (const uint8_t m : kMagic)
        if (in.get8() != m) return false;
    const uint8_t version = in.get8();
    const uint32_t count = in.get32();
    // Dividing avoids overflow: with 30 bytes left, at most 2 entries are allowed, so a huge count
    // cannot force a large allocation.
    if (!in.ok || version != kVersion || count > in.left() / kSmallestEntry) return false;
    std::vector<PlayRecord> read(count);
    std::unordered_set<std::string> seen;
    seen.reserve(count);
    for (PlayRecord& r : read) {
        const uint32_t nameBytes = in.get16();
        // The name is read straight from in.data below, outside the reader's own checks, so its
        // length must be checked against what is left first.
        if (!in.ok || nameBytes == 0 || nameBytes > kLongestName || nameBytes > in.left()) return false;
        r.key.picture.assign(reinterpret_cast<const char*>(in.data + in.offset), nameBytes);
        in.take(nameBytes);
        r.key.style = in.get8();
        r.key.pieceCount = in.get16();
        const uint8_t rotation = in.get8();
        r.key.rotation = rotation != 0;
        r.bestTime = in.get32();
        r.fewestMoves = in.get32();
        if (!in.ok || !validStyle(r.key.style) || r.key.pieceCount < 2 || r.key.pieceCount > 256 || rotation > 1 ||
            r.key.picture.find('\0') != std::string::npos)
            return false;
        // A repeated key makes the whole file invalid.
        if (!seen.insert(keyText(r.key)).second) return false;
    }
    // Trailing bytes also make the file invalid.
    if (in.left() != 0) return false;
    // Entries are replaced only on full success; every earlier return leaves them cleared.
    entries = std::move(read);
    return true;
}

std::vector<uint8_t> PlayRecords::serialise() const {
    ByteWriter out;
    for (const uint8_t m : kMagic) out.put8(m);
    out.put8(kVersion);
    out.put32(static_cast<uint32_t>(entries.size()));
    for (const PlayRecord& r : entries) {
        // enter refuses names longer than kLongestName, and that limit fits in 16 bits.
        out.put16(static_cast<uint16_t>(r.key.picture.size()));
        for (const char c : r.key.picture) out.put8(static_cast<uint8_t>(c));
        out.put8(r.key.style);
        out.put16(r.key.pieceCount);
        out.put8(r.key.rotation ? 1 : 0);
        out.put32(r.bestTime);
        out.put32(r.fewestMoves);
    }
    return std::move(out.bytes);
}

void PlayRecords::load() {
    entries.clear();
    damaged = false;
    const std::string path = dataPath(kRecordsFile);
    FileStream stream;
    if (path.empty()) return;
    // Only a missing file is no records: one that cannot be read is kept from being written over.
    const bool opened = stream.openRead(path, true);
    if (!opened && isNoSuchFile(stream.openError)) return;
    // The buffer has size 0 when the file did not open or is too large, and whole is then false.
    std::vector<uint8_t> bytes(opened && stream.remaining <= kLargestFile ? stream.remaining : 0);
    const bool whole = opened && stream.remaining <= kLargestFile &&
                       stream.read(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    if (whole && parse(bytes.data(), bytes.size())) return;
    damaged = true;
    const std::string why = opened ? "is damaged" : "could not be read (" + describeFileError(stream.openError) + ")";
    std::fprintf(stderr,
                 "The records file %s %s: no records are shown, and it is left as it is (new records are not kept "
                 "until it is removed).\n",
                 path.c_str(), why.c_str());
}

bool PlayRecords::save() const {
    // Blocking the write keeps an unreadable file from being lost.
    if (damaged) return false;
    const std::string path = dataPath(kRecordsFile);
    if (path.empty()) return false;
    const std::vector<uint8_t> bytes = serialise();
    return replaceFileAtomically(path, bytes.data(), bytes.size());
}

const PlayRecord* PlayRecords::find(const RecordKey& key) const {
    for (const PlayRecord& r : entries)
        if (r.key == key) return &r;
    return nullptr;
}

uint8_t PlayRecords::enter(const RecordKey& key, uint32_t time, uint32_t moves) {
    // A name the file cannot hold gets no record.
    if (key.picture.empty() || key.picture.size() > kLongestName) return 0;
    for (PlayRecord& r : entries) {
        if (!(r.key == key)) continue;
        uint8_t changed = 0;
        // Only a strict improvement counts: a finish of 95000 ms against a kept 95000 ms changes
        // nothing, and enter returns 0 when neither value improves.
        if (time < r.bestTime) {
            r.bestTime = time;
            changed |= kNewBestTime;
        }
        if (moves < r.fewestMoves) {
            r.fewestMoves = moves;
            changed |= kNewFewestMoves;
        }
        return changed;
    }
    // On a first finish, this game sets both the time and the move records.
    entries.push_back(PlayRecord{key, time, moves});
    return kFirstFinish;
}
