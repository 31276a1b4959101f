// Circles, triangles, images and text, each beside its floor timed in the
// same run: storing the shape's own spans or pixels (found beforehand by
// drawing it once), copying the image's rows with memcpy, or a plain blend
// loop over the same pixels.

#include "bench/bench_main.h"
#include "bench/draw_floors.h"
#include "bench/floors.h"
#include "draw/circle_paths.h"
#include "draw/text_cells.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/circle.h>
#include <glowfield/clip.h>
#include <glowfield/font.h>
#include <glowfield/image.h>
#include <glowfield/raster.h>
#include <glowfield/screen.h>
#include <glowfield/sprite.h>
#include <glowfield/text.h>
#include <glowfield/triangle.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const CColor kColour(0x20, 0x80, 0xE0, 0xFF);
const std::uint32_t kWord = kColour.Packed();
constexpr std::int32_t kSize = 600;

// g_screen pointed at a plain buffer: the primitives need no window.
class Frame {
public:
    Frame() : words_(static_cast<std::size_t>(kSize) * kSize, 0)
    {
        g_screen.width = kSize;
        g_screen.height = kSize;
        g_screen.pixels = reinterpret_cast<CColor*>(words_.data());
    }
    ~Frame() { g_screen.pixels = nullptr; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    std::uint32_t* Words() { return words_.data(); }
    void Clear() { std::fill(words_.begin(), words_.end(), 0u); }

private:
    std::vector<std::uint32_t> words_;
};

// What a drawing stored, found by drawing it once on a clear buffer.
struct Stored {
    std::vector<Span> spans;      // runs of stored pixels, row by row
    std::vector<std::int64_t> at; // every stored pixel
};

Stored Record(const std::function<void()>& draw)
{
    Frame frame;
    draw();
    Stored s;
    const std::uint32_t* w = frame.Words();
    for (std::int64_t y = 0; y < kSize; ++y)
        for (std::int64_t x = 0; x < kSize; ++x) {
            const std::int64_t i = y * kSize + x;
            if (w[i] == 0)
                continue;
            s.at.push_back(i);
            if (x > 0 && w[i - 1] != 0)
                ++s.spans.back().length;
            else
                s.spans.push_back({i, 1});
        }
    return s;
}

CImage RandomImage(std::int32_t w, std::int32_t h)
{
    std::mt19937 random(3);
    CImage image(w, h);
    for (CColor& c : testsupport::AllPixels(image))
        c = CColor(static_cast<std::uint32_t>(random()));
    return image;
}

const CImage& Sprite()
{
    static const CImage image = RandomImage(256, 256);
    return image;
}

const char* HundredCharacters()
{
    return "The quick brown fox jumps over the lazy dog; 0123456789 !?#%&*+-=/ "
           "PACK MY BOX WITH FIVE DOZEN JUGS.";
}

struct Case {
    std::string name;
    std::int64_t pixels;
    const char* floorName;
    const char* target;
    bool hasPlain;
};

std::vector<Case>& Cases()
{
    static std::vector<Case> cases;
    return cases;
}

void Register(const std::string& name, std::function<void(Frame&)> body)
{
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) {
        Frame frame;
        for (auto _ : state) {
            body(frame);
            benchmark::ClobberMemory();
        }
    });
}

// A shape of single colour beside the floor of storing its own spans
// (`spans`) or its own pixels one by one; `plain`, when given, is the plain
// way that the speed trick in `draw` is measured against.
void AddShape(const std::string& name, const std::function<void()>& draw, bool spans,
              const char* target, const std::function<void()>& plain = nullptr)
{
    const Stored s = Record(draw);
    Cases().push_back({name, static_cast<std::int64_t>(s.at.size()),
                       spans ? "its spans" : "its pixels", target, plain != nullptr});
    Register(name, [draw](Frame&) { draw(); });
    if (plain != nullptr)
        Register("Plain/" + name, [plain](Frame&) { plain(); });
    if (spans)
        Register("Floor/" + name, [s](Frame& frame) {
            StoreSpansFloor(frame.Words(), s.spans.data(),
                            static_cast<std::int64_t>(s.spans.size()), kWord);
        });
    else
        Register("Floor/" + name, [s](Frame& frame) {
            StoreListFloor(frame.Words(), s.at.data(), static_cast<std::int64_t>(s.at.size()),
                           kWord);
        });
}

// The circles' plain way: row by row, as a clipped circle is stored.
std::function<void()> CircleRows(bool fill, std::int64_t c, std::int64_t r)
{
    return [fill, c, r] {
        const draw::Surface s = draw::ScreenSurface();
        if (fill)
            circle::FillRows(s, c, c, r, kWord);
        else
            circle::DrawRows(s, c, c, r, kWord);
    };
}

// TrueType text of 100 characters, its glyphs already in the cache, beside
// blending its covered pixels from a list made by drawing it once.
void AddTrueTypeText()
{
    static CFont font;
    std::string error;
    if (!font.LoadTrueType(GLOWFIELD_BENCH_FONT, 16, &error)) {
        std::printf("TrueType text left out: %s\n", error.c_str());
        return;
    }
    // Drawn once in white on black, each pixel's red is its coverage.
    std::vector<std::int64_t> at;
    std::vector<std::uint8_t> coverage;
    {
        Frame frame;
        DrawText(font, 10, 10, HundredCharacters(), CColor(255, 255, 255, 255));
        for (std::int64_t i = 0; i < std::int64_t{kSize} * kSize; ++i)
            if ((frame.Words()[i] & 0xFFu) != 0) {
                at.push_back(i);
                coverage.push_back(static_cast<std::uint8_t>(frame.Words()[i] & 0xFFu));
            }
    }
    const CColor colour(0x20, 0x80, 0xE0, 0xC0);
    const std::string name = "DrawText/TrueType 16px/100chars";
    Cases().push_back(
        {name, static_cast<std::int64_t>(at.size()), "blend its coverage", "<= 2", false});
    Register(name, [colour](Frame&) { DrawText(font, 10, 10, HundredCharacters(), colour); });
    Register("Floor/" + name, [at, coverage, colour](Frame& frame) {
        BlendCoverageFloor(frame.Words(), at.data(), coverage.data(),
                           static_cast<std::int64_t>(at.size()), colour.Packed());
    });
}

// A 64 x 64 sprite turned by an arbitrary angle, beside a plain loop doing
// the same inverse mapping over its box; mirrored, and scaled by 2, beside
// copying its destination rows.
void AddSprites()
{
    static const CImage sprite = RandomImage(64, 64);
    const auto* src = reinterpret_cast<const std::uint32_t*>(sprite.Pixels());
    const std::int32_t x = 200, y = 200;
    const float angle = 0.3f;
    CSpriteStyle turned;
    turned.angle = angle;
    turned.pivotX = turned.pivotY = 32;
    // The box of the turned sprite, from its corners.
    const double c = std::cos(double{angle}), s = std::sin(double{angle});
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (double qx : {0.0, 64.0})
        for (double qy : {0.0, 64.0}) {
            const double d[2] = {x + 32 + c * (qx - 32) - s * (qy - 32),
                                 y + 32 + s * (qx - 32) + c * (qy - 32)};
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], d[k]);
                hi[k] = std::max(hi[k], d[k]);
            }
        }
    const auto left = static_cast<std::int64_t>(std::floor(lo[0]));
    const auto top = static_cast<std::int64_t>(std::floor(lo[1]));
    const auto right = static_cast<std::int64_t>(std::ceil(hi[0])) + 1;
    const auto bottom = static_cast<std::int64_t>(std::ceil(hi[1])) + 1;
    const std::string rotated = "DrawSprite/64x64 turned 0.3";
    Cases().push_back({rotated, 64 * 64, "inverse-map loop", "<= 1.5", false});
    Register(rotated, [turned](Frame&) { DrawSprite(200, 200, sprite, turned); });
    Register("Floor/" + rotated, [=](Frame& frame) {
        InverseMapFloor(frame.Words(), kSize, left, top, right, bottom, src, 64, 64, x, y, 32, 32,
                        c, s);
    });

    CSpriteStyle mirrored;
    mirrored.flipX = true;
    CSpriteStyle doubled;
    doubled.scale = 2;
    static const CImage big = RandomImage(128, 128);
    const auto* bigSrc = reinterpret_cast<const std::uint32_t*>(big.Pixels());
    for (const auto& [name, style, side, rows] :
         {std::tuple<std::string, CSpriteStyle, std::int64_t, const std::uint32_t*>{
              "DrawSprite/64x64 mirrored", mirrored, 64, src},
          {"DrawSprite/64x64 scaled 2", doubled, 128, bigSrc}}) {
        Cases().push_back({name, side * side, "memcpy rows", "<= 1.3", false});
        const CSpriteStyle st = style;
        Register(name, [st](Frame&) { DrawSprite(200, 200, sprite, st); });
        const std::int64_t n = side;
        const std::uint32_t* from = rows;
        Register("Floor/" + name, [n, from](Frame& frame) {
            CopyRowsFloor(frame.Words() + 200 * kSize + 200, kSize, from, n, n, n);
        });
    }
}

// Shapes wholly inside a clip rectangle, beside the same shapes with none:
// what honouring a clip costs where it cuts nothing.
void AddClipped()
{
    const std::int32_t c = kSize / 2;
    static const CFont* font = [] {
        static CFont f;
        return f.LoadTrueType(GLOWFIELD_BENCH_FONT, 16) ? &f : nullptr;
    }();
    const std::vector<std::pair<std::string, std::function<void()>>> shapes = {
        {"FillCircle/r100", [c] { FillCircle(c, c, 100, kColour); }},
        {"DrawCircle/r100", [c] { DrawCircle(c, c, 100, kColour); }},
        {"FillTriangle/10000px",
         [c] { FillTriangle(c - 70, c - 70, c + 71, c - 40, c - 30, c + 71, kColour); }},
        {"FillRect/200x200", [c] { FillRect(c - 100, c - 100, c + 100, c + 100, kColour); }},
        {"DrawLine/400 long", [c] { DrawLine(c - 200, c - 150, c + 200, c + 150, kColour); }},
        {"DrawText/100chars", [] { DrawText(10, 10, HundredCharacters(), kColour); }},
        {"DrawImage/256x256", [] { DrawImage(100, 100, Sprite()); }},
        {"DrawText/TrueType 100chars",
         [] {
             if (font != nullptr)
                 DrawText(*font, 10, 10, HundredCharacters(), kColour);
         }},
    };
    for (const auto& [name, draw] : shapes) {
        const std::string clipped = "Clip inside/" + name;
        Cases().push_back({clipped, 0, "no clip", "<= 1.05", false});
        const std::function<void()> body = draw;
        Register(clipped, [body](Frame&) {
            SetClip(2, 2, kSize - 2, kSize - 2);
            body();
            ResetClip();
        });
        Register("Floor/" + clipped, [body](Frame&) { body(); });
    }
}

void RegisterAll()
{
    const std::int32_t c = kSize / 2;
    const auto fill = [c](std::int32_t r) { return [c, r] { FillCircle(c, c, r, kColour); }; };
    const auto draw = [c](std::int32_t r) { return [c, r] { DrawCircle(c, c, r, kColour); }; };
    AddShape("FillCircle/r100", fill(100), true, "<= 1.3", CircleRows(true, c, 100));
    AddShape("FillCircle/r16", fill(16), true, "<= 1.3", CircleRows(true, c, 16));
    AddShape("DrawCircle/r100", draw(100), false, "<= 1.5", CircleRows(false, c, 100));
    AddShape("DrawCircle/r16", draw(16), false, "", CircleRows(false, c, 16));
    // About 100 x 100 pixels: a triangle 141 wide and high.
    AddShape(
        "FillTriangle/10000px",
        [c] { FillTriangle(c - 70, c - 70, c + 71, c - 40, c - 30, c + 71, kColour); }, true,
        "<= 1.5");
    // Sides of about 10 pixels, where the set-up costs as much as the spans.
    AddShape(
        "FillTriangle/small 10px",
        [c] { FillTriangle(c, c, c + 10, c + 1, c + 4, c + 10, kColour); }, true, "<= 2");
    AddShape(
        "DrawText/100chars", [] { DrawText(10, 10, HundredCharacters(), kColour); }, false, "<= 2",
        [] { glyphs::DrawPlain(draw::ScreenSurface(), 10, 10, HundredCharacters(), kWord); });
    AddTrueTypeText();
    AddSprites();
    AddClipped();
    // Clipped: circles and triangles reaching a billion pixels out.
    const std::int32_t far = 1000000000;
    AddShape(
        "Clipped/FillCircle/huge", [c] { FillCircle(c, far + 300, far, kColour); }, true, "");
    AddShape(
        "Clipped/DrawCircle/huge", [c] { DrawCircle(c, far + 300, far, kColour); }, false, "");
    AddShape(
        "Clipped/FillTriangle/huge", [] { FillTriangle(-far, -far, far, 5, -far, far, kColour); },
        true, "");

    const CImage& sprite = Sprite();
    const std::int64_t n = std::int64_t{sprite.Width()} * sprite.Height();
    const auto* src = reinterpret_cast<const std::uint32_t*>(sprite.Pixels());
    Cases().push_back({"DrawImage/256x256", n, "memcpy rows", "<= 1.2", false});
    Register("DrawImage/256x256", [&sprite](Frame&) { DrawImage(100, 100, sprite); });
    Register("Floor/DrawImage/256x256", [src](Frame& frame) {
        CopyRowsFloor(frame.Words() + 100 * kSize + 100, kSize, src, 256, 256, 256);
    });
    Cases().push_back({"DrawImageAlpha/256x256", n, "blend loop", "<= 1.5", false});
    Register("DrawImageAlpha/256x256", [&sprite](Frame&) { DrawImageAlpha(100, 100, sprite); });
    Register("Floor/DrawImageAlpha/256x256", [src](Frame& frame) {
        BlendRowsFloor(frame.Words() + 100 * kSize + 100, kSize, src, 256, 256, 256);
    });
    Cases().push_back({"DrawImage/sprite 32x32 of sheet", 1024, "memcpy rows", "", false});
    Register("DrawImage/sprite 32x32 of sheet",
             [&sprite](Frame&) { DrawImage(300, 300, sprite, 64, 96, 32, 32); });
    Register("Floor/DrawImage/sprite 32x32 of sheet", [src](Frame& frame) {
        CopyRowsFloor(frame.Words() + 300 * kSize + 300, kSize, src + 96 * 256 + 64, 256, 32, 32);
    });
}

double Get(const BenchTimes& times, const std::string& name)
{
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
}

void PrintSummary(const BenchTimes& times)
{
    PrintCpu();
    std::printf("\n%-34s %8s %10s %10s %-12s %7s  %-7s %10s %7s\n", "case", "pixels", "time ns",
                "floor ns", "floor is", "x", "target", "plain ns", "gain");
    for (const Case& c : Cases()) {
        const double time = Get(times, c.name);
        const double floor = Get(times, "Floor/" + c.name);
        if (time <= 0.0)
            continue;
        std::printf("%-34s %8lld %10.1f ", c.name.c_str(), static_cast<long long>(c.pixels),
                    time * 1e9);
        if (floor > 0.0)
            std::printf("%10.1f %-12s %6.2fx  %-7s", floor * 1e9, c.floorName, time / floor,
                        c.target);
        else
            std::printf("%10s %-12s %7s  %-7s", "-", c.floorName, "-", c.target);
        const double plain = c.hasPlain ? Get(times, "Plain/" + c.name) : 0.0;
        if (plain > 0.0)
            std::printf(" %10.1f %6.2fx", plain * 1e9, plain / time);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    return RunBenchmarks(argc, argv, PrintSummary);
}
