/*
 * Plays sounds through one SDL audio device opened on first use. Each sound is converted once to
 * 16-bit stereo at the device's rate and cached by the address of its samples. playSound puts it
 * in a free slot of sixteen voices under the device lock. On SDL's audio thread, mix sums the
 * voices block by block, lets writeMix turn a block down when it passes full scale, and frees each
 * voice that reaches its end.
 */
#include "platform/sdl/audio_mixer.h"

#include <SDL.h>

#include "platform/sound_effect.h"

#include <cstdint>
#include <map>
#include <vector>

namespace sdl {
namespace {

constexpr int kMaxVoices = 16;

struct Voice {
    const std::vector<int16_t>* frames = nullptr;  // interleaved stereo
    size_t position = 0;
    // Channel levels taken from the two halves of playSound's volume; 65535 plays the sample at
    // full strength.
    int32_t left = 0;   // 0..65535
    int32_t right = 0;
};

struct Mixer {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec = {};
    // Set on any failed open, so that later sounds give up at once instead of retrying the
    // subsystem.
    bool failed = false;
    Voice voices[kMaxVoices];
    // Converted samples by the address of the original ones: a sound's data never moves while it lives.
    std::map<const uint8_t*, std::vector<int16_t>> converted;

    // At program end the audio thread may still be mixing: it is stopped before the samples go.
    ~Mixer() {
        if (device != 0) SDL_CloseAudioDevice(device);
    }
};

Mixer& mixer() {
    static Mixer m;
    return m;
}

}  // namespace

void writeMix(const int32_t* sum, size_t count, int16_t* out) {
    // Starting at full scale means a block that stays within range is written unchanged, and only
    // a louder peak lowers the factor. For a block whose largest sum is 40000, 40000 becomes 32767
    // and -20000 becomes -16383.
    int64_t peak = 32767;
    for (size_t n = 0; n < count; ++n) {
        const int64_t level = sum[n] < 0 ? -int64_t{sum[n]} : sum[n];
        if (level > peak) peak = level;
    }
    // Sounds started together can add up past full scale: the block is turned down as a whole, since
    // cut-off peaks are heard as a crackle.
    for (size_t n = 0; n < count; ++n) out[n] = static_cast<int16_t>(int64_t{sum[n]} * 32767 / peak);
}

namespace {

// Runs on the audio thread: no allocation, only the voices are shared with the game's thread.
void mix(void*, Uint8* stream, int bytes) {
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
    // Holds 2048 summed samples (1024 stereo frames) on the stack; a longer callback buffer is
    // mixed in several blocks of this size.
    int32_t sum[2048];
    for (size_t start = 0; start < samples; start += 2048) {
        const size_t count = samples - start < 2048 ? samples - start : 2048;
        for (size_t n = 0; n < count; ++n) sum[n] = 0;
        for (Voice& v : mixer().voices) {
            if (v.frames == nullptr) continue;
            const std::vector<int16_t>& f = *v.frames;
            // Steps one stereo frame at a time and stops at the block's end or the sound's last
            // whole frame. The position carries over to the next block and the next callback.
            for (size_t n = 0; n + 1 < count && v.position + 1 < f.size(); n += 2, v.position += 2) {
                // A sample of 32767 at level 65535 gives a product of 2147385345, just inside
                // int32, and adds 32767; at level 32768 a sample of 1000 adds 500.
                sum[n] += f[v.position] * v.left / 65535;
                sum[n + 1] += f[v.position + 1] * v.right / 65535;
            }
            // Clearing the pointer frees the slot for playSound once the sound has run out.
            if (v.position + 1 >= f.size()) v.frames = nullptr;
        }
        writeMix(sum, count, out + start);
    }
}

bool openDevice() {
    Mixer& m = mixer();
    if (m.device != 0) return true;
    if (m.failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m.failed = true;
        return false;
    }
    SDL_AudioSpec want = {};
    want.freq = static_cast<int>(kWaveOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = mix;
    // With no changes allowed, SDL converts to the requested format itself, so m.spec holds the
    // requested rate that convert resamples to.
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &m.spec, 0);
    if (m.device == 0) {
        m.failed = true;
        return false;
    }
    SDL_PauseAudioDevice(m.device, 0);
    return true;
}

SDL_AudioFormat sourceFormat(const os::WaveFormat& format) {
    // Zero, which is no valid SDL format, marks a source that cannot be converted; floats are
    // accepted only as 32-bit.
    if (format.formatTag == os::kWaveFormatFloat) return format.bitsPerSample == 32 ? AUDIO_F32LSB : 0;
    if (format.formatTag != os::kWaveFormatPcm) return 0;
    switch (format.bitsPerSample) {
        case 8: return AUDIO_U8;
        case 16: return AUDIO_S16LSB;
        case 24:  // widened to 32 bits first: SDL has no 24-bit format
        case 32: return AUDIO_S32LSB;
        default: return 0;
    }
}

const std::vector<int16_t>* convert(const os::WaveFormat& format, const uint8_t* samples, uint32_t length) {
    Mixer& m = mixer();
    auto found = m.converted.find(samples);
    if (found != m.converted.end()) return &found->second;
    std::vector<int16_t> out;
    if (!convertWave(format, samples, length, m.spec.freq, out)) return nullptr;
    // std::map nodes never move, so the pointer returned stays valid while later sounds are added.
    std::vector<int16_t>& kept = m.converted[samples];
    kept.swap(out);
    return &kept;
}

}  // namespace

bool convertWave(const os::WaveFormat& format, const uint8_t* samples, uint32_t length, int outputRate,
                 std::vector<int16_t>& out) {
    out.clear();
    const SDL_AudioFormat from = sourceFormat(format);
    if (from == 0 || outputRate <= 0 || !waveFormatPlayable(format, length, static_cast<uint32_t>(outputRate)))
        return false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.channels), static_cast<int>(format.samplesPerSecond),
                          AUDIO_S16SYS, 2, outputRate) < 0)
        return false;
    const size_t sampleBytes = format.bitsPerSample / 8u;
    const size_t frameBytes = format.channels * sampleBytes;
    const size_t frames = length / frameBytes;
    // A trailing partial frame is dropped, and 24-bit samples take four bytes once widened: 600
    // bytes of 24-bit stereo are 100 frames and 800 input bytes.
    const size_t inputBytes = frames * format.channels * (sampleBytes == 3 ? 4 : sampleBytes);
    // SDL converts in place and counts in int: the work buffer must hold every stage of the conversion.
    const uint64_t workBytes = static_cast<uint64_t>(inputBytes) * static_cast<uint64_t>(cvt.len_mult) + 16;
    if (cvt.len_mult < 1 || workBytes > kMaxConvertedWaveBytes * 8 || workBytes > INT32_MAX) return false;
    std::vector<uint8_t> work(static_cast<size_t>(workBytes));
    if (sampleBytes == 3) {
        // The 24-bit sample becomes the top three bytes of a 32-bit one.
        for (size_t i = 0; i < frames * format.channels; ++i) {
            work[4 * i] = 0;
            SDL_memcpy(&work[4 * i + 1], samples + 3 * i, 3);
        }
    } else if (inputBytes > 0) {
        SDL_memcpy(work.data(), samples, inputBytes);
    }
    cvt.buf = work.data();
    cvt.len = static_cast<int>(inputBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const size_t outputBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : inputBytes;
    if (outputBytes > work.size()) return false;
    // Rounded down to whole stereo frames: 10 output bytes give 5 samples and keep 4.
    const size_t count = outputBytes / sizeof(int16_t) / 2 * 2;
    out.resize(count);
    if (count > 0) SDL_memcpy(out.data(), work.data(), count * sizeof(int16_t));
    return true;
}

bool playSound(const os::WaveFormat& format, const uint8_t* samples, uint32_t length, uint32_t volume) {
    if (!openDevice()) return false;
    Mixer& m = mixer();
    const std::vector<int16_t>* frames = convert(format, samples, length);
    bool started = false;
    // Holding the lock keeps mix from running while a voice's fields are half set.
    SDL_LockAudioDevice(m.device);
    if (frames != nullptr && !frames->empty()) {
        // The first free voice takes the sound; with all sixteen busy, the sound is dropped and
        // false is returned.
        for (Voice& v : m.voices) {
            if (v.frames != nullptr) continue;
            v.frames = frames;
            v.position = 0;
            v.left = static_cast<int32_t>(volume & 0xFFFF);
            v.right = static_cast<int32_t>(volume >> 16);
            started = true;
            break;
        }
    }
    SDL_UnlockAudioDevice(m.device);
    return started;
}

void closeAudio() {
    Mixer& m = mixer();
    if (m.device != 0) SDL_CloseAudioDevice(m.device);
    // Clearing the device lets the next playSound open it again; the converted samples stay
    // cached.
    m.device = 0;
}

}  // namespace sdl
