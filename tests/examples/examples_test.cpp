// The example programs end to end on a private X server: each window must
// show its empty picture, pace its frames with the stopwatch and end with
// status 0 on a close request. What the mouse drags out is played by frames
// in replays/; the pictures those replays compare with are checked here
// against the lines and boxes worked out for them.

#include "tests/examples/replay_picture.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/shim.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/kit/expected_picture.h"
#include "tests/kit/raster_reference.h"
#include <glowfield/color.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;

// Generous: it only matters when something hangs, or under a sanitizer.
constexpr std::chrono::milliseconds kTimeout = Scaled(std::chrono::seconds(20));
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The examples' colours.
namespace lines {
const CColor kBackground(16, 24, 48, 255);
const CColor kBorder(90, 110, 160, 255);
const CColor kInk(255, 210, 60, 255);
const CColor kRubberBand(150, 150, 150, 255);
} // namespace lines

namespace boxes {
const CColor kBackground(240, 236, 226, 255);
const CColor kBorder(60, 60, 60, 255);
const CColor kRubberBand(120, 120, 120, 255);
const CColor kPalette[] = {CColor(220, 60, 50, 255), CColor(40, 140, 220, 255),
                           CColor(250, 190, 30, 255)};
} // namespace boxes

// What a window should show, drawn with the examples' colours.
class Picture {
public:
    Picture(CColor background, CColor border) : picture_(kWidth, kHeight, Rgb(background))
    {
        Outline(0, 0, kWidth - 1, kHeight - 1, border);
    }

    // Both corners included, given in any order.
    void Outline(int x0, int y0, int x1, int y1, CColor c)
    {
        const int l = std::min(x0, x1), r = std::max(x0, x1);
        const int t = std::min(y0, y1), b = std::max(y0, y1);
        for (int x = l; x <= r; ++x) {
            Set(x, t, c);
            Set(x, b, c);
        }
        for (int y = t; y <= b; ++y) {
            Set(l, y, c);
            Set(r, y, c);
        }
    }
    void Fill(int x0, int y0, int x1, int y1, CColor c)
    {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                Set(x, y, c);
    }
    // The drawing rule's own walk, written out apart from the program's.
    void Line(int x0, int y0, int x1, int y1, CColor c)
    {
        for (const Pixel& p : ReferenceLine(x0, y0, x1, y1))
            Set(p.first, p.second, c);
    }

    std::string Differences(const WindowImage& image) const { return picture_.Differences(image); }

private:
    static std::uint32_t Rgb(CColor c) { return c.Packed() & 0xFFFFFFu; }
    void Set(int x, int y, CColor c) { picture_.Set(x, y, Rgb(c)); }

    ExpectedPicture picture_;
};

struct Point {
    int x, y;
    bool operator!=(const Point& o) const { return x != o.x || y != o.y; }
};

// What an example shows while a button drags from `from` to `to`, drawn
// over what was there.
using Band = void (*)(Picture& picture, Point from, Point to);

// The pictures of a replay of replays/ at the frames of one drag: the
// button pressed at `from` and (unless there is none) the pointer dragged to
// `to`, each showing `under` with the band to where the pointer is, then
// released, showing `after`.
struct DragFrames {
    const char* pressed;
    const char* dragged; // null for a click
    const char* released;
};

void ExpectDrag(const DragFrames& frames, Point from, Point to, const Picture& under, Band band,
                const Picture& after)
{
    Picture shown = under;
    band(shown, from, from);
    EXPECT_EQ(shown.Differences(ReplayPicture(frames.pressed)), "") << frames.pressed;
    if (frames.dragged != nullptr) {
        shown = under;
        band(shown, from, to);
        EXPECT_EQ(shown.Differences(ReplayPicture(frames.dragged)), "") << frames.dragged;
    }
    EXPECT_EQ(after.Differences(ReplayPicture(frames.released)), "") << frames.released;
}

// One example program on its own X server.
class ExampleRun {
public:
    ExampleRun(const std::string& program, std::string title, Env env = {}, bool shim = false)
        : title_(std::move(title)), run_(WindowRun::Options{{program}, std::move(env), shim, {}})
    {
    }

    // Polls the window until it shows `picture`; "" on success, else what
    // the last capture looked like.
    std::string WaitFor(const Picture& picture)
    {
        return run_.WaitForPicture(
            title_, [&](const WindowImage& image) { return picture.Differences(image); }, kTimeout);
    }

    // Sends the window manager's close request and waits for the end.
    ProcessResult Close() { return run_.Close(std::chrono::milliseconds(30000)); }

    std::string Log() const { return run_.Log(); }

private:
    std::string title_;
    WindowRun run_;
};

Picture EmptyLines()
{
    return Picture(lines::kBackground, lines::kBorder);
}

Picture EmptyBoxes()
{
    return Picture(boxes::kBackground, boxes::kBorder);
}

struct Example {
    const char* program;
    const char* title;
    Picture (*empty)();
};

const Example kLines = {GLOWFIELD_EXAMPLE_LINES_PATH, "Glowfield lines", &EmptyLines};
const Example kBoxes = {GLOWFIELD_EXAMPLE_BOXES_PATH, "Glowfield boxes", &EmptyBoxes};

void PrintTo(const Example& e, std::ostream* os)
{
    *os << e.title;
}

class ExampleStart : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleStart, ShowsItsEmptyFrameAndClosesWithStatusZero)
{
    ExampleRun run(GetParam().program, GetParam().title);
    ASSERT_EQ(run.WaitFor(GetParam().empty()), "");
    ExpectCleanExit(run.Close());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleStart, ::testing::Values(kLines, kBoxes),
                         [](const ::testing::TestParamInfo<Example>& param) {
                             return std::string(param.param.title).substr(10);
                         });

// --- lines --------------------------------------------------------------------

// Pressed, a square marks the start and the rubber band has no length yet;
// dragged, the rubber band follows the pointer.
void LinesBand(Picture& picture, Point from, Point to)
{
    picture.Outline(from.x - 2, from.y - 2, from.x + 2, from.y + 2, lines::kRubberBand);
    if (to != from)
        picture.Line(from.x, from.y, to.x, to.y, lines::kRubberBand);
}

TEST(LinesExample, TheDragReplaysPicturesAreTheDraggedLinesAndTheWipe)
{
    // Released: the line is inked and the marks go.
    Picture inked = EmptyLines();
    inked.Line(100, 120, 430, 260, lines::kInk);
    ExpectDrag({"lines-drag-4.png", "lines-drag-6.png", "lines-drag-8.png"}, {100, 120}, {430, 260},
               EmptyLines(), LinesBand, inked);

    // A steep one drawn upwards from the lower right, crossing the first.
    Picture both = inked;
    both.Line(300, 440, 220, 30, lines::kInk);
    ExpectDrag({"lines-drag-11.png", "lines-drag-13.png", "lines-drag-15.png"}, {300, 440},
               {220, 30}, inked, LinesBand, both);

    // A right click wipes them.
    EXPECT_EQ(EmptyLines().Differences(ReplayPicture("lines-drag-18.png")), "");
}

// --- boxes --------------------------------------------------------------------

// The outline follows the pointer, both corners included.
void BoxesBand(Picture& picture, Point from, Point to)
{
    picture.Outline(from.x, from.y, to.x, to.y, boxes::kRubberBand);
}

TEST(BoxesExample, TheDragReplaysPicturesAreFilledLeftDragsAndOutlinedRightDrags)
{
    // Left drag from the lower right to the upper left: on release the box
    // is filled, both corners included.
    Picture drawn = EmptyBoxes();
    drawn.Fill(200, 150, 380, 300, boxes::kPalette[0]);
    ExpectDrag({"boxes-drag-4.png", "boxes-drag-6.png", "boxes-drag-8.png"}, {380, 300}, {200, 150},
               EmptyBoxes(), BoxesBand, drawn);

    // Right drag from the upper right to the lower left, over the first box:
    // an outline in the next colour.
    Picture outlined = drawn;
    outlined.Outline(450, 100, 300, 200, boxes::kPalette[1]);
    ExpectDrag({"boxes-drag-11.png", "boxes-drag-13.png", "boxes-drag-15.png"}, {450, 100},
               {300, 200}, drawn, BoxesBand, outlined);

    // A one-pixel box: a click without a drag.
    Picture clicked = outlined;
    clicked.Fill(20, 440, 20, 440, boxes::kPalette[2]);
    ExpectDrag({"boxes-drag-18.png", nullptr, "boxes-drag-20.png"}, {20, 440}, {20, 440}, outlined,
               BoxesBand, clicked);
}

// --- pacing ---------------------------------------------------------------------

// The shim stands in for the counter: every call moves it on by `step`
// counts of a microsecond counter, so every frame takes exactly step
// microseconds from its StartTimer to its ElapsedMs, and the pause that
// follows is known beforehand: what is left of 1000/60 ms, truncated.
struct Paced {
    Example example;
    int step;  // microseconds per frame
    int delay; // the pause of every frame in ms; -1: none
};

void PrintTo(const Paced& p, std::ostream* os)
{
    *os << p.example.title << ", " << p.step << " us a frame";
}

class ExamplePacing : public ::testing::TestWithParam<Paced> {};

TEST_P(ExamplePacing, SleepsForWhatIsLeftOfEachFrame)
{
    const Paced& paced = GetParam();
    ExampleRun run(paced.example.program, paced.example.title,
                   {{"GLOWFIELD_SHIM_COUNTER", "0," + std::to_string(paced.step)},
                    {"GLOWFIELD_SHIM_FREQUENCY", "1000000"}},
                   true);
    const std::string log = run.Log();
    ASSERT_EQ(run.WaitFor(paced.example.empty()), "");
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (CallsNamed(ReadShimLog(log), "SDL_RenderPresent").size() < 3 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ExpectCleanExit(run.Close());

    std::vector<ShimCall> calls;
    for (const ShimCall& c : ReadShimLog(log))
        if (c.name == "SDL_GetPerformanceCounter" || c.name == "SDL_GetPerformanceFrequency" ||
            c.name == "SDL_Delay" || c.name == "SDL_RenderPresent")
            calls.push_back(c);

    int frames = 0;
    std::size_t i = 0;
    while (i < calls.size()) {
        // counter (mark), present, counter, frequency, and the pause if any.
        ASSERT_LE(i + 4, calls.size()) << "log ends inside a frame";
        ASSERT_EQ(calls[i].name, "SDL_GetPerformanceCounter") << calls[i].line;
        ASSERT_EQ(calls[i + 1].name, "SDL_RenderPresent") << calls[i + 1].line;
        ASSERT_EQ(calls[i + 2].name, "SDL_GetPerformanceCounter") << calls[i + 2].line;
        ASSERT_EQ(calls[i + 3].name, "SDL_GetPerformanceFrequency") << calls[i + 3].line;
        i += 4;
        ++frames;
        if (paced.delay >= 0) {
            ASSERT_LT(i, calls.size()) << "no pause after frame " << frames;
            EXPECT_EQ(calls[i].line, "SDL_Delay " + std::to_string(paced.delay))
                << "frame " << frames;
            ++i;
        } else if (i < calls.size()) {
            EXPECT_NE(calls[i].name, "SDL_Delay") << "frame " << frames << ": " << calls[i].line;
        }
    }
    EXPECT_GE(frames, 3);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplePacing,
                         ::testing::Values(
                             // 5 ms spent: 11.67 ms left, 11 slept.
                             Paced{kLines, 5000, 11},
                             // 16 ms spent: less than a millisecond left, still a pause of 0.
                             Paced{kBoxes, 16000, 0},
                             // 16.667 ms is just past 1000/60: no pause.
                             Paced{kLines, 16667, -1}, Paced{kBoxes, 40000, -1}),
                         [](const ::testing::TestParamInfo<Paced>& param) {
                             return std::string(param.param.example.title).substr(10) +
                                    std::to_string(param.param.step) + "us";
                         });

} // namespace
