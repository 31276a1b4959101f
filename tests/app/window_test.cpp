// The program end to end on a real X server: the window, its pixels as the
// server has them, and how it ends.

#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/program_run.h"
#include "tests/harness/shim.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/harness/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Process;
using testsupport::ProcessOptions;
using testsupport::ReadShimLog;
using testsupport::TempDir;

// The command line is accepted and ignored: odd arguments change nothing.
const std::vector<std::string> kCommandLines[] = {
    {},
    {"--help", "-w", "10", "", "quit", "--title=Other",
     "\xc3\xbcn\xc3\xaf c\xc3\xb8"
     "d\xc3\xa9"},
};

class SystemWindow : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SystemWindow, ShowsTheReferencePictureAndEndsWithStatusZeroOnClose)
{
    testsupport::WindowRun::Options options;
    options.argv = {testsupport::ProgramPath()};
    options.argv.insert(options.argv.end(), GetParam().begin(), GetParam().end());
    testsupport::WindowRun run(options);

    ASSERT_EQ(run.WaitForReferencePicture(systemtest::kWindowTimeout), "");
    const auto size = testsupport::WindowSize(run.X(), run.Window());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, 600);
    EXPECT_EQ(size->second, 600);
    testsupport::ExpectCleanExit(run.Close(systemtest::kRunTimeout));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SystemWindow, ::testing::ValuesIn(kCommandLines),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& param) {
                             return param.param.empty() ? std::string("NoArguments")
                                                        : std::string("OddArguments");
                         });

// A close request that arrives while the first frame is being made: that frame
// is still finished and presented, and no other is drawn.
TEST(SystemWindowQuit, CloseDuringTheFirstFramePresentsExactlyThatFrame)
{
    testsupport::XvfbServer xvfb;
    TempDir dir;
    const std::string log = dir.File("shim.log");
    const std::string release = dir.File("release");
    ProcessOptions opts;
    opts.argv = {testsupport::ProgramPath()};
    opts.env = testsupport::WithShim(testsupport::X11Env(dir, xvfb), log);
    // The first upload waits until the close request has been sent.
    opts.env["GLOWFIELD_SHIM_HOLD"] = "SDL_UpdateTexture:1";
    opts.env["GLOWFIELD_SHIM_RELEASE"] = release;
    Process program(opts);

    ASSERT_TRUE(testsupport::WaitForFileContaining(log, "# hold SDL_UpdateTexture",
                                                   systemtest::kWindowTimeout))
        << "stderr:\n"
        << program.StderrSoFar();
    // Looked up only now: SDL2 replaces its first window when it makes the
    // renderer, which is done by the time of the first upload.
    testsupport::X11Connection x(xvfb.Display());
    const auto window = testsupport::WaitForWindow(x, "Glowfield", systemtest::kWindowTimeout);
    ASSERT_TRUE(window) << "no window; stderr:\n" << program.StderrSoFar();
    // Sent and flushed to the server before the frame goes on.
    ASSERT_TRUE(testsupport::SendCloseRequest(x, *window));
    testsupport::WriteFile(release, "");

    const auto r = program.Wait(systemtest::kRunTimeout);
    const auto calls = ReadShimLog(log);
    SCOPED_TRACE("stderr:\n" + r.err + "shim log:\n" + systemtest::LogText(calls));
    ASSERT_TRUE(r.exited) << r.Describe();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    ASSERT_NE(testsupport::FindCall(calls, "#"), -1);
    EXPECT_EQ(calls[static_cast<std::size_t>(testsupport::FindCall(calls, "#") + 1)].line,
              "# released SDL_UpdateTexture");

    EXPECT_EQ(systemtest::Join(systemtest::CallNames(calls)),
              "SDL_Init SDL_CreateWindow SDL_CreateRenderer SDL_CreateTexture new[] "
              "SDL_UpdateTexture SDL_RenderCopy SDL_RenderPresent "
              "SDL_DestroyTexture SDL_DestroyRenderer SDL_DestroyWindow SDL_Quit");
    // The quit event was taken after that one present.
    const int present = testsupport::FindCall(calls, "SDL_RenderPresent");
    int quit = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        if (testsupport::TookQuitEvent(calls[static_cast<std::size_t>(i)]))
            quit = i;
    }
    EXPECT_GT(quit, present);
}

} // namespace
