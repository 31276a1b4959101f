// The arithmetic of CInput::WaitForNextFrame, on counter values.
#include "platform/stopwatch.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint64_t kMax = ~std::uint64_t{0};
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

TEST(Pacing, CountsUntilTheDeadline)
{
    const struct {
        std::uint64_t deadline, now, want;
    } cases[] = {
        {100, 40, 60}, {100, 100, 0}, {100, 101, 0}, {5, kMax - 4, 10}, {kMax - 4, 5, 0},
        // Half the counter's range ahead is as far as a deadline can be; a
        // difference of 2^63 or more is one that has passed.
        {kHalf - 1, 0, kHalf - 1}, {kHalf, 0, 0}, {kHalf + 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountsUntil(c.deadline, c.now), c.want) << c.deadline << " " << c.now;
}

TEST(Pacing, WaitsWholeMillisecondsRoundedUp)
{
    const struct {
        std::uint64_t counts, frequency;
        std::uint32_t want;
    } cases[] = {
        {0, 1000, 0},
        {1, 1000, 1},
        {1, 10000000, 1},
        {16666667, 1000000000, 17},
        {16000000, 1000000000, 16},
        {16000001, 1000000000, 17},
        {5000, 1000, 5000},
        {kMax, 1000, 0xFFFFFFFFu},
        {kMax, 1, 0xFFFFFFFFu},
        // Just below the longest pause in whole seconds, and where whole
        // seconds and the rounded-up rest would pass 2^32 - 1 ms.
        {4294966ull * 1000 + 999, 1000, 4294966999u},
        {4294967ull * 1000 + 999, 1000, 0xFFFFFFFFu},
        {4294967ull * 1000 + 296, 1000, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaitMs(c.counts, c.frequency), c.want) << c.counts << " at " << c.frequency;
}

TEST(Pacing, DeadlinesFollowAtExactIntervalsUntilTheLoopFallsBehind)
{
    const struct {
        const char* what;
        std::uint64_t deadline, now, period, want;
    } cases[] = {
        {"woke on time", 1000, 1000, 100, 1100},
        {"woke late: the next frame is shorter", 1000, 1030, 100, 1100},
        {"late by almost a period", 1000, 1099, 100, 1100},
        {"a period behind: afresh", 1000, 1100, 100, 1200},
        {"far behind: afresh", 1000, 5000, 100, 5100},
        {"across the counter's wrap", kMax - 10, kMax - 10, 100, 89},
        {"no period", 1000, 1500, 0, 1500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextDeadline(c.deadline, c.now, c.period), c.want) << c.what;
}

} // namespace
