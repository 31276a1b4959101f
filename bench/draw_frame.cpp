// Times a few drawing calls, each beside its floor (storing the shape's own
// spans, memcpy of the image's rows, the plain blend loop), with a plain
// clock and no benchmark library, and prints one line each. The same source
// runs natively and in a browser page (scripts/test-web.sh), so the browser's
// figures can be read beside the native ones.

#include "bench/draw_floors.h"
#include "bench/screen_buffer.h"
#include <glowfield/circle.h>
#include <glowfield/image.h>
#include <glowfield/raster.h>
#include <glowfield/screen.h>
#include <glowfield/triangle.h>

#include <SDL.h> // renames main for SDL2's entry library where it needs one

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr std::int32_t kSize = 600;
const CColor kColour(0x20, 0x80, 0xE0, 0xFF);
// A browser's clock is coarse (0.1 ms in Chromium): each batch runs a call
// for about this long, and the median batch is taken.
constexpr double kBatchMs = 2.0;
constexpr int kBatches = 15;
// Long enough for a browser to have swapped its first, quick build of the
// WebAssembly for its optimised one.
constexpr double kWarmUpMs = 500.0;

double NowMs()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// The median time of one call in nanoseconds, over batches of `calls` calls
// that last about kBatchMs each.
double NsPerCall(const std::function<void()>& call)
{
    long calls = 1;
    for (;;) {
        const double t0 = NowMs();
        for (long i = 0; i < calls; ++i)
            call();
        if (NowMs() - t0 >= kBatchMs || calls > (1L << 24))
            break;
        calls *= 2;
    }
    std::vector<double> ns;
    for (int b = 0; b < kBatches; ++b) {
        const double t0 = NowMs();
        for (long i = 0; i < calls; ++i)
            call();
        ns.push_back((NowMs() - t0) * 1e6 / static_cast<double>(calls));
    }
    std::sort(ns.begin(), ns.end());
    return ns[kBatches / 2];
}

std::uint32_t* Words()
{
    return reinterpret_cast<std::uint32_t*>(g_screen.pixels);
}

// The runs of pixels a call stores, found by making it once on a clear
// buffer.
std::vector<Span> SpansOf(const std::function<void()>& draw)
{
    std::fill(Words(), Words() + std::int64_t{kSize} * kSize, 0u);
    draw();
    std::vector<Span> spans;
    const std::uint32_t* w = Words();
    for (std::int64_t i = 0; i < std::int64_t{kSize} * kSize; ++i) {
        if (w[i] == 0)
            continue;
        if (i % kSize > 0 && w[i - 1] != 0)
            ++spans.back().length;
        else
            spans.push_back({i, 1});
    }
    return spans;
}

struct Case {
    const char* name;
    const char* floorName;
    std::function<void()> call;
    std::function<void()> floor;
};

Case Shape(const char* name, std::function<void()> call)
{
    const std::vector<Span> spans = SpansOf(call);
    const std::uint32_t word = kColour.Packed();
    return {name, "its spans", std::move(call), [spans, word] {
                StoreSpansFloor(Words(), spans.data(), static_cast<std::int64_t>(spans.size()),
                                word);
            }};
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    const ScreenBuffer screen(kSize, kSize);

    CImage sprite(256, 256);
    std::uint32_t seed = 3;
    for (std::int32_t y = 0; y < 256; ++y)
        for (std::int32_t x = 0; x < 256; ++x) {
            seed = seed * 1664525u + 1013904223u;
            sprite.SetPixel(x, y, CColor(seed));
        }
    const auto* src = reinterpret_cast<const std::uint32_t*>(sprite.Pixels());

    const std::vector<Case> cases = {
        Shape("FillRect 600x600 whole", [] { FillRect(0, 0, kSize, kSize, kColour); }),
        Shape("FillRect 16x16", [] { FillRect(100, 100, 116, 116, kColour); }),
        Shape("DrawLine horizontal", [] { DrawLine(0, 300, kSize - 1, 300, kColour); }),
        Shape("DrawLine diagonal", [] { DrawLine(0, 0, kSize - 1, kSize - 1, kColour); }),
        Shape("FillCircle r100", [] { FillCircle(300, 300, 100, kColour); }),
        Shape("FillTriangle 10px", [] { FillTriangle(300, 300, 310, 302, 303, 310, kColour); }),
        {"DrawImage 256x256", "memcpy rows", [&sprite] { DrawImage(100, 100, sprite); },
         [src] { CopyRowsFloor(Words() + 100 * kSize + 100, kSize, src, 256, 256, 256); }},
        {"DrawImageAlpha 256x256", "blend loop", [&sprite] { DrawImageAlpha(100, 100, sprite); },
         [src] { BlendRowsFloor(Words() + 100 * kSize + 100, kSize, src, 256, 256, 256); }},
    };

    const double start = NowMs();
    while (NowMs() - start < kWarmUpMs)
        for (const Case& c : cases) {
            c.call();
            c.floor();
        }
    for (const Case& c : cases) {
        const double time = NsPerCall(c.call);
        const double floor = NsPerCall(c.floor);
        std::printf("%-24s %10.1f ns, floor (%s) %10.1f ns, %5.2fx\n", c.name, time, c.floorName,
                    floor, time / floor);
    }
    return 0;
}
