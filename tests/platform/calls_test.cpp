// What the program asks of SDL2, call by call, in a normal run from start to
// a close request, recorded by the LD_PRELOAD shim over the real library.

#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/program_run.h"
#include "tests/harness/shim.h"
#include "tests/harness/x11.h"
#include "tests/harness/xvfb.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::CallsNamed;
using testsupport::Process;
using testsupport::ProcessOptions;
using testsupport::ReadShimLog;
using testsupport::ShimCall;
using testsupport::TempDir;
using Words = std::vector<std::string>;

std::string Num(long long v)
{
    return std::to_string(v);
}

// SDL_INIT_VIDEO | SDL_INIT_TIMER, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOW_SHOWN,
// SDL_RENDERER_ACCELERATED, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC.
const std::string kInitFlags = Num(0x21);
const std::string kPosUndefined = Num(0x1FFF0000);
const std::string kWindowShown = Num(4);
const std::string kAccelerated = Num(2);
const std::string kArgb8888 = Num(0x16362004);
const std::string kStatic = Num(0);
constexpr int kMinFrames = 3;

TEST(SystemCalls, NormalRunMakesTheCallsInOrderWithTheirArguments)
{
    testsupport::XvfbServer xvfb;
    TempDir dir;
    const std::string log = dir.File("shim.log");
    ProcessOptions opts;
    opts.argv = {testsupport::ProgramPath()};
    opts.env = testsupport::WithShim(testsupport::X11Env(dir, xvfb), log);
    Process program(opts);

    // Let a few frames go by so the per-frame pattern is seen more than once.
    const auto deadline = std::chrono::steady_clock::now() + systemtest::kWindowTimeout;
    while (CallsNamed(ReadShimLog(log), "SDL_RenderPresent").size() < kMinFrames &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Looked up only now: SDL2 replaces its first window when it makes the
    // renderer.
    testsupport::X11Connection x(xvfb.Display());
    const auto window = testsupport::WaitForWindow(x, "Glowfield", systemtest::kWindowTimeout);
    ASSERT_TRUE(window) << "no window; stderr:\n" << program.StderrSoFar();
    ASSERT_TRUE(testsupport::SendCloseRequest(x, *window));

    const auto r = program.Wait(systemtest::kRunTimeout);
    const std::vector<ShimCall> calls = ReadShimLog(log);
    SCOPED_TRACE(
        "stderr:\n" + r.err + "shim log (start):\n" +
        systemtest::LogText(
            {calls.begin(), calls.begin() + std::min<std::ptrdiff_t>(
                                                static_cast<std::ptrdiff_t>(calls.size()), 20)}));
    ASSERT_TRUE(r.exited) << r.Describe();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");

    std::size_t i = 0;
    auto next = [&](const char* name) -> const ShimCall& {
        static const ShimCall missing;
        if (i >= calls.size()) {
            ADD_FAILURE() << "log ends where " << name << " was expected";
            return missing;
        }
        const ShimCall& c = calls[i++];
        EXPECT_EQ(c.name, name) << "call " << i << ": " << c.line;
        return c;
    };

    // Set-up.
    const ShimCall& init = next("SDL_Init");
    EXPECT_EQ(init.args, Words({kInitFlags}));
    EXPECT_EQ(init.result, "0");
    const ShimCall& create = next("SDL_CreateWindow");
    EXPECT_EQ(create.args,
              Words({"Glowfield", kPosUndefined, kPosUndefined, "600", "600", kWindowShown}));
    const std::string win = create.result;
    ASSERT_NE(win, "null");
    const ShimCall& renderer = next("SDL_CreateRenderer");
    EXPECT_EQ(renderer.args, Words({win, "-1", kAccelerated}));
    const std::string ren = renderer.result;
    ASSERT_NE(ren, "null");
    const ShimCall& texture = next("SDL_CreateTexture");
    EXPECT_EQ(texture.args, Words({ren, kArgb8888, kStatic, "600", "600"}));
    const std::string tex = texture.result;
    ASSERT_NE(tex, "null");
    // 600 x 600 pixels of 4 bytes: the frame buffer, uploaded every frame.
    const ShimCall& allocation = next("new[]");
    EXPECT_EQ(allocation.args, Words({"1440000"}));
    const std::string buffer = allocation.result;
    ASSERT_NE(buffer, "null");

    // Frames: upload, copy, present, then the events; the quit request is
    // taken in the events of the last frame and of no other.
    int frames = 0;
    int quitFrame = -1;
    while (i < calls.size() && calls[i].name == "SDL_UpdateTexture") {
        const ShimCall& upload = next("SDL_UpdateTexture");
        EXPECT_EQ(upload.args, Words({tex, "null", buffer, "2400"})) << "frame " << frames;
        EXPECT_EQ(upload.result, "0");
        const ShimCall& copy = next("SDL_RenderCopy");
        EXPECT_EQ(copy.args, Words({ren, tex, "null", "null"})) << "frame " << frames;
        EXPECT_EQ(copy.result, "0");
        EXPECT_EQ(next("SDL_RenderPresent").args, Words({ren})) << "frame " << frames;
        while (i < calls.size() && calls[i].name == "SDL_PollEvent") {
            const ShimCall& poll = next("SDL_PollEvent");
            if (testsupport::TookQuitEvent(poll)) {
                EXPECT_EQ(quitFrame, -1) << "a second quit event";
                quitFrame = frames;
            }
        }
        ++frames;
    }
    EXPECT_GE(frames, kMinFrames);
    EXPECT_EQ(quitFrame, frames - 1) << "the quit event must end the loop after its frame";

    // Shutdown, in reverse order of creation, and then nothing.
    EXPECT_EQ(next("SDL_DestroyTexture").args, Words({tex}));
    EXPECT_EQ(next("SDL_DestroyRenderer").args, Words({ren}));
    EXPECT_EQ(next("SDL_DestroyWindow").args, Words({win}));
    EXPECT_EQ(next("SDL_Quit").args, Words());
    EXPECT_EQ(i, calls.size()) << "after SDL_Quit: " << (i < calls.size() ? calls[i].line : "");
}

// Clear without a frame buffer is the one path to the draw colour and clear;
// Present then only presents and Shutdown destroys no texture.
TEST(SystemCalls, ClearWithoutBufferSetsTheDrawColourAndClearsTheTarget)
{
    TempDir dir;
    const std::string log = dir.File("shim.log");
    ProcessOptions opts;
    opts.argv = {
        testsupport::ProbePath(), "screen", "clear", "10", "20", "30", "40", "present", "shutdown"};
    opts.env = testsupport::WithShim(testsupport::OffscreenEnv(dir), log);

    const auto r = testsupport::RunProcess(opts, systemtest::kRunTimeout);
    const auto calls = ReadShimLog(log);
    SCOPED_TRACE("stderr:\n" + r.err + "shim log:\n" + systemtest::LogText(calls));
    ASSERT_TRUE(r.exited) << r.Describe();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");

    EXPECT_EQ(systemtest::Join(systemtest::CallNames(calls)),
              "SDL_Init SDL_CreateWindow SDL_CreateRenderer SDL_SetRenderDrawColor "
              "SDL_RenderClear SDL_RenderPresent SDL_DestroyRenderer SDL_DestroyWindow SDL_Quit");
    const auto renderer = CallsNamed(calls, "SDL_CreateRenderer");
    const auto colour = CallsNamed(calls, "SDL_SetRenderDrawColor");
    const auto clear = CallsNamed(calls, "SDL_RenderClear");
    ASSERT_EQ(renderer.size(), 1u);
    ASSERT_EQ(colour.size(), 1u);
    ASSERT_EQ(clear.size(), 1u);
    // CColor(10, 20, 30, 40) reaches SDL2 red first.
    EXPECT_EQ(colour[0].args, Words({renderer[0].result, "10", "20", "30", "40"}));
    EXPECT_EQ(clear[0].args, Words({renderer[0].result}));
}

} // namespace
