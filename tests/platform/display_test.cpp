// Where the program finds no display to open its window on: SDL2 would settle
// for a driver without a screen and the program would run unseen forever.
// Instead it must say so in the fatal line and exit 1, unless the user asked
// for such a driver by name.

#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/program_run.h"
#include "tests/harness/xvfb.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace {

using testsupport::ProcessOptions;
using testsupport::TempDir;

const std::string kNoDisplayLine = "Error in CSDL::Init : no display to open the window on; set "
                                   "DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n";

// An X display number with no server behind it.
std::string UnusedDisplay()
{
    for (int n = 4099;; ++n) {
        struct stat st;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (stat(socket.c_str(), &st) != 0 && stat(lock.c_str(), &st) != 0)
            return ":" + std::to_string(n);
    }
}

// Nothing chosen: no display of either kind, no driver named.
testsupport::Env Headless(const TempDir& dir)
{
    testsupport::Env env = testsupport::OffscreenEnv(dir);
    env["SDL_VIDEODRIVER"] = std::nullopt;
    return env;
}

struct NoDisplayCase {
    const char* name;
    const char* variable; // what the user set, or nullptr
    std::string value;
};

std::ostream& operator<<(std::ostream& os, const NoDisplayCase& c)
{
    return os << c.name;
}

class SystemNoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(SystemNoDisplay, SaysSoAndExitsOne)
{
    const NoDisplayCase& c = GetParam();
    TempDir dir;
    ProcessOptions opts;
    opts.argv = {testsupport::ProgramPath()};
    opts.env = testsupport::WithoutLeakCheck(Headless(dir));
    if (c.variable != nullptr)
        opts.env[c.variable] = c.value;

    // A few seconds at most: SDL2 gives up on every real driver quickly. The
    // bound only stops a program that would otherwise spin for ever.
    const auto r = testsupport::RunProcess(opts, std::chrono::seconds(10));
    ASSERT_TRUE(r.exited) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, kNoDisplayLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemNoDisplay,
    ::testing::Values(NoDisplayCase{"NothingSet", nullptr, ""},
                      NoDisplayCase{"DisplayWithoutServer", "DISPLAY", UnusedDisplay()},
                      NoDisplayCase{"WaylandWithoutCompositor", "WAYLAND_DISPLAY",
                                    "glowfield-no-such-compositor"},
                      // Set but empty names no driver: SDL2 falls back as when unset.
                      NoDisplayCase{"DriverListEmpty", "SDL_VIDEODRIVER", ""}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& param) { return param.param.name; });

// The program under `env` runs as before: frames are presented, and a quit
// request still ends it with status 0 and nothing printed.
void ExpectRunsAsBefore(const TempDir& dir, const testsupport::Env& env)
{
    const std::string log = dir.File("shim.log");
    ProcessOptions opts;
    opts.argv = {testsupport::ProgramPath()};
    opts.env = testsupport::WithShim(env, log);

    testsupport::Process p(opts);
    const bool presented =
        testsupport::WaitForFileContaining(log, "SDL_RenderPresent", systemtest::kWindowTimeout);
    p.Signal(SIGTERM);
    const auto r = p.Wait(systemtest::kRunTimeout);
    ASSERT_TRUE(presented) << "no frame presented; stdout: " << r.out;
    ASSERT_TRUE(r.exited) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

// Named on purpose, in any case and anywhere in SDL2's list, the offscreen
// driver runs the program as before.
class SystemOffscreenAsked : public ::testing::TestWithParam<const char*> {};

TEST_P(SystemOffscreenAsked, RunsAsBefore)
{
    TempDir dir;
    testsupport::Env env = Headless(dir);
    env["SDL_VIDEODRIVER"] = GetParam();
    ExpectRunsAsBefore(dir, env);
}

INSTANTIATE_TEST_SUITE_P(Names, SystemOffscreenAsked,
                         ::testing::Values("offscreen", "OffScreen", "x11,offscreen",
                                           "offscreen,x11"));

// With a display and no driver named, SDL2 takes the display's own driver,
// which is no driver without a screen: the program runs as always.
TEST(SystemDisplayFound, RunsWithNoDriverNamed)
{
    TempDir dir;
    testsupport::XvfbServer xvfb;
    testsupport::Env env = testsupport::X11Env(dir, xvfb);
    env["SDL_VIDEODRIVER"] = std::nullopt;
    ExpectRunsAsBefore(dir, env);
}

// The dummy driver, named on purpose, is honoured too: it gets past set-up's
// first step and fails where it always has, for want of an accelerated
// renderer.
TEST(SystemDummyAsked, IsHonouredUpToTheRenderer)
{
    TempDir dir;
    ProcessOptions opts;
    opts.argv = {testsupport::ProgramPath()};
    opts.env = testsupport::WithoutLeakCheck(Headless(dir));
    opts.env["SDL_VIDEODRIVER"] = "dummy";
    const auto r = testsupport::RunProcess(opts, systemtest::kRunTimeout);
    ASSERT_TRUE(r.exited) << r.Describe();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.rfind("Error in CSDL::CreateRenderer : ", 0), 0u) << r.out;
}

} // namespace
