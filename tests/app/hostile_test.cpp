// The real program against what a desktop can throw at it from outside:
// command lines it must ignore however large or malformed, and the signals
// that SDL2 turns into a quit request.

#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/reliability.h"
#include "tests/harness/shim.h"
#include "tests/harness/window_run.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Command lines

// Arguments that are not valid UTF-8, or are empty, or look like options or
// format strings.
const std::vector<std::string> kOddArguments = {
    "",
    " ",
    "\xff",
    "\xfe\xff",
    "\xc3\x28",         // a lead byte followed by no continuation
    "\xc0\xaf",         // overlong '/'
    "\xe0\x80\xaf",     // overlong again, three bytes
    "\xed\xa0\x80",     // a UTF-16 surrogate
    "\xf4\x90\x80\x80", // beyond U+10FFFF
    "\xe2\x82",         // cut short
    "\x80\x80\x80",     // continuation bytes alone
    "%s%s%s%n%n",
    "--",
    "-",
    "--help",
    "-psn_0_12345",
    "SDL_VIDEODRIVER=nonexistent",
    "\t\r\n",
    "\x1b[2J",
};

struct CommandLine {
    const char* name;
    std::vector<std::string> arguments;
};

CommandLine ThousandsOfOddArguments()
{
    CommandLine c{"ThousandsOfOddArguments", {}};
    for (int i = 0; i < 5000; ++i)
        c.arguments.push_back(kOddArguments[static_cast<std::size_t>(i) % kOddArguments.size()] +
                              (i % 7 == 0 ? std::string() : std::to_string(i)));
    return c;
}

CommandLine TenThousandEmptyArguments()
{
    return {"TenThousandEmptyArguments", std::vector<std::string>(10000, std::string())};
}

CommandLine OneHugeInvalidArgument()
{
    // Linux takes at most 128 KiB per argument.
    std::string huge(120000, '\xff');
    for (std::size_t i = 0; i < huge.size(); i += 3)
        huge[i] = '\xc3';
    return {"OneHugeInvalidArgument", {huge, "", huge.substr(0, 1000)}};
}

void PrintTo(const CommandLine& c, std::ostream* os)
{
    *os << c.name;
}

class HostileCommandLine : public ::testing::TestWithParam<CommandLine> {};

TEST_P(HostileCommandLine, IsIgnoredSamePictureAndStatusZero)
{
    const CommandLine& line = GetParam();
    testsupport::WindowRun::Options options;
    options.argv = {testsupport::ProgramPath()};
    options.argv.insert(options.argv.end(), line.arguments.begin(), line.arguments.end());
    options.shim = true;
    testsupport::WindowRun run(options);
    testsupport::Process& program = run.Program();

    std::int64_t bytes = 0;
    for (const std::string& a : line.arguments)
        bytes += static_cast<std::int64_t>(a.size()) + 1;
    reliability::Figure("arguments", static_cast<std::int64_t>(line.arguments.size()));
    reliability::Figure("argument_bytes", bytes);

    ASSERT_EQ(run.WaitForReferencePicture(20s), "");

    // What the process was really started with, as the kernel keeps it.
    const std::string cmdline =
        testsupport::ReadFile("/proc/" + std::to_string(program.Pid()) + "/cmdline");
    const auto seen = static_cast<std::int64_t>(std::count(cmdline.begin(), cmdline.end(), '\0'));
    reliability::Figure("arguments_seen_by_the_process", seen - 1);
    EXPECT_EQ(seen - 1, static_cast<std::int64_t>(line.arguments.size()));

    testsupport::ExpectCleanExit(run.Close(30s));
}

INSTANTIATE_TEST_SUITE_P(Arguments, HostileCommandLine,
                         ::testing::Values(ThousandsOfOddArguments(), TenThousandEmptyArguments(),
                                           OneHugeInvalidArgument()),
                         [](const ::testing::TestParamInfo<CommandLine>& param) {
                             return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------
// Signals

struct SignalCase {
    const char* name;
    // Sent back to back. SDL2 gives the signals back to their default action
    // when it quits, so one that arrived after the shutdown had begun would
    // end the process the ordinary way; a burst lands while the loop runs.
    std::vector<int> signals;
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

// SDL2 catches SIGTERM and SIGINT and queues a quit request, so the program
// shuts down as after a close: status 0, everything released. (The program
// gets default signal dispositions from the test; a shell's background job
// would start it with SIGINT ignored, and then SDL2 leaves SIGINT alone.)
TEST_P(QuitSignal, EndsWithACleanShutdownAndStatusZero)
{
    const SignalCase& c = GetParam();
    testsupport::WindowRun run({{}, {}, true, {}});
    testsupport::Process& program = run.Program();
    const std::string log = run.Log();
    ASSERT_EQ(run.WaitForReferencePicture(20s), "");

    reliability::ShimLogFollower before(log);
    before.Poll();
    const auto sent = std::chrono::steady_clock::now();
    // The signals arrive together, as from one burst: the program is held
    // while they are sent, so it cannot get through its shutdown, where
    // SDL2 gives the signals back their default action, between two of
    // them.
    program.Signal(SIGSTOP);
    for (int sig : c.signals)
        program.Signal(sig);
    program.Signal(SIGCONT);
    const testsupport::ProcessResult r = program.Wait(30s);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - sent)
                        .count();

    const std::vector<testsupport::ShimCall> calls = testsupport::ReadShimLog(log);
    reliability::Figure("frames_before_signal", before.Presents());
    reliability::Figure(
        "frames_in_all",
        static_cast<std::int64_t>(testsupport::CallsNamed(calls, "SDL_RenderPresent").size()));
    reliability::Figure("ms_from_signal_to_exit", static_cast<std::int64_t>(ms));

    testsupport::ExpectCleanExit(r);

    // The quit request came through the event queue, and the shutdown that
    // followed released everything in order, once, after the last frame.
    bool quitTaken = false;
    for (const testsupport::ShimCall& call : calls)
        if (testsupport::TookQuitEvent(call))
            quitTaken = true;
    EXPECT_TRUE(quitTaken) << "no SDL_QUIT event was taken from the queue";
    std::vector<std::string> tail;
    for (const testsupport::ShimCall& call : calls)
        if (call.name != "SDL_PollEvent" && call.name != "#")
            tail.push_back(call.name);
    ASSERT_GE(tail.size(), 5u);
    const std::vector<std::string> expected = {"SDL_RenderPresent", "SDL_DestroyTexture",
                                               "SDL_DestroyRenderer", "SDL_DestroyWindow",
                                               "SDL_Quit"};
    EXPECT_EQ(std::vector<std::string>(tail.end() - 5, tail.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, QuitSignal,
    ::testing::Values(SignalCase{"Term", {SIGTERM}}, SignalCase{"Int", {SIGINT}},
                      SignalCase{"IntThenTerm", {SIGINT, SIGTERM}},
                      SignalCase{"TermThreeTimes", {SIGTERM, SIGTERM, SIGTERM}}),
    [](const ::testing::TestParamInfo<SignalCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
