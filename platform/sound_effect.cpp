/*
 * Loads canonical wave files into sound effects, checks that the wave output can play them, and
 * starts them at the shared soundVolume. readWave parses the header and reads the samples, load
 * adds the asset report on failure, and play passes the stored format and bytes on.
 */
#include "platform/sound_effect.h"

#include <new>

#include "platform/file_stream.h"

uint32_t soundVolume = kDefaultSoundVolume;

uint32_t volumeFromPercent(uint32_t percent) {
    // Both channels get the same level: 50 percent gives 0x7FFF, so the result is 0x7FFF7FFF.
    const uint32_t v = percent * 65535 / 100;
    return v | (v << 16);
}

bool waveFormatPlayable(const os::WaveFormat& format, uint64_t length, uint32_t outputRate) {
    const bool integer = format.formatTag == os::kWaveFormatPcm &&
                         (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                          format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool real = format.formatTag == os::kWaveFormatFloat && format.bitsPerSample == 32;
    if (!integer && !real) return false;
    if (format.channels < 1 || format.channels > 2) return false;
    if (format.samplesPerSecond < 8000 || format.samplesPerSecond > 192000) return false;
    if (outputRate < 8000 || outputRate > 192000) return false;
    // The earlier checks keep this divisor nonzero. One second of 16-bit mono at 22050 is 44100
    // bytes and 22050 frames, giving 44101 output frames and 176404 bytes against the limit.
    const uint64_t frames = length / (format.channels * (format.bitsPerSample / 8u));
    // One frame more for the rounding of the rate converter.
    const uint64_t outputFrames = (frames * outputRate + format.samplesPerSecond - 1) / format.samplesPerSecond + 1;
    return outputFrames * 4 <= kMaxConvertedWaveBytes;
}

bool SoundEffect::load(const std::string& fileName) {
    if (!readWave(fileName)) {
        reportAssetProblem(fileName);
        return false;
    }
    return true;
}

bool SoundEffect::readWave(const std::string& fileName) {
    // Cleared first, so that any failure below leaves the sound empty and play refuses it.
    data.reset();
    length = 0;
    FileStream stream;
    if (!stream.openRead(fileName, false)) return false;
    uint8_t header[44];
    if (stream.remaining < sizeof header || stream.read(header, sizeof header) != sizeof header)
        return false;
    // The tags are not checked: the samples are whatever follows the 44-byte header.
    format.formatTag = loadLE16(header + 20);
    format.channels = loadLE16(header + 22);
    format.samplesPerSecond = loadLE32(header + 24);
    format.averageBytesPerSecond = loadLE32(header + 28);
    format.blockAlign = loadLE16(header + 32);
    format.bitsPerSample = loadLE16(header + 34);
    format.extraSize = 0;
    const uint32_t size = stream.remaining;
    if (!waveFormatPlayable(format, size, kWaveOutputRate)) return false;
    // At least one byte is allocated; an empty sound keeps length 0, which play refuses.
    data.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (data == nullptr) return false;
    length = static_cast<uint32_t>(stream.read(data.get(), static_cast<int32_t>(size)));
    const size_t dot = fileName.rfind('.');
    // With no dot the whole name is kept; click.wav becomes click.
    name = fileName.substr(0, dot);
    return true;
}

bool SoundEffect::play() const {
    if (data == nullptr || length == 0) return false;
    return os::playWave(format, data.get(), length, soundVolume, name.c_str());
}

void loadAllSounds(SoundEffect (&sounds)[kSoundCount]) {
    static const char* const kFiles[kSoundCount] = {"click.wav", "slide.wav", "glue.wav", "complete.wav"};
    // The file order matches SoundIndex; a failed load leaves only that sound empty.
    for (int i = 0; i < kSoundCount; ++i) sounds[i].load(kFiles[i]);
}
