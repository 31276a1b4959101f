// Times the shading of a 600x600 frame through the baseline build of the
// loop, the one every machine runs, with the framework's own stopwatch, and
// prints one line. The same source runs natively and in a browser page, so
// the two figures are comparable.

#include "app/shade_fast.h"
#include "bench/screen_buffer.h"
#include <glowfield/input.h>
#include <glowfield/screen.h>

#include <SDL.h> // renames main for SDL2's entry library where it needs one

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 600;
// Long enough for a browser to have swapped its first, quick build of the
// WebAssembly for its optimised one, which it makes in the background.
constexpr float kWarmUpMs = 500.0f;
// A browser's clock is coarse (0.1 ms in Chromium), so frames are timed in
// batches and the median batch is taken.
constexpr int kBatches = 25;
constexpr int kFramesPerBatch = 10;

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    const ScreenBuffer screen(kSize, kSize);
    const CVector2 centre(300.0f, 300.0f);
    const ShadePath path = ShadePath::kBaseline;

    g_input.StartTimer();
    while (g_input.ElapsedMs() < kWarmUpMs)
        ShadeDistanceWith(path, centre);

    std::vector<float> perFrame;
    for (int b = 0; b < kBatches; ++b) {
        g_input.StartTimer();
        for (int i = 0; i < kFramesPerBatch; ++i)
            ShadeDistanceWith(path, centre);
        perFrame.push_back(g_input.ElapsedMs() / kFramesPerBatch);
    }
    std::sort(perFrame.begin(), perFrame.end());

    // One pixel of the last frame, so a wrong build shows up next to its time.
    const CColor corner = g_screen.GetPixel(0, 0);
    std::printf("shade %dx%d, %s path: median %.3f ms per frame, best %.3f ms "
                "(%d batches of %d frames), pixel (0, 0) grey %d\n",
                kSize, kSize, ShadePathName(path), static_cast<double>(perFrame[kBatches / 2]),
                static_cast<double>(perFrame.front()), kBatches, kFramesPerBatch, corner.r);
    return 0;
}
