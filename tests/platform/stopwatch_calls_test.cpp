// The stopwatch and the pause of the global input object as the probe runs
// them under the shim: which SDL2 calls they make, in which order, and what
// CInput::ElapsedMs reads when the shim decides what the counter and the
// frequency say.

#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/shim.h"
#include "tests/harness/timeouts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

struct ProbeRun {
    std::vector<std::string> printed;
    std::vector<ShimCall> calls; // only the stopwatch's three functions
};

// Runs the probe with `commands` under the shim; a non-empty `counter` and
// `frequency` are the values the shim hands out, one per call.
ProbeRun RunProbe(const std::vector<std::string>& commands, const std::string& counter = "",
                  const std::string& frequency = "")
{
    TempDir dir;
    const std::string log = dir.File("calls.log");
    ProcessOptions options;
    options.argv = {ProbePath(), "timer"};
    options.argv.insert(options.argv.end(), commands.begin(), commands.end());
    options.argv.push_back("quit");
    options.env = WithShim({}, log);
    if (!counter.empty())
        options.env["GLOWFIELD_SHIM_COUNTER"] = counter;
    if (!frequency.empty())
        options.env["GLOWFIELD_SHIM_FREQUENCY"] = frequency;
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

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

TEST(StopwatchCalls, CounterThenFrequencyOnEveryReadingAndDelaysPassedOn)
{
    const ProbeRun run = RunProbe({"read", "start", "delay", "0", "read", "delay", "3", "read"});
    // The frequency is asked for again each time, after the counter; the
    // pauses reach SDL2 unchanged; a real pause lies between mark and reading.
    EXPECT_EQ(Sequence(run.calls), "counter; frequency; counter; delay 0; counter; frequency; "
                                   "delay 3; counter; frequency; ");
    ASSERT_EQ(run.printed.size(), 4u) << Joined(run.printed);
    EXPECT_GE(std::strtod(run.printed[3].c_str() + 8, nullptr), 3.0) << run.printed[3];
}

// "reading 0x1.8p+3" for the float `ms`.
std::string Reading(float ms)
{
    char text[64];
    std::snprintf(text, sizeof text, "reading %a", static_cast<double>(ms));
    return text;
}

// Each command list runs against counter and frequency values chosen here;
// every reading must be exactly the float given.
struct Controlled {
    const char* what;
    std::vector<std::string> commands;
    const char* counter;   // one value per counter call, in order
    const char* frequency; // one per frequency call
    std::vector<std::string> printed;
};

const Controlled kControlled[] = {
    // Before the first start the mark is zero: the counter's whole value.
    {"no mark yet", {"read"}, "15000000", "10000000", {Reading(1500.0f)}},
    {"one and a half seconds",
     {"start", "read"},
     "5000000,20000000",
     "10000000",
     {"mark 5000000", Reading(1500.0f)}},
    // One count behind the mark wraps to 2^64 - 1 counts, a float 2^64.
    {"counter one behind the mark",
     {"start", "read"},
     "1,0",
     "10000000",
     {"mark 1", Reading(0x1.a36e2ep+50f)}},
    // 16,777,217 counts narrow to 16,777,216 before the scaling by 1000:
    // 1677.7215576171875, not 1677.7216796875, the float nearest 1677.7217.
    {"narrowed before scaling",
     {"start", "read"},
     "0,16777217",
     "10000000",
     {"mark 0", Reading(0x1.a36e2ep+10f)}},
    {"same difference across the wrap",
     {"start", "read"},
     "18446744073692774400,1",
     "10000000",
     {"mark 18446744073692774400", Reading(0x1.a36e2ep+10f)}},
    {"a nanosecond counter",
     {"start", "read"},
     "1000000000000,1000016666667",
     "1000000000",
     {"mark 1000000000000", Reading(0x1.0aaaacp+4f)}},
    // Readings never move the mark, and each asks for the frequency afresh.
    {"two readings from one mark, the frequency doubling between them",
     {"start", "read", "read"},
     "100,10000100,10000100",
     "10000000,20000000",
     {"mark 100", Reading(1000.0f), Reading(500.0f)}},
    // A new start moves the mark; the readings before it stand.
    {"a second start",
     {"start", "read", "start", "read"},
     "0,30000000,40000000,45000000",
     "10000000",
     {"mark 0", Reading(3000.0f), "mark 40000000", Reading(500.0f)}},
};

void PrintTo(const Controlled& c, std::ostream* os)
{
    *os << c.what;
}

class StopwatchControlled : public ::testing::TestWithParam<Controlled> {};

TEST_P(StopwatchControlled, ReadsTheExactFloat)
{
    const Controlled& c = GetParam();
    const ProbeRun run = RunProbe(c.commands, c.counter, c.frequency);
    EXPECT_EQ(Joined(run.printed), Joined(c.printed)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Stopwatch, StopwatchControlled, ::testing::ValuesIn(kControlled),
                         [](const ::testing::TestParamInfo<Controlled>& param) {
                             std::string name;
                             for (const char* p = param.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
