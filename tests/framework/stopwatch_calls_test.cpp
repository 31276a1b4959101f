#include "platform/stopwatch.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/shim.h"
#include "tests/support/timeouts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

std::uint32_t Bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The probe's stopwatch and pause calls, run once under the shim: what it
// printed and the counter, frequency and delay calls that reached SDL2.
struct ProbeRun {
    std::vector<std::string> printed;
    std::vector<ShimCall> calls; // only the stopwatch's three functions
};

ProbeRun RunProbe()
{
    TempDir dir;
    const std::string log = dir.File("calls.log");
    ProcessOptions options;
    options.argv = {GLOWFIELD_STOPWATCH_PROBE_PATH};
    options.env = ShimEnv(log);
    const ProcessResult result = RunProcess(options, Scaled(std::chrono::seconds(20)));
    EXPECT_TRUE(result.exited && result.exitCode == 0) << result.Describe() << "\n" << result.err;

    ProbeRun run;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);)
        run.printed.push_back(line);
    for (const ShimCall& c : ReadShimLog(log))
        if (c.name == "SDL_GetPerformanceCounter" || c.name == "SDL_GetPerformanceFrequency" ||
            c.name == "SDL_Delay")
            run.calls.push_back(c);
    return run;
}

std::string Sequence(const std::vector<ShimCall>& calls)
{
    std::string s;
    for (const ShimCall& c : calls) {
        s += c.name == "SDL_GetPerformanceCounter"     ? "counter"
             : c.name == "SDL_GetPerformanceFrequency" ? "frequency"
                                                       : "delay " + c.args.at(0);
        s += "; ";
    }
    return s;
}

std::uint64_t Value(const ShimCall& c)
{
    return std::strtoull(c.result.c_str(), nullptr, 10);
}

TEST(StopwatchCalls, CounterThenFrequencyOnEveryReadingAndDelaysPassedOn)
{
    const ProbeRun run = RunProbe();
    // Reading (no mark yet), StartTimer, Delay(0), reading, Delay(3), reading:
    // the frequency is asked for again each time, after the counter.
    EXPECT_EQ(Sequence(run.calls), "counter; frequency; counter; delay 0; counter; frequency; "
                                   "delay 3; counter; frequency; ");
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// "reading 0x1.8p+3" -> the float printed.
float ReadingOf(const std::string& line)
{
    EXPECT_EQ(line.rfind("reading ", 0), 0u) << line;
    return static_cast<float>(std::strtod(line.c_str() + 8, nullptr));
}

TEST(StopwatchCalls, EachReadingIsComputedFromItsOwnTwoCalls)
{
    const ProbeRun run = RunProbe();
    ASSERT_EQ(run.calls.size(), 9u) << Sequence(run.calls);
    ASSERT_EQ(run.printed.size(), 4u) << Joined(run.printed);

    // Before the first StartTimer the mark is zero: the whole counter.
    const float first = ReadingOf(run.printed[0]);
    EXPECT_EQ(Bits(first), Bits(CountsToMs(0, Value(run.calls[0]), Value(run.calls[1])))) << first;

    // StartTimer keeps the counter's value as the mark ...
    const std::uint64_t mark = Value(run.calls[2]);
    EXPECT_EQ(run.printed[1], "mark " + std::to_string(mark));

    // ... and both later readings measure from it, each with the counter and
    // frequency asked for at that reading.
    const float second = ReadingOf(run.printed[2]);
    const float third = ReadingOf(run.printed[3]);
    EXPECT_EQ(Bits(second), Bits(CountsToMs(mark, Value(run.calls[4]), Value(run.calls[5]))))
        << second;
    EXPECT_EQ(Bits(third), Bits(CountsToMs(mark, Value(run.calls[7]), Value(run.calls[8]))))
        << third;
    // The three-millisecond pause lies between the mark and the last reading.
    EXPECT_GE(third, 3.0f);
}

} // namespace
