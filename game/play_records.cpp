#include "game/play_records.h"

#include <cstdio>

#include "platform/byte_buffer.h"
#include "platform/file_stream.h"

namespace {

constexpr const char* kRecordsFile = "records";
constexpr uint8_t kMagic[4] = {'T', 'V', 'R', 'C'};
constexpr uint8_t kVersion = 1;
constexpr uint32_t kLargestFile = 4u << 20;
constexpr uint32_t kLongestName = 16384;  // bytes of UTF-8
constexpr uint32_t kSmallestEntry = 2 + 1 + 1 + 2 + 1 + 4 + 4;

bool validStyle(uint8_t style) { return style == 1 || style == 2 || style == 4 || style == 8; }

}  // namespace

bool PlayRecords::parse(const uint8_t* bytes, size_t size) {
    entries.clear();
    ByteReader in(bytes, size);
    for (const uint8_t m : kMagic)
        if (in.get8() != m) return false;
    const uint8_t version = in.get8();
    const uint32_t count = in.get32();
    if (!in.ok || version != kVersion || count > in.left() / kSmallestEntry) return false;
    std::vector<PlayRecord> read(count);
    for (PlayRecord& r : read) {
        const uint32_t nameBytes = in.get16();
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
        for (const PlayRecord* earlier = read.data(); earlier != &r; ++earlier)
            if (earlier->key == r.key) return false;
    }
    if (in.left() != 0) return false;
    entries = std::move(read);
    return true;
}

std::vector<uint8_t> PlayRecords::serialise() const {
    ByteWriter out;
    for (const uint8_t m : kMagic) out.put8(m);
    out.put8(kVersion);
    out.put32(static_cast<uint32_t>(entries.size()));
    for (const PlayRecord& r : entries) {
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
    if (path.empty() || !stream.openRead(path, true)) return;
    std::vector<uint8_t> bytes(stream.remaining <= kLargestFile ? stream.remaining : 0);
    const bool whole = stream.remaining <= kLargestFile &&
                       stream.read(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    if (whole && parse(bytes.data(), bytes.size())) return;
    damaged = true;
    std::fprintf(stderr,
                 "The records file %s is damaged: no records are shown, and it is left as it is (new records "
                 "are not kept until it is removed).\n",
                 path.c_str());
}

bool PlayRecords::save() const {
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
    entries.push_back(PlayRecord{key, time, moves});
    return kFirstFinish;
}
