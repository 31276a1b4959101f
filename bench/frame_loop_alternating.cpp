// The program's frame loop, shading in every other block of frames and not
// in the blocks between, and timing each frame. In one process, with one
// window and one connection to the X server, the difference between the two
// kinds of frame is what the shading adds to a frame, and the drift of the
// server's own frame time from run to run falls on both alike. When the
// window closes it prints the median frame of each kind (scripts/fps.sh
// runs it beside the program and the loop without shading).

#include "app/shade.h"
#include <glowfield/input.h>
#include <glowfield/screen.h>
#include <glowfield/vector2.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Frames in a block, and the first few of a block that are left out: they
// may still carry what the other kind of frame left in the caches and in
// the X server.
constexpr long kBlock = 16;
constexpr long kSettle = 4;
// Start-up and warm-up.
constexpr long kSkipFrames = 2 * kBlock;

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield", 600, 600);
    g_screen.CreateBuffer();
    g_screen.Clear(CColor(0, 0, 0, 255));
    const CVector2 centre(300.0f, 300.0f);

    std::vector<double> shaded;
    std::vector<double> plain;
    shaded.reserve(1u << 20);
    plain.reserve(1u << 20);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    for (long frame = 0; !g_input.QuitRequested(); ++frame) {
        const bool shade = (frame / kBlock) % 2 == 0;
        if (shade)
            ShadeDistance(centre);
        g_screen.Present();
        g_input.Update();
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        if (frame >= kSkipFrames && frame % kBlock >= kSettle)
            (shade ? shaded : plain).push_back(ms);
    }
    g_screen.Shutdown();

    std::printf("frames %zu\n", shaded.size() + plain.size());
    std::printf("shaded_median_ms %.4f\n", Median(shaded));
    std::printf("plain_median_ms %.4f\n", Median(plain));
    return 0;
}
