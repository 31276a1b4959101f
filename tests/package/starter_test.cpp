// The starter template as a user builds it, on a private X server: its
// shapes, the square that follows the pointer (filled while the left button
// is held), and a clean end on a close request. The expected pictures are
// drawn here pixel by pixel from what the starter's code says, without the
// framework's raster code. GLOWFIELD_STARTER_PROGRAM points the test at a
// starter built elsewhere (against the installed package, say).

#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/x11.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr std::chrono::milliseconds kTimeout{20000};
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kHalf = 4; // the mouse square is 2 * kHalf + 1 pixels wide

// The starter's colours, as the X server shows them (0xRRGGBB).
constexpr std::uint32_t kBackground = 0x181C28; // (24, 28, 40)
constexpr std::uint32_t kBorder = 0xC8C8D2;     // (200, 200, 210)
constexpr std::uint32_t kBox = 0xDC503C;        // (220, 80, 60)
constexpr std::uint32_t kDiagonal = 0x50C878;   // (80, 200, 120)
constexpr std::uint32_t kRule = 0xFAC832;       // (250, 200, 50)
constexpr std::uint32_t kMouse = 0xFFFFFF;

std::string StarterPath()
{
    const char* path = std::getenv("GLOWFIELD_STARTER_PROGRAM");
    return path != nullptr && *path != '\0' ? path : GLOWFIELD_STARTER_PATH;
}

// What the window should show with the pointer at (mx, my).
class Picture {
public:
    Picture(int mx, int my, bool held) : pixels_(kWidth * kHeight, kBackground)
    {
        for (int x = 0; x < kWidth; ++x) {
            Set(x, 0, kBorder);
            Set(x, kHeight - 1, kBorder);
        }
        for (int y = 0; y < kHeight; ++y) {
            Set(0, y, kBorder);
            Set(kWidth - 1, y, kBorder);
        }
        for (int y = 40; y < 160; ++y)
            for (int x = 40; x < 240; ++x)
                Set(x, y, kBox);
        // From (40, 440) up to (240, 240): one step right and one up each pixel.
        for (int i = 0; i <= 200; ++i)
            Set(40 + i, 440 - i, kDiagonal);
        for (int x = 300; x <= 600; ++x)
            Set(x, 400, kRule);
        for (int y = my - kHalf; y <= my + kHalf; ++y)
            for (int x = mx - kHalf; x <= mx + kHalf; ++x) {
                const bool edge =
                    x == mx - kHalf || x == mx + kHalf || y == my - kHalf || y == my + kHalf;
                if (held || edge)
                    Set(x, y, kMouse);
            }
    }

    // "" when the image is this picture, else the first few differences.
    std::string Differences(const WindowImage& image) const
    {
        if (image.width != kWidth || image.height != kHeight)
            return "window is " + std::to_string(image.width) + " x " +
                   std::to_string(image.height);
        std::ostringstream out;
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t want = pixels_[static_cast<std::size_t>(y) * kWidth + x];
                if (image.At(x, y) != want && count++ < 6)
                    out << "(" << x << ", " << y << ") is 0x" << std::hex << image.At(x, y)
                        << " not 0x" << want << std::dec << "; ";
            }
        if (count > 0)
            out << count << " pixels differ";
        return out.str();
    }

private:
    // Only what lies inside the window is drawn.
    void Set(int x, int y, std::uint32_t rgb)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            pixels_[static_cast<std::size_t>(y) * kWidth + x] = rgb;
    }

    std::vector<std::uint32_t> pixels_;
};

class StarterRun {
public:
    StarterRun()
    {
        // The pointer starts off the window, so the starter sees no motion
        // until the test moves it.
        Xdotool({"mousemove", "1010", "760"});
        ProcessOptions options;
        options.argv = {StarterPath()};
        options.env = {{"DISPLAY", xvfb_.Display()}, {"XDG_RUNTIME_DIR", dir_.Path()}};
        process_ = std::make_unique<Process>(options);
        x_ = std::make_unique<X11Connection>(xvfb_.Display());
    }

    // Polls the window until it shows `picture`; "" on success, else what the
    // last capture looked like.
    std::string WaitFor(const Picture& picture)
    {
        std::string differences = "no window titled Glowfield starter";
        const WindowCapture found = WaitForWindowImage(
            *x_, "Glowfield starter",
            [&](const WindowImage& image) {
                differences = picture.Differences(image);
                return differences.empty();
            },
            kTimeout);
        if (!found.accepted)
            return differences + "\nstderr:\n" + process_->StderrSoFar();
        window_ = found.window;
        return "";
    }

    bool MoveTo(int x, int y) { return MovePointer(*x_, window_, x, y); }
    void Press(int button) { Xdotool({"mousedown", std::to_string(button)}); }
    void Release(int button) { Xdotool({"mouseup", std::to_string(button)}); }

    ProcessResult Close()
    {
        EXPECT_TRUE(SendCloseRequest(*x_, window_));
        return process_->Wait(std::chrono::milliseconds(30000));
    }

private:
    void Xdotool(std::vector<std::string> args)
    {
        ProcessOptions options;
        options.argv = {"xdotool"};
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        options.env = {{"DISPLAY", xvfb_.Display()}};
        const ProcessResult r = RunProcess(options, kTimeout);
        ASSERT_TRUE(r.exited && r.exitCode == 0) << "xdotool: " << r.Describe() << " " << r.err;
    }

    XvfbServer xvfb_;
    TempDir dir_;
    std::unique_ptr<Process> process_;
    std::unique_ptr<X11Connection> x_;
    WindowId window_ = 0;
};

struct Point {
    int x, y;
};

TEST(Starter, DrawsItsShapesFollowsTheMouseAndEndsWithStatusZero)
{
    StarterRun run;
    // No motion yet: the square sits on (0, 0), clipped to the window.
    ASSERT_EQ(run.WaitFor(Picture(0, 0, false)), "");

    // In the open, over the filled box, over the diagonal, and half outside
    // the lower right corner.
    const Point points[] = {{320, 240}, {100, 100}, {140, 340}, {638, 478}};
    for (const Point& p : points) {
        ASSERT_TRUE(run.MoveTo(p.x, p.y));
        ASSERT_EQ(run.WaitFor(Picture(p.x, p.y, false)), "") << "pointer at " << p.x << ", " << p.y;
    }

    ASSERT_TRUE(run.MoveTo(200, 300));
    ASSERT_EQ(run.WaitFor(Picture(200, 300, false)), "");
    run.Press(1);
    ASSERT_EQ(run.WaitFor(Picture(200, 300, true)), "");
    run.Release(1);
    ASSERT_EQ(run.WaitFor(Picture(200, 300, false)), "");

    const ProcessResult r = run.Close();
    ASSERT_TRUE(r.exited) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

} // namespace
