// The fatal path of every checked wrapper, through the real program (or the
// probe for the two calls only CScreen::Clear without a buffer makes), and of
// the frame buffer's allocation: one line on stdout, status 1, and nothing
// released or drawn afterwards.

#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/program_run.h"
#include "tests/harness/shim.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::ProcessOptions;
using testsupport::ReadShimLog;
using testsupport::RunProcess;
using testsupport::ShimFailureText;
using testsupport::TempDir;

// What the program does before its first frame, and in each frame (event
// polling aside).
const std::vector<std::string> kSetUp = {"SDL_Init", "SDL_CreateWindow", "SDL_CreateRenderer",
                                         "SDL_CreateTexture", "new[]"};
const std::vector<std::string> kFrame = {"SDL_UpdateTexture", "SDL_RenderCopy",
                                         "SDL_RenderPresent"};
const std::vector<std::string> kProbe = {"SDL_Init", "SDL_CreateWindow", "SDL_CreateRenderer",
                                         "SDL_SetRenderDrawColor", "SDL_RenderClear"};

struct FatalCase {
    const char* function; // the call made to fail
    int call;             // which call of it fails
    const char* wrapper;  // the name the fatal line must carry
    bool probe;           // clear the screen through the probe instead
    // The calls the log must show, the failing one last.
    std::vector<std::string> expected;
    // The text after the name; empty: the shim's SDL2 error text.
    std::string text = {};
};

std::ostream& operator<<(std::ostream& os, const FatalCase& c)
{
    return os << c.function << ":" << c.call;
}

std::vector<std::string> Prefix(const std::vector<std::string>& v, std::size_t n)
{
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Set-up, `frames` whole frames, then the first `partial` calls of one more.
std::vector<std::string> Frames(int frames, std::size_t partial)
{
    std::vector<std::string> out = kSetUp;
    for (int i = 0; i < frames; ++i)
        out.insert(out.end(), kFrame.begin(), kFrame.end());
    out.insert(out.end(), kFrame.begin(), kFrame.begin() + static_cast<std::ptrdiff_t>(partial));
    return out;
}

const FatalCase kCases[] = {
    {"SDL_Init", 1, "CSDL::Init", false, Prefix(kSetUp, 1)},
    {"SDL_CreateWindow", 1, "CSDL::CreateWindow", false, Prefix(kSetUp, 2)},
    {"SDL_CreateRenderer", 1, "CSDL::CreateRenderer", false, Prefix(kSetUp, 3)},
    {"SDL_CreateTexture", 1, "CSDL::CreateTexture", false, Prefix(kSetUp, 4)},
    // The frame buffer's allocation fails: the same kind of line, with a text
    // of the program's own, since SDL2 has nothing to say about it.
    {"new[]", 1, "CScreen::CreateBuffer", false, Prefix(kSetUp, 5),
     "out of memory for a frame buffer of 600 x 600 pixels"},
    {"SDL_UpdateTexture", 1, "CSDL::UpdateTexture", false, Frames(0, 1)},
    {"SDL_UpdateTexture", 3, "CSDL::UpdateTexture", false, Frames(2, 1)},
    {"SDL_RenderCopy", 1, "CSDL::RenderCopy", false, Frames(0, 2)},
    {"SDL_RenderCopy", 3, "CSDL::RenderCopy", false, Frames(2, 2)},
    {"SDL_SetRenderDrawColor", 1, "CSDL::SetRenderDrawColor", true, Prefix(kProbe, 4)},
    {"SDL_RenderClear", 1, "CSDL::RenderClear", true, Prefix(kProbe, 5)},
};

class SystemFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(SystemFatal, PrintsOneLineExitsOneAndReleasesNothing)
{
    const FatalCase& c = GetParam();
    TempDir dir;
    const std::string log = dir.File("shim.log");

    ProcessOptions opts;
    if (c.probe)
        opts.argv = {testsupport::ProbePath(),
                     "screen",
                     "clear",
                     "10",
                     "20",
                     "30",
                     "40",
                     "present",
                     "shutdown"};
    else
        opts.argv = {testsupport::ProgramPath()};
    opts.env =
        testsupport::WithoutLeakCheck(testsupport::WithShim(testsupport::OffscreenEnv(dir), log));
    opts.env["GLOWFIELD_SHIM_FAIL"] = std::string(c.function) + ":" + std::to_string(c.call);

    const auto r = RunProcess(opts, systemtest::kRunTimeout);
    const auto calls = ReadShimLog(log);
    SCOPED_TRACE("stderr:\n" + r.err + "shim log:\n" + systemtest::LogText(calls));

    ASSERT_TRUE(r.exited) << r.Describe();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Error in " + std::string(c.wrapper) + " : " +
                         (c.text.empty() ? ShimFailureText(c.function, c.call) : c.text) + "\n");

    // The failing call is the very last thing the process did with SDL2:
    // no texture, renderer or window destroyed, no SDL_Quit, no more frames.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, c.function);
    EXPECT_TRUE(calls.back().forced) << calls.back().line;
    EXPECT_EQ(systemtest::Join(systemtest::CallNames(calls)), systemtest::Join(c.expected));
}

INSTANTIATE_TEST_SUITE_P(EveryCheckedCall, SystemFatal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FatalCase>& param) {
                             const std::string f = param.param.function;
                             const std::string name =
                                 f.rfind("SDL_", 0) == 0 ? f.substr(4) : "FrameBufferAllocation";
                             return name + "Call" + std::to_string(param.param.call);
                         });

// No shim: SDL2 itself refuses an unknown video driver, and its own text
// reaches the line. The text is what this SDL2 says for the same request.
TEST(SystemFatalUnshimmed, UnknownVideoDriverFailsInitWithSdlsOwnText)
{
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "nonexistent", 1), 0);
    ASSERT_NE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
    const std::string sdlText = SDL_GetError();
    SDL_Quit();
    ASSERT_NE(sdlText, "");

    TempDir dir;
    ProcessOptions opts;
    opts.argv = {testsupport::ProgramPath()};
    opts.env = testsupport::WithoutLeakCheck(testsupport::OffscreenEnv(dir));
    opts.env["SDL_VIDEODRIVER"] = "nonexistent";
    opts.env["LD_PRELOAD"] = std::nullopt;
    const auto r = RunProcess(opts, systemtest::kRunTimeout);

    ASSERT_TRUE(r.exited) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Error in CSDL::Init : " + sdlText + "\n");
}

} // namespace
