// The starter template as a user builds it, on a private X server: its
// shapes, the square that follows the pointer (filled while the left button
// is held), and a clean end on a close request. The expected pictures are
// drawn here pixel by pixel from what the starter's code says, without the
// framework's raster code. GLOWFIELD_STARTER_PROGRAM points the test at a
// starter built elsewhere (against the installed package, say).

#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/kit/expected_picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr std::chrono::milliseconds kTimeout = Scaled(std::chrono::seconds(20));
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
ExpectedPicture Picture(int mx, int my, bool held)
{
    ExpectedPicture p(kWidth, kHeight, kBackground);
    for (int x = 0; x < kWidth; ++x) {
        p.Set(x, 0, kBorder);
        p.Set(x, kHeight - 1, kBorder);
    }
    for (int y = 0; y < kHeight; ++y) {
        p.Set(0, y, kBorder);
        p.Set(kWidth - 1, y, kBorder);
    }
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 240; ++x)
            p.Set(x, y, kBox);
    // From (40, 440) up to (240, 240): one step right and one up each pixel.
    for (int i = 0; i <= 200; ++i)
        p.Set(40 + i, 440 - i, kDiagonal);
    for (int x = 300; x <= 600; ++x)
        p.Set(x, 400, kRule);
    for (int y = my - kHalf; y <= my + kHalf; ++y)
        for (int x = mx - kHalf; x <= mx + kHalf; ++x) {
            const bool edge =
                x == mx - kHalf || x == mx + kHalf || y == my - kHalf || y == my + kHalf;
            if (held || edge)
                p.Set(x, y, kMouse);
        }
    return p;
}

// The starter on its own X server. The pointer starts off the window, so
// the starter sees no motion until the test moves it.
class StarterRun {
public:
    StarterRun() : run_(WindowRun::Options{{StarterPath()}, {}, false, {{1010, 760}}}) {}

    // Polls the window until it shows `picture`; "" on success, else what the
    // last capture looked like.
    std::string WaitFor(const ExpectedPicture& picture)
    {
        return run_.WaitForPicture(
            "Glowfield starter",
            [&](const WindowImage& image) { return picture.Differences(image); }, kTimeout);
    }

    void MoveTo(int x, int y) { run_.MoveTo(x, y); }
    void Xdotool(const std::vector<std::string>& args) { run_.Xdotool(args); }
    std::string Window() const { return std::to_string(run_.Window()); }
    void Press(int button) { run_.Press(button); }
    void Release(int button) { run_.Release(button); }
    ProcessResult Close() { return run_.Close(std::chrono::milliseconds(30000)); }
    ProcessResult Wait() { return run_.Program().Wait(std::chrono::milliseconds(30000)); }

private:
    WindowRun run_;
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
        run.MoveTo(p.x, p.y);
        ASSERT_EQ(run.WaitFor(Picture(p.x, p.y, false)), "") << "pointer at " << p.x << ", " << p.y;
    }

    run.MoveTo(200, 300);
    ASSERT_EQ(run.WaitFor(Picture(200, 300, false)), "");
    run.Press(1);
    ASSERT_EQ(run.WaitFor(Picture(200, 300, true)), "");
    run.Release(1);
    ASSERT_EQ(run.WaitFor(Picture(200, 300, false)), "");

    ExpectCleanExit(run.Close());
}

TEST(Starter, EndsWithStatusZeroOnEscape)
{
    StarterRun run;
    ASSERT_EQ(run.WaitFor(Picture(0, 0, false)), "");
    // No window manager gives the window the keyboard: take it.
    run.Xdotool({"windowfocus", "--sync", run.Window()});
    run.Xdotool({"key", "Escape"});
    ExpectCleanExit(run.Wait());
}

} // namespace
