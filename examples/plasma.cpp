// A plasma: every pixel of a 640 x 480 frame worked out afresh each frame
// from a few overlapping waves, as fast as the machine goes (the frames are
// not paced), with the frame rate in the top-left corner.
//
//   P      freezes the animation, or lets it go on
//   Right  one frame on, while frozen
//   Left   one frame back, while frozen
//   Escape quits
//
// The picture is a function of the frame number alone (shown beside the
// frame rate), worked out in integers, so a given frame looks the same on
// every machine, however fast it runs.
#include <glowfield/glowfield.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The readout sits on a box of its own in the top-left corner.
constexpr int kBoxWidth = 120;
constexpr int kBoxHeight = 20;
const CColor kBox(0, 0, 0, 255);
const CColor kText(255, 255, 255, 255);

// One period of a smooth wave, 0 .. 255, made of two parabolas so that it
// needs no floating point: the same table everywhere.
struct Wave {
    std::uint8_t value[256];

    Wave()
    {
        for (int i = 0; i < 256; ++i) {
            const int p = i & 127;
            const int bump = p * (128 - p) / 33; // 0 .. 124
            value[i] = static_cast<std::uint8_t>(i < 128 ? 128 + bump : 127 - bump);
        }
    }
    std::uint32_t operator()(std::uint32_t phase) const { return value[phase & 255u]; }
};

// The colour of pixel (x, y) in frame t. Unsigned arithmetic wraps, which
// keeps every phase right modulo 256 for any frame number.
CColor Plasma(const Wave& wave, std::uint32_t x, std::uint32_t y, std::uint32_t t)
{
    const std::uint32_t v = (wave(x + 2 * t) + wave(2 * y - 3 * t) + wave((x + y) / 2 + t) +
                             wave(wave(x / 2 + t) + y)) /
                            4;
    return CColor(static_cast<std::uint8_t>(wave(v + t)), static_cast<std::uint8_t>(wave(v + 85)),
                  static_cast<std::uint8_t>(wave(2 * v + 170)), 255);
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield plasma", kWidth, kHeight);
    g_screen.CreateBuffer();

    const Wave wave;
    std::uint32_t frame = 0;
    bool frozen = false;
    CFrameMeter meter; // the mean of the latest frame times, for the readout

    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        if (g_input.KeyPressed(CInput::kKeyP))
            frozen = !frozen;
        if (frozen && g_input.KeyPressed(CInput::kKeyRight))
            ++frame;
        if (frozen && g_input.KeyPressed(CInput::kKeyLeft) && frame > 0)
            --frame;

        // Straight into the buffer, row after row: the loop runs at the speed
        // the memory takes the pixels.
        for (int y = 0; y < kHeight; ++y) {
            CColor* row = g_screen.pixels + y * kWidth;
            for (int x = 0; x < kWidth; ++x)
                row[x] = Plasma(wave, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                frame);
        }

        char readout[64];
        std::snprintf(readout, sizeof readout, "frame %u\n%.0f fps %.2f ms",
                      static_cast<unsigned>(frame), double{meter.FramesPerSecond()},
                      double{meter.MeanMs()});
        FillRect(0, 0, kBoxWidth, kBoxHeight, kBox);
        DrawText(4, 2, readout, kText);

        g_screen.Present();
        g_input.WaitForNextFrame(0); // no wait: only measures the frame
        meter.Add(g_input.LastFrameMs());
        if (!frozen)
            ++frame;
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
