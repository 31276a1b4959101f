// Paint's .exe from the Windows zip under Wine, played with real X input
// (XTEST through xdotool) on a private X server: keys, the wheel, a fast drag
// and typed text, the client area compared at every pixel with what is
// worked out here. What the other examples do with their keys and the mouse
// is checked by replays of their own (tests/examples/replays), which run
// under Wine too; wine_record_test.cpp plays every example for real.

#include "tests/examples/example_window.h"
#include "tests/windows/wine_example.h"

#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::Rgb;
using testsupport::Shipped;
using testsupport::WindowImage;
using testsupport::WineExample;

// --- Paint --------------------------------------------------------------------------
constexpr int kCanvasHeight = 456;
const CColor kPaper(255, 255, 255, 255);
const CColor kInk(220, 40, 40, 255);  // key 2
const CColor kBlack(20, 20, 20, 255); // key 1
const CColor kCursor(128, 128, 128, 255);

double Distance(int x, int y, int ax, int ay, int bx, int by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

TEST(WineExamples, PaintsAFastStrokeWithoutGapsAndTypedText)
{
    ASSERT_TRUE(Shipped("paint"));
    WineExample paint("paint", "Glowfield paint", 640, 480);
    const auto pixelIs = [](int x, int y, CColor c) {
        return [=](const WindowImage& client) -> std::string {
            return client.At(x, y) == Rgb(c) ? ""
                                             : "pixel (" + std::to_string(x) + ", " +
                                                   std::to_string(y) + ") is not yet inked";
        };
    };
    // Every canvas pixel one that `allowed` accepts.
    const auto canvas = [](std::function<bool(int, int, std::uint32_t)> allowed) {
        return [=](const WindowImage& client) -> std::string {
            std::ostringstream out;
            int count = 0;
            for (int y = 0; y < kCanvasHeight; ++y)
                for (int x = 0; x < client.width; ++x)
                    if (!allowed(x, y, client.At(x, y)) && count++ < 4)
                        out << "(" << x << ", " << y << ") is 0x" << std::hex << client.At(x, y)
                            << std::dec << "; ";
            if (count > 0)
                out << count << " pixels are wrong";
            return out.str();
        };
    };
    ASSERT_EQ(paint.WaitFor(canvas([](int, int, std::uint32_t c) { return c == Rgb(kPaper); })),
              "");

    // Red, and the wheel up six steps on the bar: a brush of radius 10,
    // whose swatch on the bar turns red.
    paint.Xdotool({"key", "2"});
    ASSERT_EQ(paint.WaitFor(pixelIs(8, kCanvasHeight + 16, kInk)), "");
    paint.MoveTo(630, 475);
    for (int i = 0; i < 6; ++i)
        paint.Xdotool({"click", "4", "sleep", "0.1"});
    std::this_thread::sleep_for(300ms);

    // Across most of the canvas between two frames.
    paint.MoveTo(60, 60);
    paint.Xdotool({"mousedown", "1"});
    ASSERT_EQ(paint.WaitFor(pixelIs(60, 60, kInk)), "");
    paint.MoveTo(580, 400);
    ASSERT_EQ(paint.WaitFor(pixelIs(580, 400, kInk)), "");
    paint.Xdotool({"mouseup", "1"});
    paint.Xdotool({"key", "x"});
    const auto stroke = [](int x, int y, std::uint32_t c) {
        const double d = Distance(x, y, 60, 60, 580, 400);
        if (d <= 10 - 1.5)
            return c == Rgb(kInk);
        if (d <= 10 + 1.5)
            return c == Rgb(kInk) || c == Rgb(kPaper);
        return c == Rgb(kPaper);
    };
    ASSERT_EQ(paint.WaitFor(canvas(stroke)), "");

    // Black text under it: clicked, typed, ended with Escape.
    paint.Xdotool({"key", "1"});
    std::this_thread::sleep_for(200ms);
    paint.Click(60, 380);
    ASSERT_EQ(paint.WaitFor(pixelIs(60, 387, kCursor)), "");
    const char* text = "Glowfield under Wine 2 sl!";
    paint.Xdotool({"type", "--delay", "30", text});
    paint.Xdotool({"key", "Escape"});
    paint.MoveTo(630, 475);
    CImage label(640, kCanvasHeight, CColor(0, 0, 0, 0));
    DrawText(label, 60, 380, text, kBlack);
    ASSERT_EQ(paint.WaitFor(canvas([&](int x, int y, std::uint32_t c) {
        return label.GetPixel(x, y).a != 0 ? c == Rgb(kBlack) : stroke(x, y, c);
    })),
              "");

    testsupport::ExpectCleanExit(paint.Escape());
}

} // namespace
