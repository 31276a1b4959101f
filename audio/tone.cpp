#include "audio/tone.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

float Clamp(float v, float lo, float hi)
{
    // NaN goes to the low end, so no NaN reaches the arithmetic below.
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

// A small linear congruential generator: the same noise on every platform.
struct Noise {
    std::uint32_t state = 0x12345678u;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388607.5 - 1.0;
    }
};

} // namespace

CTone ClampTone(const CTone& tone)
{
    CTone t = tone;
    t.frequency = Clamp(t.frequency, 20.0f, 20000.0f);
    t.seconds = Clamp(t.seconds, 0.0f, 10.0f);
    t.volume = Clamp(t.volume, 0.0f, 1.0f);
    t.attack = Clamp(t.attack, 0.0f, t.seconds);
    t.release = Clamp(t.release, 0.0f, t.seconds);
    const float ramps = t.attack + t.release;
    if (ramps > t.seconds && ramps > 0.0f) {
        const float scale = t.seconds / ramps;
        t.attack *= scale;
        t.release *= scale;
    }
    return t;
}

std::vector<std::int16_t> SynthesizeTone(const CTone& tone, int rate)
{
    const CTone t = ClampTone(tone);
    const auto frames = static_cast<std::int64_t>(std::lround(double{t.seconds} * rate));
    const auto attack = static_cast<std::int64_t>(std::lround(double{t.attack} * rate));
    const auto release = static_cast<std::int64_t>(std::lround(double{t.release} * rate));
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    const double peak = 32767.0 * double{t.volume};
    Noise noise;
    double level = 0.0;
    std::int64_t lastCycle = -1;
    for (std::int64_t i = 0; i < frames; ++i) {
        // From the frame number each time, so long tones do not drift.
        const double cycles = static_cast<double>(i) * double{t.frequency} / rate;
        const double cycle = std::floor(cycles);
        const double p = cycles - cycle;
        double v = 0.0;
        switch (t.wave) {
        case CTone::kSquare:
            v = p < 0.5 ? 1.0 : -1.0;
            break;
        case CTone::kTriangle:
            v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
            break;
        case CTone::kSawtooth:
            v = 2.0 * p - 1.0;
            break;
        case CTone::kSine:
            v = std::sin(2.0 * kPi * p);
            break;
        case CTone::kNoise:
            if (static_cast<std::int64_t>(cycle) != lastCycle) {
                lastCycle = static_cast<std::int64_t>(cycle);
                level = noise.Next();
            }
            v = level;
            break;
        }
        double envelope = 1.0;
        if (i < attack)
            envelope = static_cast<double>(i) / static_cast<double>(attack);
        const std::int64_t left = frames - i; // frames to go, this one included
        if (left <= release)
            envelope =
                std::min(envelope, static_cast<double>(left - 1) / static_cast<double>(release));
        const auto s = static_cast<std::int16_t>(std::lround(v * peak * envelope));
        out[static_cast<std::size_t>(i) * 2] = s;
        out[static_cast<std::size_t>(i) * 2 + 1] = s;
    }
    return out;
}
