// The raster primitives, each beside what it is held against, timed in the
// same run: the floor, a plain loop of 32-bit stores over the same pixels,
// and the walk, one store per pixel the reference walks of
// tests/kit/raster_walks.h visit, through SetPixel.
// Also short lines, and shapes reaching a billion pixels outside the buffer,
// whose cost should follow what is left inside. A second table times DrawLine
// against the walk on lines of every length from one step to 512, and the
// slices of raster_line_slices.cpp alone on the sloped ones: DrawLine takes
// the slices from the length where they win. A third times 10,000 random
// short lines, DrawLine against the walk over the same lines.

#include "bench/bench_main.h"
#include "bench/floors.h"
#include "draw/raster_line_slices.h"
#include "draw/surface.h"
#include "tests/kit/raster_walks.h"
#include <glowfield/raster.h>
#include <glowfield/screen.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const CColor kColour(0x20, 0x80, 0xE0, 0xFF);
const std::uint32_t kWord = kColour.Packed();

// The target of the short lines: DrawLine as fast as the walk, or faster.
const char* const kNoSlowerThanTheWalk = "walk / time >= 1";
// The target of random short lines.
const char* const kRandomShortTarget = ">= 1.5";

struct Size {
    std::int32_t width;
    std::int32_t height;
};

constexpr Size kWindow{600, 600};
constexpr Size kFullHd{1920, 1080};

std::string SizeName(Size s)
{
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// g_screen pointed at a plain buffer (the primitives need no window). The
// floors store into the same memory, as 32-bit words: the same pixels, down
// to where they lie in the caches and pages.
class Frame {
public:
    explicit Frame(Size s)
        : words_(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height))
    {
        g_screen.width = s.width;
        g_screen.height = s.height;
        // The primitives copy their colour's word into these with memcpy.
        g_screen.pixels = reinterpret_cast<CColor*>(words_.data());
    }
    ~Frame() { g_screen.pixels = nullptr; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    std::uint32_t* Words() { return words_.data(); }

private:
    std::vector<std::uint32_t> words_;
};

struct Shape {
    enum Kind { kOutline, kFill, kLine } kind;
    std::int32_t x0, y0, x1, y1;
};

// The plain way: every pixel the walk visits, through SetPixel on a private
// copy of the screen.
class PixelByPixel {
public:
    PixelByPixel() : screen_(g_screen) {}
    void operator()(std::int32_t x, std::int32_t y) { screen_.SetPixel(x, y, kColour); }

private:
    CScreen screen_;
};

void Draw(const Shape& s)
{
    switch (s.kind) {
    case Shape::kOutline:
        DrawRect(s.x0, s.y0, s.x1, s.y1, kColour);
        break;
    case Shape::kFill:
        FillRect(s.x0, s.y0, s.x1, s.y1, kColour);
        break;
    case Shape::kLine:
        DrawLine(s.x0, s.y0, s.x1, s.y1, kColour);
        break;
    }
}

void DrawPixelByPixel(const Shape& s)
{
    const std::int32_t w = g_screen.width;
    const std::int32_t h = g_screen.height;
    switch (s.kind) {
    case Shape::kOutline:
        raster::WalkRectOutline(s.x0, s.y0, s.x1, s.y1, w, h, PixelByPixel());
        break;
    case Shape::kFill:
        raster::WalkRectFill(s.x0, s.y0, s.x1, s.y1, w, h, PixelByPixel());
        break;
    case Shape::kLine:
        raster::WalkLine(s.x0, s.y0, s.x1, s.y1, w, h, PixelByPixel());
        break;
    }
}

// DrawLine's slice path on its own, whatever the line's length.
void DrawSlices(const Shape& s)
{
    const raster::Line line = raster::ClipLine(s.x0, s.y0, s.x1, s.y1, draw::ScreenSurface());
    if (line.steps.first <= line.steps.last)
        raster::StoreLineSlices(line, draw::ScreenSurface(), kWord);
}

bool Sloped(const Shape& s)
{
    return s.kind == Shape::kLine && s.x0 != s.x1 && s.y0 != s.y1;
}

// The pixels a shape stores inside the buffer, each counted once.
std::int64_t Pixels(const Shape& s, Size size)
{
    std::vector<char> seen(
        static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
    std::int64_t count = 0;
    auto visit = [&](std::int32_t x, std::int32_t y) {
        char& c = seen[static_cast<std::size_t>(x) +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width)];
        count += c == 0;
        c = 1;
    };
    switch (s.kind) {
    case Shape::kOutline:
        raster::WalkRectOutline(s.x0, s.y0, s.x1, s.y1, size.width, size.height, visit);
        break;
    case Shape::kFill:
        raster::WalkRectFill(s.x0, s.y0, s.x1, s.y1, size.width, size.height, visit);
        break;
    case Shape::kLine:
        raster::WalkLine(s.x0, s.y0, s.x1, s.y1, size.width, size.height, visit);
        break;
    }
    return count;
}

// The floor of a shape: stores the same pixels of `words` with plain loops.
// `at` lists the shape's pixels, for the floors that need them.
using Floor = void (*)(std::uint32_t* words, Size size, const Shape& s,
                       const std::vector<std::int64_t>& at);

// The buffer positions of a shape's pixels in the order the walk visits them.
std::vector<std::int64_t> PixelList(const Shape& s, Size size)
{
    std::vector<std::int64_t> at;
    auto visit = [&](std::int32_t x, std::int32_t y) {
        at.push_back(x + std::int64_t{y} * size.width);
    };
    raster::WalkLine(s.x0, s.y0, s.x1, s.y1, size.width, size.height, visit);
    return at;
}

// Any line: its pixels, listed beforehand, stored one by one.
void FloorList(std::uint32_t* words, Size, const Shape&, const std::vector<std::int64_t>& at)
{
    StoreListFloor(words, at.data(), static_cast<std::int64_t>(at.size()), kWord);
}

void FloorWhole(std::uint32_t* words, Size size, const Shape&, const std::vector<std::int64_t>&)
{
    FillFloor(words, std::int64_t{size.width} * size.height, kWord);
}

void FloorBox(std::uint32_t* words, Size size, const Shape& s, const std::vector<std::int64_t>&)
{
    FillRowsFloor(words + s.x0 + std::int64_t{s.y0} * size.width, s.y1 - s.y0, s.x1 - s.x0,
                  size.width, kWord);
}

// Two rows, and the two columns between them in one pass down the rows.
void FloorOutline(std::uint32_t* words, Size size, const Shape& s, const std::vector<std::int64_t>&)
{
    const std::int64_t w = size.width;
    FillFloor(words + s.x0 + s.y0 * w, s.x1 - s.x0 + 1, kWord);
    FillFloor(words + s.x0 + s.y1 * w, s.x1 - s.x0 + 1, kWord);
    FillColumnPairFloor(words + s.x0 + (s.y0 + 1) * w, s.x1 - s.x0, s.y1 - s.y0 - 1, w, kWord);
}

// A row or a column, from the smaller coordinate; for a clipped shape the
// caller gives the part inside.
void FloorStraight(std::uint32_t* words, Size size, const Shape& s,
                   const std::vector<std::int64_t>&)
{
    const std::int64_t w = size.width;
    if (s.y0 == s.y1)
        FillFloor(words + std::min(s.x0, s.x1) + s.y0 * w, std::abs(s.x1 - s.x0) + 1, kWord);
    else
        FillColumnFloor(words + s.x0 + std::min(s.y0, s.y1) * w, std::abs(s.y1 - s.y0) + 1, w,
                        kWord);
}

// One row of the summary: a case, its floor if it has one (`floorShape` is
// the part inside the buffer), and the target it is held to.
struct Case {
    std::string name;
    Size size;
    Shape shape;
    Floor floor;
    Shape floorShape;
    const char* target;
    bool byLength; // only in the table of sloped lines
};

std::vector<Case>& Cases()
{
    static std::vector<Case> cases;
    return cases;
}

// The shape as the code under test sees it at each call: a value the
// compiler cannot carry over from one iteration to the next, so whatever
// depends on it is worked out at every call, as it is for a caller. Without
// it an inlined walk would have its clipping hoisted out of the timing loop.
Shape Opaque(Shape s)
{
    benchmark::DoNotOptimize(s);
    return s;
}

template <class Body> void Register(const std::string& name, Size size, Body body)
{
    benchmark::RegisterBenchmark(name.c_str(), [size, body](benchmark::State& state) {
        Frame frame(size);
        for (auto _ : state) {
            body(frame);
            benchmark::ClobberMemory();
        }
    });
}

void Add(const std::string& name, Size size, Shape shape, Floor floor = nullptr,
         Shape floorShape = {}, const char* target = "")
{
    Cases().push_back({name, size, shape, floor, floorShape, target, false});
    Register(name, size, [shape](Frame&) { Draw(Opaque(shape)); });
    Register("PixelByPixel/" + name, size, [shape](Frame&) { DrawPixelByPixel(Opaque(shape)); });
    if (Sloped(shape))
        Register("Slices/" + name, size, [shape](Frame&) { DrawSlices(Opaque(shape)); });
    if (floor != nullptr)
        Register("Floor/" + name, size,
                 [size, floor, floorShape,
                  at = floor == FloorList ? PixelList(floorShape, size)
                                          : std::vector<std::int64_t>()](Frame& frame) {
                     floor(frame.Words(), size, floorShape, at);
                 });
}

// A line of the series by length: DrawLine, the walk, the floor and, for a
// sloped line, the slices.
void AddByLength(const std::string& name, Shape shape)
{
    Cases().push_back({name, kWindow, shape, FloorList, shape, kNoSlowerThanTheWalk, true});
    Register(name, kWindow, [shape](Frame&) { Draw(Opaque(shape)); });
    Register("PixelByPixel/" + name, kWindow, [shape](Frame&) { DrawPixelByPixel(Opaque(shape)); });
    if (Sloped(shape))
        Register("Slices/" + name, kWindow, [shape](Frame&) { DrawSlices(Opaque(shape)); });
    Register("Floor/" + name, kWindow, [at = PixelList(shape, kWindow)](Frame& frame) {
        FloorList(frame.Words(), kWindow, Shape{}, at);
    });
}

// Random short lines: the two ends at most this far apart on either axis.
constexpr std::int32_t kShortReach = 8;
constexpr int kRandomLines = 10000;
const char* const kRandomShortName = "DrawLine/600x600/random short x10000";

// Each starts anywhere in the window and ends within kShortReach of its
// start on each axis, so a few reach out of it and are clipped. A fixed
// seed: every run draws the same lines.
std::vector<Shape> RandomShortLines()
{
    std::mt19937 gen(20261224u);
    std::uniform_int_distribution<std::int32_t> x(0, kWindow.width - 1);
    std::uniform_int_distribution<std::int32_t> y(0, kWindow.height - 1);
    std::uniform_int_distribution<std::int32_t> reach(-kShortReach, kShortReach);
    std::vector<Shape> lines;
    for (int i = 0; i < kRandomLines; ++i) {
        Shape s{Shape::kLine, x(gen), y(gen), 0, 0};
        s.x1 = s.x0 + reach(gen);
        s.y1 = s.y0 + reach(gen);
        lines.push_back(s);
    }
    return lines;
}

// All of them with DrawLine, and with the walk.
void AddRandomShortLines()
{
    const auto lines = std::make_shared<const std::vector<Shape>>(RandomShortLines());
    Register(kRandomShortName, kWindow, [lines](Frame&) {
        for (const Shape& s : *lines)
            DrawLine(s.x0, s.y0, s.x1, s.y1, kColour);
    });
    Register(std::string("PixelByPixel/") + kRandomShortName, kWindow, [lines](Frame&) {
        for (const Shape& s : *lines)
            raster::WalkLine(s.x0, s.y0, s.x1, s.y1, kWindow.width, kWindow.height, PixelByPixel());
    });
}

void AddWithFloor(const std::string& name, Size size, Shape shape, Floor floor, const char* target)
{
    Add(name, size, shape, floor, shape, target);
}

// A line of the given length from the centre, through the middle of octant
// `octant` (0 is east to south-east, counting clockwise in screen terms).
Shape OctantLine(int octant, double length)
{
    const double pi = 3.14159265358979323846;
    const double angle = (octant * 45.0 + 22.5) * pi / 180.0;
    const std::int32_t c = kWindow.width / 2;
    return {Shape::kLine, c, c,
            c + static_cast<std::int32_t>(std::lround(length * std::cos(angle))),
            c + static_cast<std::int32_t>(std::lround(length * std::sin(angle)))};
}

void RegisterAll()
{
    const std::int32_t w = kWindow.width;
    const std::int32_t h = kWindow.height;
    const std::string window = SizeName(kWindow) + "/";
    AddWithFloor("FillRect/" + window + "whole", kWindow, {Shape::kFill, 0, 0, w, h}, FloorWhole,
                 "<= 1.2");
    AddWithFloor("FillRect/" + SizeName(kFullHd) + "/whole", kFullHd,
                 {Shape::kFill, 0, 0, kFullHd.width, kFullHd.height}, FloorWhole, "<= 1.2");
    AddWithFloor("FillRect/" + window + "500x500", kWindow, {Shape::kFill, 50, 50, 550, 550},
                 FloorBox, "");
    AddWithFloor("FillRect/" + window + "16x16", kWindow, {Shape::kFill, 292, 292, 308, 308},
                 FloorBox, "<= 1.5");
    AddWithFloor("DrawRect/" + window + "whole", kWindow, {Shape::kOutline, 0, 0, w - 1, h - 1},
                 FloorOutline, "<= 1.3");
    AddWithFloor("DrawRect/" + window + "8x8", kWindow, {Shape::kOutline, 296, 296, 303, 303},
                 FloorOutline, "");
    AddWithFloor("DrawLine/" + window + "horizontal", kWindow,
                 {Shape::kLine, 0, h / 2, w - 1, h / 2}, FloorStraight, "<= 1.3");
    AddWithFloor("DrawLine/" + window + "vertical", kWindow, {Shape::kLine, w / 2, 0, w / 2, h - 1},
                 FloorStraight, "<= 1.3");
    AddWithFloor("DrawLine/" + window + "leftwards", kWindow,
                 {Shape::kLine, w - 1, h / 3, 0, h / 3}, FloorStraight, "<= 1.3");
    AddWithFloor("DrawLine/" + window + "upwards", kWindow, {Shape::kLine, w / 3, h - 1, w / 3, 0},
                 FloorStraight, "<= 1.3");

    const char* octants[] = {"ESE", "SSE", "SSW", "WSW", "WNW", "NNW", "NNE", "ENE"};
    for (int o = 0; o < 8; ++o)
        Add("DrawLine/" + window + "long/" + octants[o], kWindow, OctantLine(o, 290.0), FloorList,
            OctantLine(o, 290.0), "walk / time >= 2");
    // Other slopes, minor over major: shallow, a third, near the diagonal.
    for (const auto& slope : {std::make_pair(1, 32), std::make_pair(1, 8), std::make_pair(1, 3),
                              std::make_pair(2, 3), std::make_pair(15, 16)}) {
        const std::int32_t major = 288;
        const std::int32_t minor = major * slope.first / slope.second;
        const Shape shallow{Shape::kLine, 10, 10, 10 + major, 10 + minor};
        const Shape steep{Shape::kLine, 590, 590, 590 - minor, 590 - major};
        Add("DrawLine/" + window + "long/" + std::to_string(slope.first) + ":" +
                std::to_string(slope.second),
            kWindow, shallow, FloorList, shallow, "walk / time >= 2");
        Add("DrawLine/" + window + "steep/" + std::to_string(slope.first) + ":" +
                std::to_string(slope.second),
            kWindow, steep, FloorList, steep, "walk / time >= 2");
    }
    for (int o = 0; o < 8; o += 3)
        Add("DrawLine/" + window + "short/" + octants[o], kWindow, OctantLine(o, 8.0), FloorList,
            OctantLine(o, 8.0), kNoSlowerThanTheWalk);
    // Lines of every length, the ends `major` steps apart along the major
    // axis, around the middle of the window: the shortest ones, where the
    // slices start to pay for their set-up (64 pixels, 63 steps), and long
    // ones. At the octants' middle slope, slices along a row (ESE), against
    // it (WSW) and down a column (NNE); at 2:3, diagonal slices. The
    // shortest of these come out straight or diagonal.
    for (const std::int32_t major :
         {1, 2, 3, 4, 6, 8, 9, 12, 16, 24, 32, 48, 63, 64, 96, 128, 256, 512}) {
        const auto octant = static_cast<std::int32_t>(std::lround(major * 0.41421356237));
        const std::int32_t twoThirds = 2 * major / 3;
        const std::pair<const char*, std::pair<std::int32_t, std::int32_t>> lines[] = {
            {"ESE", {major, octant}},
            {"WSW", {-major, octant}},
            {"NNE", {octant, -major}},
            {"2:3", {major, twoThirds}},
            {"steep 2:3", {-twoThirds, -major}},
        };
        for (const auto& line : lines) {
            const std::int32_t dx = line.second.first;
            const std::int32_t dy = line.second.second;
            const std::int32_t x0 = w / 2 - dx / 2;
            const std::int32_t y0 = h / 2 - dy / 2;
            AddByLength("DrawLine/" + window + "length/" + std::to_string(major) + "/" + line.first,
                        {Shape::kLine, x0, y0, x0 + dx, y0 + dy});
        }
    }
    AddRandomShortLines();

    // Shapes reaching a billion pixels out of the buffer; what is left inside
    // is a few pixels or one edge, which the floors store.
    const std::int32_t far = 1000000000;
    Add("Clipped/DrawLine/corner", kWindow, {Shape::kLine, -far, far + 3, far, -far + 3});
    Add("Clipped/DrawLine/row", kWindow, {Shape::kLine, -far, 0, far, 1}, FloorStraight,
        {Shape::kLine, 0, 0, w - 1, 0});
    Add("Clipped/DrawLine/outside", kWindow, {Shape::kLine, -far, -5, far, -4});
    Add("Clipped/DrawRect/around", kWindow, {Shape::kOutline, -far, -far, far, far});
    Add("Clipped/DrawRect/corner", kWindow, {Shape::kOutline, -far, -far, 0, 0});
    Add("Clipped/FillRect/column", kWindow, {Shape::kFill, -far, -far, 1, far}, FloorStraight,
        {Shape::kLine, 0, 0, 0, h - 1});
    Add("Clipped/FillRect/corner", kWindow, {Shape::kFill, -far, -far, 1, 1});
}

double Get(const BenchTimes& times, const std::string& name)
{
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
}

void PrintSummary(const BenchTimes& times)
{
    std::printf("\nMedians in nanoseconds a call. floor: plain 32-bit stores over the same pixels;"
                "\nwalk: one store per pixel the walk of tests/kit/raster_walks.h visits, through"
                "\nSetPixel, and how many times faster the call is than that."
                "\n%-32s %8s %10s %10s %7s %10s %8s  %s\n",
                "case", "pixels", "time", "floor", "x", "walk", "speedup", "target");
    for (const Case& c : Cases()) {
        const double time = Get(times, c.name);
        if (time <= 0.0 || c.byLength)
            continue; // filtered out of this run, or in the table below
        const double floor = c.floor != nullptr ? Get(times, "Floor/" + c.name) : 0.0;
        const double walk = Get(times, "PixelByPixel/" + c.name);
        std::printf("%-32s %8lld %10.1f ", c.name.c_str(),
                    static_cast<long long>(Pixels(c.shape, c.size)), time * 1e9);
        if (floor > 0.0)
            std::printf("%10.1f %6.2fx ", floor * 1e9, time / floor);
        else
            std::printf("%10s %7s ", "-", "-");
        if (walk > 0.0)
            std::printf("%10.1f %7.2fx", walk * 1e9, walk / time);
        else
            std::printf("%10s %8s", "-", "-");
        std::printf("  %s\n", c.target);
    }

    std::printf("\nLines by length (steps along the major axis), medians in nanoseconds a call."
                "\nfloor: plain 32-bit stores of the line's pixels, listed beforehand; walk: one"
                "\nstore per pixel the walk visits; slices: the slices of raster_line_slices.cpp"
                "\nalone, and how many times faster than the walk; DrawLine looks up lines of up"
                "\nto %d steps, walks sloped ones below %lld pixels and takes the slices from"
                "\nthere, and how many times faster than the walk it is.\n"
                "%-36s %8s %10s %10s %10s %7s %10s %7s  %s\n",
                kShortReach, static_cast<long long>(raster::kSlicesFromPixels), "case", "pixels",
                "floor", "walk", "slices", "x", "DrawLine", "x", "target");
    for (const Case& c : Cases()) {
        const double time = Get(times, c.name);
        const double floor = Get(times, "Floor/" + c.name);
        const double walk = Get(times, "PixelByPixel/" + c.name);
        const double slices = Get(times, "Slices/" + c.name);
        if (!c.byLength || time <= 0.0 || walk <= 0.0)
            continue;
        std::printf("%-36s %8lld ", c.name.c_str(),
                    static_cast<long long>(Pixels(c.shape, c.size)));
        if (floor > 0.0)
            std::printf("%10.1f ", floor * 1e9);
        else
            std::printf("%10s ", "-");
        std::printf("%10.1f ", walk * 1e9);
        if (slices > 0.0)
            std::printf("%10.1f %6.2fx ", slices * 1e9, walk / slices);
        else
            std::printf("%10s %7s ", "-", "-");
        std::printf("%10.1f %6.2fx  %s\n", time * 1e9, walk / time, c.target);
    }

    const double randomTime = Get(times, kRandomShortName);
    const double randomWalk = Get(times, std::string("PixelByPixel/") + kRandomShortName);
    if (randomTime > 0.0 && randomWalk > 0.0)
        std::printf("\n%d random short lines (ends at most %d apart on each axis, a fixed seed),"
                    "\nmedians in nanoseconds a line, and how many times faster DrawLine is than"
                    "\nthe walk:\n%-36s %10s %10s %7s  %s\n%-36s %10.2f %10.2f %6.2fx  %s\n",
                    kRandomLines, kShortReach, "case", "walk", "DrawLine", "x", "target",
                    kRandomShortName, randomWalk * 1e9 / kRandomLines,
                    randomTime * 1e9 / kRandomLines, randomWalk / randomTime, kRandomShortTarget);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    return RunBenchmarks(argc, argv, PrintSummary);
}
