/*
 * Ties the elapsed time and moves to the saved game by storing beside them the saved game's size
 * and FNV-1a hash; loading reads the saved game again and refuses the clock unless both still
 * match. The clock is 21 bytes: four magic bytes, a version byte, then four 32-bit values.
 */
#include "game/clock_file.h"

#include <vector>

#include "platform/byte_buffer.h"
#include "platform/file_stream.h"

namespace {

constexpr const char* kClockFile = "puzzle_clock";
constexpr const char* kSavedGameFile = "puzzle_game";
constexpr uint32_t kLargestSavedGame = 1u << 20;
constexpr uint8_t kMagic[4] = {'T', 'V', 'C', 'K'};
constexpr uint8_t kVersion = 1;
constexpr size_t kClockSize = 4 + 1 + 4 * 4;

bool readWhole(const char* name, uint32_t largest, std::vector<uint8_t>& bytes) {
    FileStream stream;
    const std::string path = dataPath(name);
    // A file above the limit fails before anything is allocated, so an oversized clock or saved
    // game is not read into memory.
    if (path.empty() || !stream.openRead(path, true) || stream.remaining > largest) return false;
    bytes.resize(stream.remaining);
    // A short read counts as a failure.
    return stream.read(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

// FNV-1a over the saved game's bytes.
uint32_t hashOf(const std::vector<uint8_t>& bytes) {
    // The 32-bit FNV-1a offset basis and prime.
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

}  // namespace

bool saveClockFile(uint32_t elapsed, uint32_t moves) {
    std::vector<uint8_t> saved;
    // Without a saved game there is nothing to tie a clock to, and no file is written.
    if (!readWhole(kSavedGameFile, kLargestSavedGame, saved)) return false;
    ByteWriter out;
    for (const uint8_t m : kMagic) out.put8(m);
    out.put8(kVersion);
    out.put32(elapsed);
    out.put32(moves);
    out.put32(static_cast<uint32_t>(saved.size()));
    out.put32(hashOf(saved));
    return replaceFileAtomically(dataPath(kClockFile), out.bytes.data(), out.bytes.size());
}

bool loadClockFile(uint32_t& elapsed, uint32_t& moves) {
    std::vector<uint8_t> clock, saved;
    // The clock must be exactly 21 bytes, so a truncated or padded file is refused.
    if (!readWhole(kClockFile, kClockSize, clock) || clock.size() != kClockSize ||
        !readWhole(kSavedGameFile, kLargestSavedGame, saved))
        return false;
    ByteReader in(clock.data(), clock.size());
    for (const uint8_t m : kMagic)
        if (in.get8() != m) return false;
    if (in.get8() != kVersion) return false;
    const uint32_t readElapsed = in.get32(), readMoves = in.get32();
    const uint32_t size = in.get32(), hash = in.get32();
    if (!in.ok || size != saved.size() || hash != hashOf(saved)) return false;
    // The outputs change only after every check has passed.
    elapsed = readElapsed;
    moves = readMoves;
    return true;
}
