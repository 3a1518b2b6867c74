// The assists, each off until the player switches it on in the options: "keep pieces in sight" (a
// dropped group never covers a loose piece) and "outlines" (a thin dark edge around loose pieces). They
// are kept in "assists.dat" in the data folder: "TVAS", a version byte and one byte of flags. A damaged
// file counts as every assist off and is left as it is until the player changes an assist.
//
// Flag 1 was "join every fit", which is now how every drop joins: a file that holds it still loads, the
// flag is dropped on reading and the next save writes the byte without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : uint8_t {
    kAssistFormerJoinEveryFit = 1,
    kAssistKeepInSight = 2,
    kAssistOutlines = 4,
};

struct AssistSettings {
    uint8_t flags = 0;

    bool has(uint8_t assist) const { return (flags & assist) != 0; }
    void toggle(uint8_t assist) { flags = static_cast<uint8_t>(flags ^ assist); }

    // False, with every assist off, for anything but a whole assists file.
    bool parse(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> serialise() const;
    // The file in the data folder; a missing or damaged one leaves every assist off.
    void load();
    // Replaces the file atomically; false when nothing was written.
    bool save() const;
};
