// The four sound effects, synthesised: 16-bit mono PCM at 22050 Hz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"

namespace assetgen {

namespace {

// Also sets the band-pass filter's frequency scale and toPcm's fade length, 22050 / 200 = 110
// samples (about 5 ms).
constexpr uint32_t kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

// Repeatable white noise in -1..1.
struct Noise {
    uint32_t state = 12345;
    float next() {
        // state >> 8 keeps 24 bits (0..16777215); dividing by 2^23 and subtracting 1 gives -1 <= x
        // < 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Two-pole band-pass filter (constant peak gain).
struct BandPass {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Coefficients are recomputed on every sample, so the centre frequency can sweep while the
    // filter keeps its history.
    float step(float x, float centre, float q) {
        const float w = kTwoPi * centre / kRate;
        const float alpha = std::sin(w) / (2 * q);
        const float a0 = 1 + alpha;
        const float y = (alpha * x - alpha * x2 + 2 * std::cos(w) * y1 - (1 - alpha) * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Scales the loudest sample to `peak` and fades the last 5 ms out, so no sound ends in a step.
std::vector<int16_t> toPcm(std::vector<float> signal, float peak) {
    // The last fade samples are scaled by i / fade, so the final sample becomes exactly 0. The
    // gain then takes the loudest sample to peak; an all-zero signal gets gain 0 and stays silent.
    const size_t fade = std::min<size_t>(signal.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) signal[signal.size() - 1 - i] *= float(i) / fade;
    float most = 0;
    for (float s : signal) most = std::max(most, std::fabs(s));
    const float gain = most > 0 ? peak / most : 0;
    std::vector<int16_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return out;
}

std::vector<float> click() {
    Noise noise;
    // 30 ms is 661 samples; the tone fades with a 4 ms time constant and the noise burst with 1.2
    // ms.
    std::vector<float> s(kRate * 30 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        s[i] = std::exp(-t / 0.004f) * (0.8f * std::sin(kTwoPi * 2300 * t) + 0.35f * std::sin(kTwoPi * 4100 * t)) +
               std::exp(-t / 0.0012f) * 0.6f * noise.next();
    }
    return s;
}

std::vector<float> slide() {
    Noise noise;
    BandPass filter;
    std::vector<float> s(kRate * 300 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const float u = float(i) / s.size();
        // sin squared rises and falls over the 300 ms, tilted down by up to 40% at the end; the
        // centre starts and ends at 500 Hz and peaks at 2700 Hz near u ≈ 0.42, where u^0.8 = 0.5.
        const float envelope = std::pow(std::sin(float(M_PI) * u), 2.0f) * (1.0f - 0.4f * u);
        const float centre = 500.0f + 2200.0f * std::sin(float(M_PI) * std::pow(u, 0.8f));
        s[i] = envelope * filter.step(noise.next(), centre, 1.6f);
    }
    return s;
}

std::vector<float> glue() {
    Noise noise;
    BandPass filter;
    std::vector<float> s(kRate * 140 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // The phase term (190 - 300t)t makes the pitch fall as the thock decays.
        const float thock = std::exp(-t / 0.03f) * std::sin(kTwoPi * (190.0f - 300.0f * t) * t);
        const float snap = std::exp(-t / 0.006f) * (std::sin(kTwoPi * 1250 * t) + 0.5f * std::sin(kTwoPi * 2650 * t));
        const float crack = std::exp(-t / 0.002f) * filter.step(noise.next(), 3000, 0.9f) * 3.0f;
        s[i] = 0.9f * thock + 0.55f * snap + crack;
    }
    return s;
}

// A bell-like note: a few partials, each fading at its own pace.
float bell(float frequency, float t, float length) {
    // Silent outside 0..length, so notes shifted by a negative offset stay silent until their
    // start; a 6 ms attack ramp and a 50 ms release avoid clicks.
    if (t < 0 || t > length) return 0;
    const float attack = std::min(1.0f, t / 0.006f);
    const float release = std::min(1.0f, (length - t) / 0.05f);
    const float body = std::sin(kTwoPi * frequency * t) * std::exp(-t / 0.9f) +
                       0.45f * std::sin(kTwoPi * 2 * frequency * t) * std::exp(-t / 0.35f) +
                       0.2f * std::sin(kTwoPi * 3 * frequency * t) * std::exp(-t / 0.18f);
    return attack * release * body;
}

std::vector<float> complete() {
    const float c5 = 523.25f, e5 = 659.26f, g5 = 783.99f, c6 = 1046.5f;
    // 1.5 s is 33075 samples. The arpeggio notes start at 0, 0.13 and 0.26 s and last 0.16 s,
    // overlapping by 0.03 s; the chord starts at 0.40 s and lasts 1.1 s, ending with the buffer.
    std::vector<float> s(kRate * 3 / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        float v = bell(c5, t, 0.16f) + bell(e5, t - 0.13f, 0.16f) + bell(g5, t - 0.26f, 0.16f);
        // Final chord, the top note ringing a little longer.
        const float chord = 0.40f, end = 1.5f - chord;
        v += 0.7f * (bell(c5, t - chord, end) + bell(e5, t - chord, end) + bell(g5, t - chord, end)) +
             bell(c6, t - chord, end);
        s[i] = v;
    }
    return s;
}

}  // namespace

// && stops at the first failing save, so later sounds are not written.
bool makeSounds(const std::string& folder) {
    return saveAsset(folder, "click.wav", encodeWave(toPcm(click(), 0.55f), kRate)) &&
           saveAsset(folder, "slide.wav", encodeWave(toPcm(slide(), 0.45f), kRate)) &&
           saveAsset(folder, "glue.wav", encodeWave(toPcm(glue(), 0.7f), kRate)) &&
           saveAsset(folder, "complete.wav", encodeWave(toPcm(complete(), 0.7f), kRate));
}

}  // namespace assetgen
