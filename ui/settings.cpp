/*
 * Maps the turn and activate codes to real keys, and stores the rotate key and the volume as two
 * little-endian 32-bit words.
 */
#include "ui/settings.h"

#include <cerrno>
#include <string>

#include "platform/file_stream.h"

namespace {

constexpr const char* kSettingsFile = "settings.dat";

}  // namespace

uint32_t Settings::keyOf(uint32_t code) const {
    if (code == os::kKeyTurn) return rotateKey;
    // Activating must never turn a piece instead.
    if (code == os::kKeyActivate) return rotateKey == os::kKeyAction ? os::kKeySpace : os::kKeyAction;
    return code;
}

bool loadSettings(Settings& settings) {
    FileStream stream;
    const std::string path = dataPath(kSettingsFile);
    if (path.empty()) return true;
    const PlayerFileOpen opened = openPlayerFile(
        stream, path, "settings file", "the game plays with its default settings and leaves the file as it is");
    // A missing file keeps the defaults and counts as success; any other open failure returns
    // false so that the caller leaves the file alone.
    if (opened != PlayerFileOpen::Opened) return opened == PlayerFileOpen::Missing;
    uint8_t bytes[kSettingsFileSize];
    const int32_t count = stream.read(bytes, kSettingsFileSize);
    // Each field is set only when the read covered it, so a short file keeps the defaults for the
    // rest.
    if (count >= 4) settings.rotateKey = loadLE32(bytes);
    if (count >= 8) {
        const uint32_t stored = loadLE32(bytes + 4);
        settings.volumePercent = stored > kMaxVolumePercent ? kMaxVolumePercent : stored;
    }
    return true;
}

bool saveSettings(const Settings& settings) {
    uint8_t bytes[kSettingsFileSize];
    storeLE32(bytes, settings.rotateKey);
    storeLE32(bytes + 4, static_cast<uint16_t>(settings.volumePercent));
    return replaceFileAtomically(dataPath(kSettingsFile), bytes, sizeof bytes);
}
