#include "platform/stopwatch.h"
#include "tests/kit/exact.h"
#include <glowfield/input.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace {

using testsupport::Bits;

struct Reading {
    const char* what;
    std::uint64_t start;
    std::uint64_t now;
    std::uint64_t frequency;
    float ms; // compared bit for bit
};

std::ostream& operator<<(std::ostream& os, const Reading& r)
{
    return os << r.what << ": " << r.start << " to " << r.now << " at " << r.frequency << "/s";
}

constexpr std::uint64_t kTenMHz = 10'000'000;
constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

const Reading kReadings[] = {
    {"one and a half seconds", 5'000'000, 20'000'000, kTenMHz, 1500.0f},
    // One count behind the mark wraps to 2^64 - 1 counts, which a float holds
    // as 2^64; 2^64 * 1000 / 10^7 rounds to this float.
    {"counter one behind the mark", 1, 0, kTenMHz, 1844674360770560.0f},
    {"counter at the top, mark at zero", 0, kAll, kTenMHz, 1844674360770560.0f},
    // 16,777,217 counts need 25 bits; narrowed first they are 16,777,216, so
    // the reading is 1677.7216 rounded from below, not the float nearest to
    // 1677.7217 (1677.7216796875).
    {"narrowed before scaling", 0, 16'777'217, kTenMHz, 1677.7215576171875f},
    {"same difference far up the counter", kAll - 16'777'216, 0, kTenMHz, 1677.7215576171875f},
    {"no time at all", 123'456'789, 123'456'789, kTenMHz, 0.0f},
    {"a millisecond counter", 0, 1000, 1000, 1000.0f},
    // A nanosecond counter: 16,666,667 counts fit in 24 bits and stay exact;
    // 16666.667 / 1000 rounds once in double, then to the float.
    {"one frame at 1 GHz", 1'000'000'000'000, 1'000'016'666'667, 1'000'000'000, 16.666667f},
};

class CountsToMsTest : public ::testing::TestWithParam<Reading> {};

TEST_P(CountsToMsTest, GivesTheExactFloat)
{
    const Reading& r = GetParam();
    const float got = CountsToMs(r.start, r.now, r.frequency);
    EXPECT_EQ(Bits(got), Bits(r.ms)) << r.what << ": got " << got << ", expected " << r.ms;
}

INSTANTIATE_TEST_SUITE_P(Stopwatch, CountsToMsTest, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<Reading>& param) {
                             std::string name;
                             for (const char* c = param.param.what; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(Stopwatch, NarrowingHappensBeforeTheScaling)
{
    // Scaled first, the same difference would read as the nearest float.
    EXPECT_NE(Bits(CountsToMs(0, 16'777'217, kTenMHz)), Bits(1677.7216796875f));
    EXPECT_GT(CountsToMs(1, 0, kTenMHz), 0.0f);
}

// The members on the global input object, against SDL2's real counter: each
// reading must lie between what the counter said just before and just after.
class InputStopwatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // The exact time in long double, widened by the float rounding of the
    // reading (a few parts in 2^24), so the bound shares nothing with the
    // reading's own arithmetic.
    static void ExpectReadingFrom(std::uint64_t mark)
    {
        const long double frequency = SDL_GetPerformanceFrequency();
        const std::uint64_t before = SDL_GetPerformanceCounter();
        const float ms = g_input.ElapsedMs();
        const std::uint64_t after = SDL_GetPerformanceCounter();
        const long double slack = 1.0L / (1 << 22);
        EXPECT_GE(ms, (before - mark) * 1000.0L / frequency * (1.0L - slack));
        EXPECT_LE(ms, (after - mark) * 1000.0L / frequency * (1.0L + slack));
    }
};

TEST_F(InputStopwatchTest, MarkIsZeroUntilTheFirstStart)
{
    EXPECT_EQ(g_input.timerStart, 0u);
    // So a reading is the counter's whole value in milliseconds.
    ExpectReadingFrom(0);
    EXPECT_EQ(g_input.timerStart, 0u);
}

TEST_F(InputStopwatchTest, StartTakesTheCounterAsTheMark)
{
    const std::uint64_t before = SDL_GetPerformanceCounter();
    g_input.StartTimer();
    const std::uint64_t after = SDL_GetPerformanceCounter();
    EXPECT_GE(g_input.timerStart, before);
    EXPECT_LE(g_input.timerStart, after);
}

TEST_F(InputStopwatchTest, ReadingsMeasureFromTheLatestStart)
{
    g_input.StartTimer();
    const std::uint64_t first = g_input.timerStart;
    ExpectReadingFrom(first);
    ExpectReadingFrom(first);
    EXPECT_EQ(g_input.timerStart, first); // reading never moves the mark

    SDL_Delay(2);
    g_input.StartTimer();
    EXPECT_GT(g_input.timerStart, first);
    ExpectReadingFrom(g_input.timerStart);
}

TEST_F(InputStopwatchTest, DelayPausesAtLeastThatLong)
{
    g_input.StartTimer();
    g_input.Delay(20);
    EXPECT_GE(g_input.ElapsedMs(), 20.0f);
}

} // namespace
