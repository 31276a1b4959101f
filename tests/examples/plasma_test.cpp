// The plasma on a private X server: every frame it shows must be the formula
// for the frame number it prints, exactly, pixel by pixel; P freezes it, the
// arrow keys step it a frame at a time, and it ends with status 0 on Escape
// and on a close request.

#include "tests/examples/example_window.h"
#include "tests/examples/plasma_picture.h"
#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace testsupport;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBoxWidth = 120;
constexpr int kBoxHeight = 20;
const CColor kText(255, 255, 255, 255);
const CColor kBox(0, 0, 0, 255);

// The readout's line from (4, y), white on the box's black, without the
// spaces that fill the box after it.
std::string Readout(const WindowImage& capture, int y)
{
    std::string line = ReadText(capture, 4, y, (kBoxWidth - 4) / kTextAdvance, kText, kBox);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// The frame number the readout shows, -1 without one.
long long FrameNumber(const WindowImage& capture)
{
    const std::string line = Readout(capture, 2);
    std::smatch m;
    if (!std::regex_match(line, m, std::regex("frame ([0-9]{1,10})")))
        return -1;
    return std::stoll(m[1]);
}

// "" when the capture is the frame it says it is, outside the readout's box
// and in the box's black around the text.
std::string Differences(const WindowImage& capture, long long* frame)
{
    if (capture.width != kWidth || capture.height != kHeight)
        return "window is " + std::to_string(capture.width) + " x " +
               std::to_string(capture.height);
    const long long n = FrameNumber(capture);
    if (n < 0)
        return "no frame number in '" + Readout(capture, 2) + "'";
    const auto t = static_cast<std::uint32_t>(n);
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x < kBoxWidth && y < kBoxHeight) {
                const std::uint32_t c = capture.At(x, y);
                if (c != 0 && c != Rgb(kText) && count++ < 4)
                    out << "box (" << x << ", " << y << ") is 0x" << std::hex << c << std::dec
                        << "; ";
                continue;
            }
            const std::uint32_t want =
                PlasmaAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), t);
            if (capture.At(x, y) != want && count++ < 4)
                out << "(" << x << ", " << y << ") is 0x" << std::hex << capture.At(x, y)
                    << " not 0x" << want << std::dec << "; ";
        }
    if (count > 0)
        out << count << " pixels differ from frame " << n;
    *frame = n;
    return out.str();
}

class Plasma {
public:
    Plasma() : window_("Glowfield plasma", {GLOWFIELD_EXAMPLE_PLASMA_PATH}) {}

    // Waits for a frame that is what it says; its number, -1 if none came.
    long long Frame()
    {
        long long n = -1;
        const std::string d =
            window_.WaitFor([&](const WindowImage& c) { return Differences(c, &n); });
        EXPECT_EQ(d, "");
        return d.empty() ? n : -1;
    }
    // Waits for frame n.
    std::string WaitForFrame(long long n)
    {
        return window_.WaitFor([&](const WindowImage& c) {
            long long shown = -1;
            std::string d = Differences(c, &shown);
            if (d.empty() && shown != n)
                d = "frame " + std::to_string(shown) + ", not " + std::to_string(n);
            return d;
        });
    }
    ExampleWindow& Window() { return window_; }

private:
    ExampleWindow window_;
};

TEST(PlasmaExample, ShowsTheFormulaForEachFrameAndClosesWithStatusZero)
{
    Plasma plasma;
    const long long first = plasma.Frame();
    ASSERT_GE(first, 0);
    // It runs on: a later frame, also exactly what it says.
    long long later = first;
    const auto deadline = std::chrono::steady_clock::now() + kExampleTimeout;
    while (later == first && std::chrono::steady_clock::now() < deadline)
        later = plasma.Frame();
    EXPECT_GT(later, first);
    ExpectCleanExit(plasma.Window().Close());
}

TEST(PlasmaExample, PFreezesAFrameTheArrowsStepItAndEscapeEndsWithStatusZero)
{
    Plasma plasma;
    ASSERT_GE(plasma.Frame(), 0);

    // Frozen: two looks a moment apart see the same frame.
    plasma.Window().Xdotool({"key", "p"});
    long long frozen = plasma.Frame();
    for (int tries = 0; tries < 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long again = plasma.Frame();
        if (again == frozen)
            break;
        frozen = again;
    }
    ASSERT_GE(frozen, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(plasma.Frame(), frozen);

    plasma.Window().Xdotool({"key", "Right"});
    ASSERT_EQ(plasma.WaitForFrame(frozen + 1), "");
    plasma.Window().Xdotool({"key", "Right"});
    ASSERT_EQ(plasma.WaitForFrame(frozen + 2), "");
    plasma.Window().Xdotool({"key", "Left"});
    ASSERT_EQ(plasma.WaitForFrame(frozen + 1), "");

    // The readout's second line: the frame rate and the frame time.
    ASSERT_EQ(plasma.Frame(), frozen + 1);
    const WindowImage& shot = plasma.Window().Shown();
    const std::string rate = Readout(shot, 10);
    EXPECT_TRUE(std::regex_match(rate, std::regex("[1-9][0-9]* fps [0-9]+\\.[0-9]{2} ms"))) << rate;
    SaveDocShot(shot, "example-plasma.png", kWidth / 2,
                kHeight / 2); // smooth colours make big files

    // P again: it runs on from there.
    plasma.Window().Xdotool({"key", "p"});
    long long running = frozen + 1;
    const auto deadline = std::chrono::steady_clock::now() + kExampleTimeout;
    while (running <= frozen + 1 && std::chrono::steady_clock::now() < deadline)
        running = plasma.Frame();
    EXPECT_GT(running, frozen + 1);

    ExpectCleanExit(plasma.Window().Escape());
}

} // namespace
