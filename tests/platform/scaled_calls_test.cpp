// What a scaled or resizable window asks of SDL2, through the probe under
// the shim on the offscreen driver: the window at the scaled size, SDL2's
// logical size and whole-number scale, nearest-neighbour sampling, and each
// frame the bars cleared before the copy. At scale 1, fixed size, nothing of
// that.
#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/program_run.h"
#include "tests/harness/shim.h"
#include "tests/harness/timeouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;

struct ProbeRun {
    ProcessResult result;
    std::vector<ShimCall> calls;
};

// A run that ends on the fatal path keeps its resources at exit: the leak
// check is off for it (in a sanitized build).
ProbeRun RunProbe(const std::vector<std::string>& commands, const Env& extra = {},
                  bool endsFatally = false)
{
    TempDir dir;
    const std::string log = dir.File("calls.log");
    ProcessOptions options;
    options.argv = {ProbePath()};
    options.argv.insert(options.argv.end(), commands.begin(), commands.end());
    options.env = WithShim(OffscreenEnv(dir), log);
    for (const auto& [name, value] : extra)
        options.env[name] = value;
    if (endsFatally)
        options.env = WithoutLeakCheck(options.env);
    ProbeRun run;
    run.result = RunProcess(options, Scaled(std::chrono::seconds(20)));
    run.calls = ReadShimLog(log);
    return run;
}

// The calls' names and arguments, handles replaced by their kind.
std::string Calls(const std::vector<ShimCall>& calls)
{
    std::string window, renderer, texture, out;
    for (const ShimCall& c : calls) {
        if (c.name == "SDL_CreateWindow")
            window = c.result;
        if (c.name == "SDL_CreateRenderer")
            renderer = c.result;
        if (c.name == "SDL_CreateTexture")
            texture = c.result;
    }
    for (const ShimCall& c : calls) {
        if (c.name == "new[]")
            continue;
        out += c.name;
        for (const std::string& a : c.args) {
            out += " ";
            out += a == window             ? "W"
                   : a == renderer         ? "R"
                   : a == texture          ? "T"
                   : a.rfind("0x", 0) == 0 ? "P"
                                           : a;
        }
        out += "\n";
    }
    return out;
}

const std::string kSetup = "SDL_Init 33\n";
const std::string kFrame = "SDL_UpdateTexture T null P 640\nSDL_RenderCopy R T null null\n"
                           "SDL_RenderPresent R\n";
const std::string kEnd = "SDL_DestroyTexture T\nSDL_DestroyRenderer R\nSDL_DestroyWindow W\n"
                         "SDL_Quit\n";

TEST(ScaledCalls, EachKindOfWindow)
{
    const struct {
        const char* what;
        std::vector<std::string> open;
        std::string want;
    } cases[] = {
        {"scale 1, fixed: as the plain Init",
         {"scaled", "160", "120", "1"},
         kSetup +
             "SDL_CreateWindow Glowfield probe 536805376 536805376 160 120 4\n"
             "SDL_CreateRenderer W -1 2\nSDL_CreateTexture R 372645892 0 160 120\n" +
             kFrame + kEnd},
        {"scale 4",
         {"scaled", "160", "120", "4"},
         kSetup +
             "SDL_CreateWindow Glowfield probe 536805376 536805376 640 480 4\n"
             "SDL_CreateRenderer W -1 2\nSDL_CreateTexture R 372645892 0 160 120\n"
             "SDL_SetTextureScaleMode T 0\nSDL_UpdateTexture T null P 640\n"
             "SDL_GetRendererOutputSize R\nSDL_SetRenderDrawColor R 0 0 0 255\n"
             "SDL_RenderClear R\nSDL_RenderCopy R T null P\nSDL_RenderPresent R\n" +
             kEnd},
        {"resizable at scale 2: the output size asked every frame",
         {"resizable", "160", "120", "2"},
         kSetup +
             "SDL_CreateWindow Glowfield probe 536805376 536805376 320 240 36\n"
             "SDL_CreateRenderer W -1 2\nSDL_CreateTexture R 372645892 0 160 120\n"
             "SDL_SetTextureScaleMode T 0\nSDL_UpdateTexture T null P 640\n"
             "SDL_GetRendererOutputSize R\nSDL_SetRenderDrawColor R 0 0 0 255\n"
             "SDL_RenderClear R\nSDL_RenderCopy R T null P\nSDL_RenderPresent R\n" +
             kEnd},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        std::vector<std::string> commands = t.open;
        commands.insert(commands.end(), {"buffer", "present", "shutdown"});
        const ProbeRun run = RunProbe(commands);
        ASSERT_TRUE(run.result.exited) << run.result.Describe();
        EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_EQ(run.result.out, "");
        EXPECT_EQ(Calls(run.calls), t.want);
    }
}

TEST(ScaledCalls, FailuresEndWithTheOneLine)
{
    const struct {
        const char* what;
        std::vector<std::string> commands;
        std::string fail;
        std::string line;
    } cases[] = {
        {"sampling",
         {"scaled", "160", "120", "4", "buffer"},
         "SDL_SetTextureScaleMode",
         "Error in CSDL::SetTextureScaleMode : " + ShimFailureText("SDL_SetTextureScaleMode") +
             "\n"},
        {"output size",
         {"scaled", "160", "120", "2", "buffer", "present"},
         "SDL_GetRendererOutputSize",
         "Error in CSDL::GetRendererOutputSize : " + ShimFailureText("SDL_GetRendererOutputSize") +
             "\n"},
        {"output size, resizable",
         {"resizable", "160", "120", "1", "buffer", "present"},
         "SDL_GetRendererOutputSize",
         "Error in CSDL::GetRendererOutputSize : " + ShimFailureText("SDL_GetRendererOutputSize") +
             "\n"},
        {"scale 0",
         {"scaled", "160", "120", "0"},
         "",
         "Error in CScreen::Init : no window of 160 x 120 pixels at scale 0: the scale must be at "
         "least 1\n"},
        {"a scale past any screen",
         {"scaled", "40000", "10", "40000"},
         "",
         "Error in CScreen::Init : no window of 40000 x 10 pixels at scale 40000: SDL2 opens no "
         "window larger than 16384 pixels a side\n"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        Env env;
        if (!t.fail.empty())
            env["GLOWFIELD_SHIM_FAIL"] = t.fail;
        const ProbeRun run = RunProbe(t.commands, env, true);
        ASSERT_TRUE(run.result.exited) << run.result.Describe();
        EXPECT_EQ(run.result.exitCode, 1);
        EXPECT_EQ(run.result.out, t.line);
    }
}

// Fullscreen and vsync refused are results, not the end: nothing is
// printed but the results, the window stays as it was, and the program
// goes on to present and shut down with status 0.
TEST(ScaledCalls, RefusedSettingsAreResults)
{
    const struct {
        const char* what;
        std::string fail;
        std::vector<std::string> commands;
        std::string out;
    } cases[] = {
        {"fullscreen refused",
         "SDL_SetWindowFullscreen",
         {"scaled", "160", "120", "2", "buffer", "fullscreen", "1", "present", "shutdown"},
         "fullscreen 0 0\n"},
        {"fullscreen, then leaving it refused",
         "SDL_SetWindowFullscreen:2",
         {"scaled", "160", "120", "2", "buffer", "fullscreen", "1", "fullscreen", "0", "present",
          "shutdown"},
         "fullscreen 1 1\nfullscreen 0 1\n"},
        {"vsync refused",
         "SDL_RenderSetVSync",
         {"screen", "vsync", "1", "present", "shutdown"},
         "vsync 0\n"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const ProbeRun run = RunProbe(t.commands, {{"GLOWFIELD_SHIM_FAIL", t.fail}});
        ASSERT_TRUE(run.result.exited) << run.result.Describe();
        EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_EQ(run.result.out, t.out);
        const std::string calls = Calls(run.calls);
        EXPECT_NE(calls.find("SDL_RenderPresent"), std::string::npos) << calls;
        EXPECT_NE(calls.find("SDL_Quit"), std::string::npos) << calls;
    }
}

// Window sizes at the limit open; one past it, or a side below 1, end with
// the one line and a reason before any SDL2 call.
TEST(ScaledCalls, WindowSizesAtTheLimitAndOnePast)
{
    const std::string small = "each side must be at least 1 pixel";
    const std::string large = "SDL2 opens no window larger than 16384 pixels a side";
    const struct {
        std::string w, h, scale;
        std::string why; // "" when the window opens
    } cases[] = {
        {"1", "1", "1", ""},
        {"16384", "1", "1", ""},
        {"1", "16384", "1", ""},
        {"8192", "2", "2", ""},
        {"0", "0", "1", small},
        {"-1", "-1", "1", small},
        {"0", "5", "1", small},
        {"5", "0", "3", small},
        {"16385", "1", "1", large},
        {"1", "16385", "1", large},
        {"8193", "1", "2", large},
        {"65536", "1", "1", large},
        {"2147483647", "1", "1", large},
    };
    for (const auto& t : cases) {
        const std::string what = t.w + " x " + t.h + " at scale " + t.scale;
        SCOPED_TRACE(what);
        const ProbeRun run =
            RunProbe({"scaled", t.w, t.h, t.scale, "shutdown"}, {}, !t.why.empty());
        ASSERT_TRUE(run.result.exited) << run.result.Describe();
        if (t.why.empty()) {
            EXPECT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
            EXPECT_EQ(run.result.out, "");
            EXPECT_NE(Calls(run.calls).find("SDL_CreateRenderer"), std::string::npos);
        } else {
            EXPECT_EQ(run.result.exitCode, 1);
            EXPECT_EQ(run.result.out, "Error in CScreen::Init : no window of " + t.w + " x " + t.h +
                                          " pixels at scale " + t.scale + ": " + t.why + "\n");
            EXPECT_EQ(Calls(run.calls), "");
        }
    }
}

// The stopwatch's pacing, with the counter and its frequency (1000 counts a
// second, so counts are milliseconds) chosen by the shim: which pauses it
// asks for and what it reports.
TEST(PacingCalls, PausesForWhatIsLeftOfEachFrame)
{
    TempDir dir;
    const std::string log = dir.File("calls.log");
    ProcessOptions options;
    // At 50 frames a second (20 ms): the first call starts the clock at 1000;
    // the second finds 5 ms gone and waits 15, waking at 1021 (late); the
    // third finds 1030 and waits only for 1040; the fourth comes at 1100,
    // more than a frame late, and does not wait.
    options.argv = {ProbePath(), "timer", "pace", "50", "pace", "50",
                    "pace",      "50",    "pace", "50", "quit"};
    options.env = WithShim({}, log);
    options.env["GLOWFIELD_SHIM_COUNTER"] = "1000,1005,1021,1030,1040,1100";
    options.env["GLOWFIELD_SHIM_FREQUENCY"] = "1000";
    const ProcessResult r = RunProcess(options, Scaled(std::chrono::seconds(20)));
    ASSERT_TRUE(r.exited && r.exitCode == 0) << r.Describe() << r.err;
    std::vector<std::string> delays;
    for (const ShimCall& c : ReadShimLog(log))
        if (c.name == "SDL_Delay")
            delays.push_back(c.args.at(0));
    EXPECT_EQ(delays, (std::vector<std::string>{"15", "10"}));
    // Frame lengths: 0 (no frame before), 21, 19, 60 ms.
    char want[256];
    std::snprintf(want, sizeof want, "frame %a\nframe %a\nframe %a\nframe %a\n", 0.0, 21.0, 19.0,
                  60.0);
    EXPECT_EQ(r.out, want);
}

TEST(TextCalls, TextTypedAsksOnceWhetherTextInputIsOn)
{
    const ProbeRun run = RunProbe({"screen", "text", "text", "shutdown"});
    ASSERT_TRUE(run.result.exited && run.result.exitCode == 0) << run.result.Describe();
    EXPECT_EQ(run.result.out, "text \ntext \n");
    EXPECT_EQ(CallsNamed(run.calls, "SDL_IsTextInputActive").size(), 1u);
    // SDL2 turned it on with the video subsystem.
    EXPECT_EQ(CallsNamed(run.calls, "SDL_StartTextInput").size(), 0u);
}

} // namespace
