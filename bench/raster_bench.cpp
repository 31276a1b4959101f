// The raster primitives on a 600 x 600 frame buffer: pixels per second for
// long and short lines in each octant, outlines and fills, and the cost of a
// call whose shape lies almost wholly outside the buffer.

#include "bench/bench_main.h"
#include "geometry/raster.h"
#include "platform/screen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSize = 600;
const CColor kColour(0x20, 0x80, 0xE0, 0xFF);

// g_screen pointed at a plain buffer: the primitives need no window.
class Frame {
public:
    Frame() : buffer_(static_cast<std::size_t>(kSize) * kSize)
    {
        g_screen.width = kSize;
        g_screen.height = kSize;
        g_screen.pixels = buffer_.data();
    }
    ~Frame() { g_screen.pixels = nullptr; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    std::vector<CColor> buffer_;
};

struct Segment {
    std::int32_t x0, y0, x1, y1;
};

std::int64_t LinePixels(const Segment& s)
{
    const std::int64_t dx = std::llabs(std::int64_t{s.x1} - s.x0);
    const std::int64_t dy = std::llabs(std::int64_t{s.y1} - s.y0);
    return (dx == 0 && dy == 0) ? 0 : std::max(dx, dy) + 1;
}

// A line of the given length from the centre, through the middle of octant
// `octant` (0 is east to south-east, counting clockwise in screen terms).
Segment OctantLine(int octant, double length)
{
    const double pi = 3.14159265358979323846;
    const double angle = (octant * 45.0 + 22.5) * pi / 180.0;
    const std::int32_t c = kSize / 2;
    return {c, c, c + static_cast<std::int32_t>(std::lround(length * std::cos(angle))),
            c + static_cast<std::int32_t>(std::lround(length * std::sin(angle)))};
}

// Registers one benchmark drawing `draw` repeatedly, reporting `pixels` a call.
template <class Draw> void Register(const std::string& name, std::int64_t pixels, Draw draw)
{
    benchmark::RegisterBenchmark(name.c_str(), [pixels, draw](benchmark::State& state) {
        Frame frame;
        for (auto _ : state) {
            draw();
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * pixels);
        state.counters["pixels"] = static_cast<double>(pixels);
    });
}

void RegisterAll()
{
    const char* octants[] = {"ESE", "SSE", "SSW", "WSW", "WNW", "NNW", "NNE", "ENE"};
    for (const auto& len : {std::make_pair("long", 290.0), std::make_pair("short", 8.0)}) {
        for (int o = 0; o < 8; ++o) {
            const Segment s = OctantLine(o, len.second);
            Register(std::string("DrawLine/") + len.first + "/" + octants[o], LinePixels(s),
                     [s] { DrawLine(s.x0, s.y0, s.x1, s.y1, kColour); });
        }
        const std::int32_t r = static_cast<std::int32_t>(len.second);
        const Segment h{300 - r, 300, 300 + r, 300};
        const Segment v{300, 300 - r, 300, 300 + r};
        Register(std::string("DrawLine/") + len.first + "/horizontal", LinePixels(h),
                 [h] { DrawLine(h.x0, h.y0, h.x1, h.y1, kColour); });
        Register(std::string("DrawLine/") + len.first + "/vertical", LinePixels(v),
                 [v] { DrawLine(v.x0, v.y0, v.x1, v.y1, kColour); });
    }

    // Outline: both rows in full, the columns without the corners.
    Register("DrawRect/large", 2 * 500 + 2 * 498, [] { DrawRect(50, 50, 549, 549, kColour); });
    Register("DrawRect/small", 2 * 8 + 2 * 6, [] { DrawRect(296, 296, 303, 303, kColour); });
    Register("FillRect/whole", std::int64_t{kSize} * kSize,
             [] { FillRect(0, 0, kSize, kSize, kColour); });
    Register("FillRect/large", 500 * 500, [] { FillRect(50, 50, 550, 550, kColour); });
    Register("FillRect/small", 16 * 16, [] { FillRect(292, 292, 308, 308, kColour); });

    // Shapes reaching a billion pixels out of the buffer; what is left inside
    // is a few pixels or one edge. Their cost should follow what is drawn.
    const std::int32_t far = 1000000000;
    Register("Clipped/DrawLine/corner", 4,
             [far] { DrawLine(-far, far + 3, far, -far + 3, kColour); });
    Register("Clipped/DrawLine/row", kSize, [far] { DrawLine(-far, 0, far, 1, kColour); });
    Register("Clipped/DrawLine/outside", 0, [far] { DrawLine(-far, -5, far, -4, kColour); });
    Register("Clipped/DrawRect/around", 0, [far] { DrawRect(-far, -far, far, far, kColour); });
    Register("Clipped/DrawRect/corner", 1, [far] { DrawRect(-far, -far, 0, 0, kColour); });
    Register("Clipped/FillRect/column", kSize, [far] { FillRect(-far, -far, 1, far, kColour); });
    Register("Clipped/FillRect/corner", 1, [far] { FillRect(-far, -far, 1, 1, kColour); });
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    return RunBenchmarks(argc, argv);
}
