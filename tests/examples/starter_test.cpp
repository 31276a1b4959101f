// The starter template as a user builds it, on a private X server: its
// shapes, the square that follows the pointer (filled while the left button
// is held), and a clean end on a close request, each picture the one
// starter_picture.h works out. GLOWFIELD_STARTER_PROGRAM points the test at a
// starter built elsewhere (against the installed package, say).

#include "tests/examples/starter_picture.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr std::chrono::milliseconds kTimeout = Scaled(std::chrono::seconds(20));

std::string StarterPath()
{
    const char* path = std::getenv("GLOWFIELD_STARTER_PROGRAM");
    return path != nullptr && *path != '\0' ? path : GLOWFIELD_STARTER_PATH;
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
    ASSERT_EQ(run.WaitFor(StarterPicture(0, 0, false)), "");

    // In the open, over the filled box, over the diagonal, and half outside
    // the lower right corner.
    const Point points[] = {{320, 240}, {100, 100}, {140, 340}, {638, 478}};
    for (const Point& p : points) {
        run.MoveTo(p.x, p.y);
        ASSERT_EQ(run.WaitFor(StarterPicture(p.x, p.y, false)), "")
            << "pointer at " << p.x << ", " << p.y;
    }

    run.MoveTo(200, 300);
    ASSERT_EQ(run.WaitFor(StarterPicture(200, 300, false)), "");
    run.Press(1);
    ASSERT_EQ(run.WaitFor(StarterPicture(200, 300, true)), "");
    run.Release(1);
    ASSERT_EQ(run.WaitFor(StarterPicture(200, 300, false)), "");

    ExpectCleanExit(run.Close());
}

TEST(Starter, EndsWithStatusZeroOnEscape)
{
    StarterRun run;
    ASSERT_EQ(run.WaitFor(StarterPicture(0, 0, false)), "");
    // No window manager gives the window the keyboard: take it.
    run.Xdotool({"windowfocus", "--sync", run.Window()});
    run.Xdotool({"key", "Escape"});
    ExpectCleanExit(run.Wait());
}

} // namespace
