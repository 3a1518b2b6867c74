// The player's records: the best time and the fewest moves for each picture, style, piece count and
// rotation, kept in "records" in the data folder. The file is replaced whole at every new record. A
// damaged file is read as no records, named on stderr, and never written over, so that nothing in it
// is lost; the records of the session are then kept in memory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RecordKey {
    std::string picture;  // a preset's file name, or the full path of the player's own picture
    uint8_t style = 0;    // the board's style bit
    uint16_t pieceCount = 0;
    bool rotation = false;

    bool operator==(const RecordKey& o) const {
        return picture == o.picture && style == o.style && pieceCount == o.pieceCount && rotation == o.rotation;
    }
};

struct PlayRecord {
    RecordKey key;
    uint32_t bestTime = 0;  // ms
    uint32_t fewestMoves = 0;
};

// What enter reports.
enum : uint8_t {
    kFirstFinish = 1,     // no record was kept for this puzzle before
    kNewBestTime = 2,     // faster than the record kept
    kNewFewestMoves = 4,  // fewer moves than the record kept
};

struct PlayRecords {
    std::vector<PlayRecord> entries;
    bool damaged = false;  // the file could not be read: it is never written over

    // Reads the file; a missing file is no records, a damaged one is named on stderr.
    void load();
    // Writes every record, replacing the file atomically. False when nothing was written.
    bool save() const;
    // False, with no records, for anything but a whole, consistent records file.
    bool parse(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> serialise() const;

    const PlayRecord* find(const RecordKey& key) const;
    // Takes a finished puzzle's time and moves; the kFirstFinish / kNew bits of what it changed.
    uint8_t enter(const RecordKey& key, uint32_t time, uint32_t moves);
};
