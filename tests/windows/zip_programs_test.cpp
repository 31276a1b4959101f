// Programs built from the Windows zip's sdk exactly as its README.txt says,
// each run under Wine from a folder holding nothing but the zip's files and
// itself: the starter and the zip test's own program (zip_program/) draw
// their pictures and end with status 0 on a close request.
// tests/windows/zip_sdk_test.sh builds them and names that folder.

#include "tests/examples/starter_picture.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/kit/expected_picture.h"
#include "tests/windows/wine_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace testsupport;

// Each program sits in a folder of its own, <builds>/<name>/<name>.exe.
std::string Program(const std::string& name)
{
    return std::string(GLOWFIELD_WINDOWS_ZIP_BUILDS) + "/" + name + "/" + name + ".exe";
}

// Polls until the client area of the window titled `title` is `picture`:
// "" then, else what differed last.
std::string WaitForClient(WindowRun& run, const std::string& title, const ExpectedPicture& picture)
{
    return run.WaitForPicture(
        title,
        [&](const WindowImage& window) {
            const WindowImage client = ClientArea(window, picture.Width(), picture.Height());
            if (client.pixels.empty())
                return "window of " + std::to_string(window.width) + " x " +
                       std::to_string(window.height) + " is too small";
            return picture.Differences(client);
        },
        kWineWindowTimeout);
}

// The zip program's eight stripes, worked out from what its code says.
ExpectedPicture ZipProgramPicture()
{
    const std::uint32_t stripes[8] = {0x00FF00, 0x1EE103, 0xC80000, 0x5AA51B,
                                      0x788730, 0x0000C8, 0xB44B6C, 0xD22D93};
    ExpectedPicture p(320, 200, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            p.Set(x, y, stripes[x / 40]);
    return p;
}

TEST(ZipPrograms, StarterDrawsItsShapesFollowsTheMouseAndEndsWithStatusZero)
{
    // The pointer starts off the window: no motion until the test moves it.
    WindowRun::Options options = WineRun(GLOWFIELD_WINE_PATH, Program("starter"));
    options.pointer = {{1010, 760}};
    WindowRun run(options);
    const ExpectedPicture still = StarterPicture(0, 0, false);
    ASSERT_EQ(WaitForClient(run, "Glowfield starter", still), "");

    // The pointer over the box, in the client area's coordinates.
    const auto window = CaptureWindow(run.X(), run.Window());
    ASSERT_TRUE(window);
    const auto frame = FrameOf(*window, kStarterWidth, kStarterHeight);
    ASSERT_TRUE(frame);
    run.MoveTo(frame->left + 100, frame->top + 100);
    const ExpectedPicture moved = StarterPicture(100, 100, false);
    ASSERT_EQ(WaitForClient(run, "Glowfield starter", moved), "");

    ExpectCleanExit(run.Close(kWineExitTimeout));
}

TEST(ZipPrograms, OwnProgramDrawsItsStripesAndEndsWithStatusZero)
{
    WindowRun run(WineRun(GLOWFIELD_WINE_PATH, Program("zip_program")));
    const ExpectedPicture stripes = ZipProgramPicture();
    ASSERT_EQ(WaitForClient(run, "Glowfield zip program", stripes), "");
    ExpectCleanExit(run.Close(kWineExitTimeout));
}

} // namespace
