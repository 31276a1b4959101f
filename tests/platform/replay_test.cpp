// Record, replay and check, with the replay probe (replay_probe.cpp) as the
// game: which events reach it at which frame, the time it reads, what a
// headless run asks of SDL2, the checks of its pictures, and every fault of
// a session said in one line before the first frame.
#include "platform/stopwatch.h"
#include "platform/virtual_clock.h"

#include <glowfield/image.h>
#include <glowfield/random.h>

#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/program_run.h"
#include "tests/harness/shim.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using systemtest::CallNames;
using systemtest::kRunTimeout;

const std::string kProbe = GLOWFIELD_REPLAY_PROBE_PATH;
constexpr std::chrono::milliseconds kTimeout = Scaled(std::chrono::seconds(20));

// What the probe printed for one frame, as words "name=value".
using Frame = std::map<std::string, std::string>;

std::vector<Frame> Frames(const std::string& out)
{
    std::vector<Frame> frames;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        Frame frame;
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            const auto eq = w.find('=');
            if (eq != std::string::npos)
                frame[w.substr(0, eq)] = w.substr(eq + 1);
        }
        if (!frame.empty())
            frames.push_back(frame);
    }
    return frames;
}

// No display of any kind: a headless run must not need one.
Env NoDisplay(const TempDir& dir)
{
    Env env = OffscreenEnv(dir);
    env["SDL_VIDEODRIVER"] = std::nullopt;
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    for (const char* name : {"GLOWFIELD_HEADLESS", "GLOWFIELD_RECORD", "GLOWFIELD_REPLAY",
                             "GLOWFIELD_UPDATE_EXPECTED", "GLOWFIELD_REPLAY_LIMIT"})
        env[name] = std::nullopt;
    return env;
}

struct ProbeRun {
    ProcessResult result;
    std::vector<Frame> frames;
};

ProbeRun Probe(const TempDir& dir, const std::string& script, Env extra,
               std::vector<std::string> args = {})
{
    Env env = NoDisplay(dir);
    if (!script.empty()) {
        WriteFile(dir.File("s.txt"), script);
        env["GLOWFIELD_REPLAY"] = dir.File("s.txt");
    }
    for (const auto& change : extra)
        env[change.first] = change.second;
    ProcessOptions options;
    options.argv = {kProbe};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = env;
    ProbeRun run;
    run.result = RunProcess(options, kRunTimeout);
    run.frames = Frames(run.result.out);
    return run;
}

void ExpectExit(const ProbeRun& run, int status)
{
    EXPECT_TRUE(run.result.exited) << run.result.Describe() << "\n" << run.result.err;
    EXPECT_EQ(run.result.exitCode, status) << run.result.err;
}

// The events of each frame reach the Update that follows that many frames,
// each as CInput takes it from SDL2.
TEST(Replay, EventsArriveAtTheirFrames)
{
    TempDir dir;
    const ProbeRun run = Probe(dir,
                               "2 key down A\n"
                               "3 key up A\n"
                               "3 text \"h\\xC3\\xA9\"\n"
                               "4 motion 10 20\n"
                               "4 button down left 11 21\n"
                               "4 motion 30 30\n"
                               "5 button up left 11 21\n"
                               "5 wheel 0 -2\n"
                               "6 button down middle 3 4\n"
                               "7 key down B\n"
                               "7 key down B repeat\n"
                               "7 text \"b\"\n"
                               "7 key down Backspace\n"
                               "8 focus lost\n"
                               "9 quit\n",
                               {});
    ExpectExit(run, 0);
    EXPECT_EQ(run.result.err, "");
    ASSERT_EQ(run.frames.size(), 10u) << run.result.out;
    const std::vector<Frame>& f = run.frames;
    EXPECT_EQ(f[1].at("held"), "-");
    EXPECT_EQ(f[2].at("pressed"), "4");
    EXPECT_EQ(f[2].at("held"), "4");
    EXPECT_EQ(f[3].at("released"), "4");
    EXPECT_EQ(f[3].at("held"), "-");
    EXPECT_EQ(f[3].at("text"), "68c3a9");
    EXPECT_EQ(f[4].at("mouse"), "11,21"); // the press holds the position
    EXPECT_EQ(f[4].at("buttons"), "1");
    // The list has them all, in order, each where it happened.
    EXPECT_EQ(f[3].at("events"), "t68;tc3a9");
    EXPECT_EQ(f[4].at("events"), "m@10,20;d1@11,21;m@30,30");
    EXPECT_EQ(f[4].at("delta"), "30,30");
    EXPECT_EQ(f[4].at("moved"), "1");
    EXPECT_EQ(f[5].at("events"), "u1@11,21");
    EXPECT_EQ(f[5].at("moved"), "0");
    EXPECT_EQ(f[7].at("events"), "k5;k5r;t62;k42");
    EXPECT_EQ(f[7].at("repeats"), "5x1");
    EXPECT_EQ(f[7].at("held3"), "4");
    // Focus loss lets go of the middle button held since frame 6.
    EXPECT_EQ(f[8].at("held3"), "0");
    EXPECT_EQ(f[5].at("buttons"), "0");
    EXPECT_EQ(f[5].at("wheel"), "0,-2");
    EXPECT_EQ(f[6].at("wheel"), "0,0");
    EXPECT_EQ(f[6].at("middle"), "1");
    EXPECT_EQ(f[6].at("mouse"), "3,4");
    EXPECT_EQ(f[7].at("pressed"), "5,42");
    EXPECT_EQ(f[8].at("released"), "5,42");
    EXPECT_EQ(f[8].at("held"), "-");
    EXPECT_EQ(f[8].at("quit"), "0");
    EXPECT_EQ(f[9].at("quit"), "1");
}

// A flood the system's queue could not even hold, 100,000 events in one
// frame: the list keeps the first ones and says no more, the text its
// bound, the moves far outside go through, and the game goes on.
TEST(Replay, AFloodOfEventsInOneFrame)
{
    TempDir dir;
    std::string script;
    for (int i = 0; i < 100000; ++i)
        script += i % 4 == 3 ? "1 motion -2000000000 2000000000\n" : "1 text \"x\"\n";
    script += "2 key down A\n";
    const ProbeRun run = Probe(dir, script, {});
    ExpectExit(run, 0);
    ASSERT_GE(run.frames.size(), 3u) << run.result.err;
    const std::string& events = run.frames[1].at("events");
    EXPECT_EQ(std::count(events.begin(), events.end(), ';') + 1, 1024);
    EXPECT_EQ(events.substr(0, 16), "t78;t78;t78;m@-2");
    std::string bound;
    for (int i = 0; i < 255; ++i)
        bound += "78";
    EXPECT_EQ(run.frames[1].at("text"), bound);
    EXPECT_EQ(run.frames[1].at("mouse"), "-2000000000,2000000000");
    EXPECT_EQ(run.frames[2].at("events"), "k4");
}

std::string HexFloat(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", double{value});
    return text;
}

// ElapsedMs and LastFrameMs read a clock that moves on by one period of the
// rate given to WaitForNextFrame at each Present (60 a second for 0), and
// nothing waits or reads SDL2's counter.
TEST(Replay, TheClockMovesOnePeriodAFrameAndNeverWaits)
{
    for (const int rate : {60, 50, 144, 0}) {
        SCOPED_TRACE(rate);
        TempDir dir;
        const ProbeRun run = Probe(dir, "20 quit\n", WithShim({}, dir.File("shim.log")),
                                   {"rate", std::to_string(rate)});
        ExpectExit(run, 0);
        ASSERT_EQ(run.frames.size(), 21u);
        const std::uint64_t period =
            kVirtualFrequency / static_cast<std::uint64_t>(rate == 0 ? 60 : rate);
        // The first frame is presented before the game has named its rate.
        const std::uint64_t first = kVirtualFrequency / 60;
        for (std::size_t n = 0; n < run.frames.size(); ++n) {
            SCOPED_TRACE(n);
            const std::uint64_t now = n == 0 ? 0 : first + (n - 1) * period;
            EXPECT_EQ(run.frames[n].at("ms"), HexFloat(CountsToMs(0, now, kVirtualFrequency)));
            EXPECT_EQ(run.frames[n].at("last"),
                      HexFloat(n < 2 ? 0.0f : CountsToMs(0, period, kVirtualFrequency)));
        }
        const auto calls = ReadShimLog(dir.File("shim.log"));
        EXPECT_TRUE(CallsNamed(calls, "SDL_Delay").empty()) << systemtest::LogText(calls);
        EXPECT_TRUE(CallsNamed(calls, "SDL_GetPerformanceCounter").empty());
    }
    // A 60-frame second is exactly 1000 ms.
    EXPECT_EQ(CountsToMs(0, 60 * (kVirtualFrequency / 60), kVirtualFrequency), 1000.0f);
}

// Headless, a replay or GLOWFIELD_HEADLESS=1 alone: SDL2's events and timer
// only; no window, renderer or texture, with no display to be had.
TEST(Replay, HeadlessAsksSDL2ForNoWindow)
{
    struct Case {
        const char* what;
        std::string script;
        Env env;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a replay", "expect 3 s-3.png\n4 quit\n", {{"GLOWFIELD_UPDATE_EXPECTED", "1"}}, {}},
        {"headless alone", "", {{"GLOWFIELD_HEADLESS", "1"}}, {"frames", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Env env = WithShim(c.env, dir.File("shim.log"));
        const ProbeRun run = Probe(dir, c.script, env, c.args);
        ExpectExit(run, 0);
        EXPECT_EQ(run.frames.size(), 5u);
        const auto calls = ReadShimLog(dir.File("shim.log"));
        // The frame buffer is the one thing made.
        EXPECT_EQ(CallNames(calls), (std::vector<std::string>{"SDL_Init", "new[]", "SDL_Quit"}))
            << systemtest::LogText(calls);
        const auto init = CallsNamed(calls, "SDL_Init");
        ASSERT_EQ(init.size(), 1u);
        EXPECT_EQ(init[0].args, (std::vector<std::string>{"16385"})); // events | timer
    }
}

// GLOWFIELD_HEADLESS=0 replays into a real window, whose own events go
// nowhere.
TEST(Replay, IntoAWindowWhenAsked)
{
    TempDir dir;
    Env env = WithShim({{"GLOWFIELD_HEADLESS", "0"}, {"SDL_VIDEODRIVER", "offscreen"}},
                       dir.File("shim.log"));
    const ProbeRun run = Probe(dir, "2 key down A\n3 quit\n", env);
    ExpectExit(run, 0);
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[2].at("pressed"), "4");
    const auto calls = ReadShimLog(dir.File("shim.log"));
    EXPECT_EQ(CallsNamed(calls, "SDL_CreateWindow").size(), 1u);
    EXPECT_EQ(CallsNamed(calls, "SDL_RenderPresent").size(), 4u);
    EXPECT_TRUE(CallsNamed(calls, "SDL_Delay").empty());
}

CColor Pixel(const CImage& image, int x, int y)
{
    return image.GetPixel(x, y);
}

// A check passes on its own picture, and one pixel changed is caught: the
// frame and the count in one line, the frame as it was and the diff picture
// with that pixel marked written beside the expected one. A tolerance and a
// number of pixels allowed let the same change pass.
TEST(Replay, AChangedPixelIsCaughtWithItsFrameAndCount)
{
    TempDir dir;
    const std::string script = "4 motion 20 10\nexpect 6 pic.png\n";
    ExpectExit(Probe(dir, script, {{"GLOWFIELD_UPDATE_EXPECTED", "1"}}), 0);
    CImage expected;
    ASSERT_TRUE(expected.LoadPng(dir.File("pic.png").c_str()));
    ASSERT_EQ(expected.Width(), 64);
    ASSERT_EQ(expected.Height(), 48);
    // The probe's sixth frame (drawn after Update number 5): red 5 * 8,
    // the pointer white at (20, 10).
    EXPECT_EQ(Pixel(expected, 30, 30).Packed(), CColor(40, 0, 0, 255).Packed());
    EXPECT_EQ(Pixel(expected, 20, 10).Packed(), CColor(255, 255, 255, 255).Packed());

    const ProbeRun same = Probe(dir, script, {});
    ExpectExit(same, 0);
    EXPECT_EQ(same.result.err, "");

    CImage changed = expected;
    CColor c = Pixel(changed, 33, 17);
    c.g = static_cast<std::uint8_t>(c.g + 2);
    changed.SetPixel(33, 17, c);
    ASSERT_TRUE(changed.SavePng(dir.File("pic.png").c_str()));
    const ProbeRun caught = Probe(dir, script, {});
    ExpectExit(caught, 1);
    const std::string pic = dir.File("pic.png");
    EXPECT_EQ(caught.result.err, "glowfield: " + dir.File("s.txt") +
                                     ":2: frame 6: 1 pixel differs from '" + pic +
                                     "' (0 allowed; see '" + dir.File("pic.actual.png") +
                                     "' and '" + dir.File("pic.diff.png") + "')\n");
    EXPECT_EQ(caught.frames.size(), 6u); // stopped at that frame
    CImage actual;
    ASSERT_TRUE(actual.LoadPng(dir.File("pic.actual.png").c_str()));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Pixel(actual, x, y).Packed(), Pixel(expected, x, y).Packed())
                << x << "," << y;
    CImage diff;
    ASSERT_TRUE(diff.LoadPng(dir.File("pic.diff.png").c_str()));
    // That pixel in magenta, every other one the frame's at a quarter.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const CColor a = Pixel(actual, x, y);
            const CColor want =
                x == 33 && y == 17
                    ? CColor(255, 0, 255, 255)
                    : CColor(static_cast<std::uint8_t>(a.r / 4), static_cast<std::uint8_t>(a.g / 4),
                             static_cast<std::uint8_t>(a.b / 4), 255);
            ASSERT_EQ(Pixel(diff, x, y).Packed(), want.Packed()) << x << "," << y;
        }
    }

    for (const std::string& check :
         std::vector<std::string>{"expect 6 pic.png tolerance 2", "expect 6 pic.png pixels 1",
                                  "expect 6 \"" + pic + "\" tolerance 2"}) {
        SCOPED_TRACE(check);
        ExpectExit(Probe(dir, "4 motion 20 10\n" + check + "\n", {}), 0);
    }
    const ProbeRun tight = Probe(dir, "4 motion 20 10\nexpect 6 pic.png tolerance 1\n", {});
    ExpectExit(tight, 1);
    EXPECT_NE(tight.result.err.find("frame 6: 1 pixel differs"), std::string::npos);

    // A picture of another size.
    ASSERT_TRUE(CImage(8, 8, CColor(0, 0, 0, 255)).SavePng(dir.File("small.png").c_str()));
    const ProbeRun other = Probe(dir, "expect 2 small.png\n", {});
    ExpectExit(other, 1);
    EXPECT_EQ(other.result.err, "glowfield: " + dir.File("s.txt") +
                                    ":1: frame 2 is 64 x 48 pixels, '" + dir.File("small.png") +
                                    "' 8 x 8\n");
}

// A session that cannot run is refused with one line and status 1 before
// the first frame: the probe prints nothing.
TEST(Replay, FaultsOfASessionBeforeTheFirstFrame)
{
    struct Case {
        const char* what;
        std::string script;
        Env env;
        std::string error; // after "glowfield: ", with @ for the folder
    };
    const Case cases[] = {
        {"a malformed line",
         "5 key down A\n3 key up A\n",
         {},
         "@/s.txt:2: frame 3 comes after frame 5"},
        {"a missing picture",
         "expect 3 none.png\n",
         {},
         "@/s.txt:1: cannot open '@/none.png': No such file or directory"},
        {"a picture that is no PNG", "expect 3 s.txt\n", {}, ""},
        {"no script",
         "",
         {{"GLOWFIELD_REPLAY", "@/missing.txt"}},
         "cannot open '@/missing.txt': No such file or directory"},
        {"record and replay",
         "1 quit\n",
         {{"GLOWFIELD_RECORD", "@/r.txt"}},
         "GLOWFIELD_RECORD and GLOWFIELD_REPLAY cannot both be set"},
        {"a headless switch that is neither",
         "1 quit\n",
         {{"GLOWFIELD_HEADLESS", "yes"}},
         "GLOWFIELD_HEADLESS is 1 or 0"},
        {"updating without a replay",
         "",
         {{"GLOWFIELD_UPDATE_EXPECTED", "1"}},
         "GLOWFIELD_UPDATE_EXPECTED needs GLOWFIELD_REPLAY"},
        {"a limit that is no number",
         "1 quit\n",
         {{"GLOWFIELD_REPLAY_LIMIT", "ten"}},
         "GLOWFIELD_REPLAY_LIMIT is a number of seconds, 1 ... 86400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto at = [&](std::string text) {
            for (std::size_t i = text.find('@'); i != std::string::npos; i = text.find('@', i))
                text.replace(i, 1, dir.Path()), i += dir.Path().size();
            return text;
        };
        Env env;
        for (const auto& change : c.env)
            env[change.first] =
                change.second ? std::optional<std::string>(at(*change.second)) : std::nullopt;
        const ProbeRun run = Probe(dir, c.script, env);
        ExpectExit(run, 1);
        EXPECT_EQ(run.result.out, "");
        if (c.error.empty()) {
            EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1)
                << run.result.err;
            EXPECT_EQ(run.result.err.rfind("glowfield: " + dir.File("s.txt") + ":1: ", 0), 0u)
                << run.result.err;
        } else {
            EXPECT_EQ(run.result.err, "glowfield: " + at(c.error) + "\n");
        }
    }
}

// The end of a replay: the script's last frame asks the game to end as a
// closed window would; a game that goes on is ended after one more frame,
// with status 0; one that ends before a check fails with that check.
TEST(Replay, TheEndOfTheScript)
{
    {
        TempDir dir;
        const ProbeRun run = Probe(dir, "2 key down A\n5 key up A\n", {});
        ExpectExit(run, 0);
        ASSERT_EQ(run.frames.size(), 6u);
        EXPECT_EQ(run.frames[5].at("quit"), "1");
    }
    {
        TempDir dir;
        const ProbeRun run = Probe(dir, "2 key down A\n5 key up A\n", {}, {"stubborn"});
        ExpectExit(run, 0);
        EXPECT_EQ(run.frames.size(), 7u);
    }
    {
        // The script's own quit line ends it the same way.
        TempDir dir;
        const ProbeRun run = Probe(dir, "3 quit\n", {}, {"stubborn"});
        ExpectExit(run, 0);
        EXPECT_EQ(run.frames.size(), 5u);
    }
    {
        TempDir dir;
        ASSERT_TRUE(CImage(64, 48, CColor(0, 0, 0, 255)).SavePng(dir.File("x.png").c_str()));
        const ProbeRun run = Probe(dir, "3 key down Escape\nexpect 10 x.png\n", {});
        ExpectExit(run, 1);
        EXPECT_EQ(run.result.err,
                  "glowfield: " + dir.File("s.txt") +
                      ":2: the game ended at frame 3, before the check of frame 10\n");
    }
}

// A check of a frame presented without a frame buffer stops the game.
TEST(Replay, ACheckNeedsAFrameBuffer)
{
    TempDir dir;
    ASSERT_TRUE(CImage(64, 48, CColor(0, 0, 0, 255)).SavePng(dir.File("x.png").c_str()));
    const ProbeRun run = Probe(dir, "expect 2 x.png\n", {}, {"nobuffer"});
    ExpectExit(run, 1);
    EXPECT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(run.result.err, "glowfield: " + dir.File("s.txt") +
                                  ":1: frame 2 was presented without a frame buffer\n");
}

// A game that never presents a frame is stopped after the limit's seconds
// of real time, with a line that says so.
TEST(Replay, AGameThatNeverPresentsIsStopped)
{
    TempDir dir;
    const ProbeRun run = Probe(dir, "3 quit\n", {{"GLOWFIELD_REPLAY_LIMIT", "1"}}, {"stall"});
    ExpectExit(run, 1);
    EXPECT_EQ(run.result.err,
              "glowfield: " + dir.File("s.txt") +
                  ": no frame presented in 1 s of real time, after frame 0: stopped\n");
}

std::vector<std::string> Randoms(const std::vector<Frame>& frames)
{
    std::vector<std::string> r;
    for (const Frame& f : frames)
        r.push_back(f.at("rand"));
    return r;
}

std::vector<std::string> Xorshift(std::uint32_t x, int n)
{
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i) {
        x ^= static_cast<std::uint32_t>(x << 13);
        x ^= x >> 17;
        x ^= static_cast<std::uint32_t>(x << 5);
        r.push_back(std::to_string(x));
    }
    return r;
}

// The game's own seed holds in a run without a script; a script fixes its
// seed (or the default one) over the game's.
TEST(Replay, AScriptFixesTheSeed)
{
    TempDir dir;
    const ProbeRun own =
        Probe(dir, "", {{"GLOWFIELD_HEADLESS", "1"}}, {"seed", "5", "frames", "3"});
    ExpectExit(own, 0);
    EXPECT_EQ(Randoms(own.frames), Xorshift(5, 3));
    const ProbeRun seeded = Probe(dir, "seed 77\n2 quit\n", {}, {"seed", "5"});
    ExpectExit(seeded, 0);
    EXPECT_EQ(Randoms(seeded.frames), Xorshift(77, 3));
    const ProbeRun unseeded = Probe(dir, "2 quit\n", {}, {"seed", "5"});
    ExpectExit(unseeded, 0);
    EXPECT_EQ(Randoms(unseeded.frames), Xorshift(CRandom::kDefaultSeed, 3));
}

// One player's part of the probe's pads word: "connected:held:pressed:
// released:axis..." (bits in hexadecimal, axes as AxisValue gives them).
std::string Player(const Frame& frame, int player, const char* word = "pads")
{
    std::string pads = frame.at(word);
    for (int p = 0; p < player; ++p)
        pads.erase(0, pads.find('/') + 1);
    return pads.substr(0, pads.find('/'));
}

// A script's pads, as the game reads them frame by frame: a pad plugged in
// with a button down holds it without a press, a press is seen by one
// Update, the dead zone applies, an unplugged pad releases what it held,
// and pads the script plugged in before the game asked are there, held,
// when it asks.
TEST(Replay, PadsOfAScript)
{
    struct Case {
        const char* what;
        const char* script;
        const char* firstAsk;
        std::vector<std::pair<std::size_t, std::string>> want; // frame, player 0
        std::string asked;                                     // player 0 at the first ask
    };
    const std::string rest = ":0x0p+0:0x0p+0:0x0p+0:0x0p+0";
    const Case cases[] = {
        {"while the game runs",
         "1 pad 0 added held a axis leftx 32767\n"
         "2 pad 0 button down b\n"
         "3 pad 0 axis leftx 6000\n"
         "3 pad 0 axis lefty -32768\n"
         "4 pad 0 removed\n"
         "6 pad 0 added\n"
         "7 pad 0 button down x\n"
         "7 pad 0 removed\n"
         "8 pad 0 added held b\n"
         "9 pad 0 button up a\n"
         "10 pad 0 removed\n"
         "10 pad 0 added\n",
         "0",
         {{0, "0:0:0:0:0x0p+0:0x0p+0" + rest},
          {1, "1:1:0:0:0x1p+0:0x0p+0" + rest},
          {2, "1:3:2:0:0x1p+0:0x0p+0" + rest},
          {3, "1:3:0:0:0x0p+0:-0x1p+0" + rest},
          {4, "0:0:0:3:0x0p+0:0x0p+0" + rest},
          {5, "0:0:0:0:0x0p+0:0x0p+0" + rest},
          {6, "1:0:0:0:0x0p+0:0x0p+0" + rest},
          // Pressed and unplugged in one Update: both seen.
          {7, "0:0:4:4:0x0p+0:0x0p+0" + rest},
          // Let go of a button it did not hold: nothing released.
          {9, "1:2:0:0:0x0p+0:0x0p+0" + rest},
          // A pad plugged into a place freed in the same Update starts afresh.
          {10, "1:0:0:0:0x0p+0:0x0p+0" + rest}},
         "0:0:0:0:0x0p+0:0x0p+0" + rest},
        {"plugged in before the first ask",
         "0 pad 0 added held x held b\n"
         "2 pad 0 button down y\n"
         "2 pad 0 button up b\n"
         "3 pad 0 button up x\n",
         "3",
         {{3, "1:8:0:4:0x0p+0:0x0p+0" + rest}},
         "1:c:0:0:0x0p+0:0x0p+0" + rest},
        {"present at the first ask",
         "3 pad 0 present held a axis lefty 32767\n"
         "3 pad 1 added\n"
         "3 pad 0 button down b\n",
         "3",
         {{3, "1:3:2:0:0x0p+0:0x1p+0" + rest}},
         "1:1:0:0:0x0p+0:0x1p+0" + rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const ProbeRun run = Probe(dir, c.script, {}, {"pads", c.firstAsk});
        ExpectExit(run, 0);
        EXPECT_EQ(run.result.err, "");
        ASSERT_GT(run.frames.size(), std::stoul(c.firstAsk));
        EXPECT_EQ(Player(run.frames[std::stoul(c.firstAsk)], 0, "asked"), c.asked);
        for (const auto& w : c.want) {
            ASSERT_LT(w.first, run.frames.size());
            EXPECT_EQ(Player(run.frames[w.first], 0), w.second) << "frame " << w.first;
        }
    }
}

// A recording to a path that cannot be written is said, and the game runs.
TEST(Record, AnUnwritablePathIsSaidAndTheGameRuns)
{
    TempDir dir;
    const std::string path = dir.File("missing/s.txt");
    const ProbeRun run = Probe(
        dir, "", {{"GLOWFIELD_RECORD", path}, {"SDL_VIDEODRIVER", "offscreen"}}, {"frames", "3"});
    ExpectExit(run, 0);
    EXPECT_EQ(run.frames.size(), 3u);
    EXPECT_EQ(run.result.err, "glowfield: cannot write '" + path +
                                  "': No such file or directory; the session is not recorded\n");
}

// A session played with real input (XTest) on a real window, recorded, and
// replayed headless twice: the game reads the same input, the same time and
// the same random numbers at every frame, and the check F9 saved passes.
TEST(Record, ARealSessionReplaysFrameForFrame)
{
    TempDir files;
    const std::string path = files.File("session.txt");
    WindowRun run(WindowRun::Options{{kProbe}, {{"GLOWFIELD_RECORD", path}}, false, {}});
    // Input only once the game runs its frames (the red of its picture is
    // eight a frame): before that the window may not take the pointer yet.
    ASSERT_EQ(run.WaitForPicture(
                  "Glowfield replay probe",
                  [](const WindowImage& image) {
                      if (image.width != 64 || image.height != 48)
                          return std::string("not yet");
                      return (image.At(30, 30) >> 16 & 0xFF) >= 24 ? std::string()
                                                                   : std::string("frame < 3");
                  },
                  kTimeout),
              "");
    run.Xdotool({"windowfocus", "--sync", std::to_string(run.Window())});
    run.Xdotool({"mousemove", "--window", std::to_string(run.Window()), "20", "30"});
    run.Xdotool({"key", "a"});
    run.Xdotool({"type", "hi"});
    run.Press(1);
    run.Release(1);
    run.Xdotool({"key", "F9"});
    run.Xdotool({"click", "4"});
    run.Xdotool({"keydown", "Left", "sleep", "0.3", "keyup", "Left"});
    const ProcessResult played = run.Close(kTimeout);
    ASSERT_TRUE(played.exited) << played.Describe();
    EXPECT_EQ(played.exitCode, 0) << played.err;
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find(" key down A\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" text \"h\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" button down left 20 30\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" wheel 0 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" quit\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("F9"), text.find("F9 added")) << "F9 reached the game";
    const auto expect = text.find("expect ");
    ASSERT_NE(expect, std::string::npos) << text;

    const std::vector<Frame> recorded = Frames(played.out);
    ASSERT_FALSE(recorded.empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const ProbeRun replayed = Probe(dir, "", {{"GLOWFIELD_REPLAY", path}});
        ExpectExit(replayed, 0);
        EXPECT_EQ(replayed.result.err, "");
        EXPECT_EQ(replayed.result.out, played.out);
    }
}

// Real pads (SDL2's virtual joystick) played into a headless recording,
// then replayed twice with no pad plugged in: the game reads the same pads
// at every frame, from the script alone.
TEST(Record, RealPadsReplayFrameForFrame)
{
    TempDir files;
    const std::string path = files.File("pads.txt");
    const ProbeRun played =
        Probe(files, "", {{"GLOWFIELD_RECORD", path}, {"GLOWFIELD_HEADLESS", "1"}},
              {"pads", "2", "drive", "frames", "12"});
    ExpectExit(played, 0);
    EXPECT_EQ(played.result.err, "");
    const std::string text = ReadFile(path);
    for (const char* line :
         {"\n2 pad 0 present held start axis leftx 20000\n", "\n3 pad 0 button down a\n",
          "\n3 pad 0 axis lefty -32768\n", "\n4 pad 1 added held b\n",
          "\n5 pad 1 axis righttrigger 32767\n", "\n7 pad 0 removed\n8 pad 0 added\n",
          "\n9 pad 0 button down dpup\n", "\n11 pad 1 removed\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    ASSERT_EQ(played.frames.size(), 12u);
    // What the game read, played: nothing before its first ask, then the
    // pad found with Start held, A pressed once, the second pad, the first
    // unplugged with X held and its place taken by the third.
    const std::string x = ":0x1.06a30ep-1"; // 20000 past the dead zone
    EXPECT_EQ(played.frames[1].at("pads"), "-");
    EXPECT_EQ(played.frames[2].at("asked").substr(0, 8), "1:40:0:0");
    EXPECT_EQ(Player(played.frames[2], 0), "1:40:0:0" + x + ":0x0p+0:0x0p+0:0x0p+0:0x0p+0:0x0p+0");
    EXPECT_EQ(Player(played.frames[3], 0), "1:41:1:0" + x + ":-0x1p+0:0x0p+0:0x0p+0:0x0p+0:0x0p+0");
    EXPECT_EQ(Player(played.frames[4], 0).substr(0, 9), "1:0:0:41:");
    EXPECT_EQ(Player(played.frames[4], 1).substr(0, 8), "1:2:0:0:");
    EXPECT_EQ(Player(played.frames[7], 0).substr(0, 8), "0:0:0:4:");
    EXPECT_EQ(Player(played.frames[8], 0).substr(0, 8), "1:0:0:0:");
    EXPECT_EQ(Player(played.frames[9], 0).substr(0, 12), "1:800:800:0:");
    EXPECT_EQ(Player(played.frames[11], 1).substr(0, 2), "0:");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const ProbeRun replayed =
            Probe(dir, "", {{"GLOWFIELD_REPLAY", path}}, {"pads", "2", "frames", "12"});
        ExpectExit(replayed, 0);
        EXPECT_EQ(replayed.result.err, "");
        ASSERT_EQ(replayed.frames.size(), played.frames.size());
        for (std::size_t n = 0; n < played.frames.size(); ++n) {
            EXPECT_EQ(replayed.frames[n].at("asked"), played.frames[n].at("asked"))
                << "frame " << n;
            EXPECT_EQ(replayed.frames[n].at("pads"), played.frames[n].at("pads")) << "frame " << n;
        }
    }
}

} // namespace
