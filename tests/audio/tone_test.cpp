// The tone generator's waves, envelope and clamping, on the samples it makes.

#include "audio/tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Calls SynthesizeTone on short, exactly computable tones and checks the 16-bit samples it
// returns. Plain builds a full-volume CTone whose period is a whole number of frames, and the
// tests change just the fields they are about. The result is stereo with the two sides
// interleaved, so frame n sits at indexes 2n and 2n + 1. The frame counts written into the tests
// hold only at this rate.
constexpr int kRate = 44100;

// 441 Hz: exactly 100 frames a period. Full peak (32767), no ramps.
CTone Plain(CTone::Wave wave, float seconds = 0.1f)
{
    CTone t;
    t.wave = wave;
    t.frequency = 441.0f;
    t.seconds = seconds;
    t.volume = 1.0f;
    t.attack = 0.0f;
    t.release = 0.0f;
    return t;
}

struct WaveCase {
    CTone::Wave wave;
    int frame;
    int value;
};

TEST(Tone, WavesTakeTheirStatedValues)
{
    const double pi = 3.14159265358979323846;
    // The level is the wave at phase (frame mod 100) / 100, times 32767, rounded. Triangle at 10:
    // (4 x 0.10 - 1) x 32767 = -19660.2, so -19660. Sawtooth at 75: 0.5 x 32767 = 16383.5, which
    // rounds away from zero to 16384. Frames 100 and 199 lie in the second period and check that
    // the phase wraps.
    const WaveCase cases[] = {
        {CTone::kSquare, 0, 32767},
        {CTone::kSquare, 49, 32767},
        {CTone::kSquare, 50, -32767},
        {CTone::kSquare, 99, -32767},
        {CTone::kSquare, 100, 32767},
        {CTone::kTriangle, 0, -32767},
        {CTone::kTriangle, 25, 0},
        {CTone::kTriangle, 50, 32767},
        {CTone::kTriangle, 75, 0},
        {CTone::kTriangle, 10, -19660},
        {CTone::kSawtooth, 0, -32767},
        {CTone::kSawtooth, 50, 0},
        {CTone::kSawtooth, 75, 16384},
        {CTone::kSawtooth, 199, 32112},
        {CTone::kSine, 0, 0},
        {CTone::kSine, 25, 32767},
        {CTone::kSine, 75, -32767},
        {CTone::kSine, 12, static_cast<int>(std::lround(32767 * std::sin(2 * pi * 0.12)))},
    };
    for (const WaveCase& c : cases) {
        const std::vector<std::int16_t> s = SynthesizeTone(Plain(c.wave), kRate);
        // 0.1 s is 4410 frames of two samples. The test must stop on a wrong size, since the
        // indexing below would read past a shorter result.
        ASSERT_EQ(s.size(), 2u * 4410) << "wave " << c.wave;
        EXPECT_EQ(s[2 * static_cast<std::size_t>(c.frame)], c.value)
            << "wave " << c.wave << " frame " << c.frame;
        EXPECT_EQ(s[2 * static_cast<std::size_t>(c.frame) + 1], c.value) << "right side";
    }
}

TEST(Tone, NoiseHoldsOneLevelAPeriodAndRepeatsItself)
{
    const std::vector<std::int16_t> s = SynthesizeTone(Plain(CTone::kNoise, 10.0f), kRate);
    // A second call must give the same noise, so no random state may carry over from one tone to
    // the next.
    EXPECT_EQ(s, SynthesizeTone(Plain(CTone::kNoise, 10.0f), kRate));
    double sum = 0;
    int changes = 0;
    // Halved for the two sides, then 100 frames a period: 441000 frames give 4410 levels.
    const std::size_t periods = s.size() / 2 / 100;
    for (std::size_t p = 0; p < periods; ++p) {
        const std::int16_t level = s[2 * p * 100];
        for (std::size_t i = 0; i < 100; ++i)
            ASSERT_EQ(s[2 * (p * 100 + i)], level) << "period " << p << " frame " << i;
        if (p > 0 && level != s[2 * (p - 1) * 100])
            ++changes;
        sum += level;
    }
    // 4410 levels: nearly all differ from the one before, and they centre
    // on zero (the standard error of their mean is under 1% of the peak).
    EXPECT_GT(changes, static_cast<int>(periods) - 5);
    EXPECT_LT(std::fabs(sum / static_cast<double>(periods)), 0.05 * 32767);
}

TEST(Tone, EnvelopeRisesFromAndFallsToSilence)
{
    CTone t = Plain(CTone::kSquare);
    t.attack = 0.01f;  // 441 frames
    t.release = 0.02f; // 882 frames
    t.volume = 0.5f;
    const std::vector<std::int16_t> s = SynthesizeTone(t, kRate);
    ASSERT_EQ(s.size(), 2u * 4410);
    // 16383.5 lies between two sample values, so the expectations round it: the flat part is
    // 16384, and frame 220 of the rise is 8173. The frames picked fall in the positive half of the
    // square wave, so they need no sign.
    const double peak = 32767 * 0.5;
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[2 * 220], std::lround(peak * 220 / 441));
    EXPECT_EQ(s[2 * 441], std::lround(peak));
    EXPECT_EQ(s[2 * 2000], std::lround(peak));
    // 882 frames to go (this one included) at frame 3528: 881 / 882 of the
    // peak, and the last frame is silent.
    EXPECT_EQ(s[2 * 3528], std::lround(peak * 881 / 882));
    EXPECT_EQ(s[2 * 4409], 0);
    for (std::size_t i = 0; i < 4410; ++i)
        ASSERT_LE(std::abs(s[2 * i]), std::lround(peak)) << "frame " << i;
}

TEST(Tone, OutOfRangeValuesAreClamped)
{
    struct Case {
        const char* name;
        CTone in;
        CTone same; // makes the same samples
    };
    auto with = [](float frequency, float seconds, float volume, float attack, float release) {
        CTone t = Plain(CTone::kSawtooth);
        t.frequency = frequency;
        t.seconds = seconds;
        t.volume = volume;
        t.attack = attack;
        t.release = release;
        return t;
    };
    // The last ramp pair, 0.3 and 0.2 on a 0.1 s tone, must come out as 0.05 each, not as 0.06 and
    // 0.04. Shrinking both in their 3 : 2 ratio would fail; cutting each to the tone's length
    // first gives the equal halves.
    const Case cases[] = {
        {"frequency below 20 Hz", with(1.0f, 0.2f, 1, 0, 0), with(20.0f, 0.2f, 1, 0, 0)},
        {"frequency NaN", with(std::nanf(""), 0.2f, 1, 0, 0), with(20.0f, 0.2f, 1, 0, 0)},
        {"frequency above 20 kHz", with(1e6f, 0.2f, 1, 0, 0), with(20000.0f, 0.2f, 1, 0, 0)},
        {"volume above 1", with(441, 0.1f, 3, 0, 0), with(441, 0.1f, 1, 0, 0)},
        {"ramps longer than the tone", with(441, 0.1f, 1, 0.06f, 0.06f),
         with(441, 0.1f, 1, 0.05f, 0.05f)},
        {"ramps longer than the tone, each", with(441, 0.1f, 1, 0.3f, 0.2f),
         with(441, 0.1f, 1, 0.05f, 0.05f)},
        {"negative ramps", with(441, 0.1f, 1, -1, -1), with(441, 0.1f, 1, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SynthesizeTone(c.in, kRate), SynthesizeTone(c.same, kRate)) << c.name;

    EXPECT_EQ(SynthesizeTone(with(441, 99.0f, 1, 0, 0), kRate).size(), 2u * 441000)
        << "10 s at most";
    EXPECT_TRUE(SynthesizeTone(with(441, -1.0f, 1, 0, 0), kRate).empty());
    // Without a lower limit of 0, a volume of -2 would turn the wave upside down instead of muting
    // it.
    for (std::int16_t v : SynthesizeTone(with(441, 0.1f, -2, 0, 0), kRate))
        ASSERT_EQ(v, 0) << "a negative volume is silence";
}

} // namespace
