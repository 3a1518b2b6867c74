/*
 * Reads and writes the on/off state of the assists as a five-byte header followed by one flag
 * byte. load and parse clear the flags before checking anything, so every rejected file leaves all
 * assists off; save writes serialise's bytes through an atomic replace.
 */
#include "ui/assist_settings.h"

#include "platform/file_stream.h"

namespace {

constexpr const char* kAssistsFile = "assists.dat";
constexpr uint8_t kHeader[5] = {'T', 'V', 'A', 'S', 1};
constexpr uint8_t kKnownAssists = kAssistKeepInSight | kAssistOutlines;

}  // namespace

bool AssistSettings::parse(const uint8_t* bytes, size_t size) {
    flags = 0;
    if (size != sizeof kHeader + 1) return false;
    for (size_t i = 0; i < sizeof kHeader; ++i)
        if (bytes[i] != kHeader[i]) return false;
    const uint8_t stored = bytes[sizeof kHeader];
    // A bit outside the known assists and the former flag rejects the file, while the former flag
    // passes here and is masked off on the next line, so a stored 5 loads as 4.
    if ((stored & ~(kKnownAssists | kAssistFormerJoinEveryFit)) != 0) return false;
    flags = static_cast<uint8_t>(stored & kKnownAssists);
    return true;
}

std::vector<uint8_t> AssistSettings::serialise() const {
    std::vector<uint8_t> bytes(kHeader, kHeader + sizeof kHeader);
    bytes.push_back(flags);
    return bytes;
}

void AssistSettings::load() {
    flags = 0;
    FileStream stream;
    const std::string path = dataPath(kAssistsFile);
    if (path.empty() || !stream.openRead(path, true) || stream.remaining != sizeof kHeader + 1) return;
    uint8_t bytes[sizeof kHeader + 1];
    if (stream.read(bytes, sizeof bytes) == static_cast<int32_t>(sizeof bytes)) parse(bytes, sizeof bytes);
}

bool AssistSettings::save() const {
    const std::string path = dataPath(kAssistsFile);
    if (path.empty()) return false;
    const std::vector<uint8_t> bytes = serialise();
    return replaceFileAtomically(path, bytes.data(), bytes.size());
}
