// The cross-built glowfield.exe end to end under Wine, on a private X server:
// the client area of its window, the close request and the fatal-error path.

#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/kit/reference.h"
#include "tests/windows/wine_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using testsupport::EnvOr;
using testsupport::kPictureSize;
using testsupport::kWineExitTimeout;
using testsupport::kWineWindowTimeout;

// glowfield.exe under Wine on a window run's own Xvfb.
testsupport::WindowRun::Options WineRun()
{
    return testsupport::WineRun(
        EnvOr("GLOWFIELD_TEST_WINE", GLOWFIELD_WINE_PATH),
        EnvOr("GLOWFIELD_TEST_WINDOWS_PROGRAM", GLOWFIELD_WINDOWS_PROGRAM_PATH));
}

// "" once the client area is the reference picture, else what differs.
std::string ClientDifferences(const testsupport::WindowImage& window)
{
    const testsupport::WindowImage client =
        testsupport::ClientArea(window, kPictureSize, kPictureSize);
    if (client.pixels.empty())
        return "window of " + std::to_string(window.width) + " x " + std::to_string(window.height) +
               " is too small";
    return testsupport::DescribeDifferences(client.pixels, client.width, client.height);
}

TEST(WineProgram, ClientAreaIsTheReferencePicture)
{
    testsupport::WindowRun run(WineRun());
    EXPECT_EQ(run.WaitForPicture("Glowfield", ClientDifferences, kWineWindowTimeout), "")
        << "the client area does not show the reference picture";
    testsupport::ExpectCleanExit(run.Close(kWineExitTimeout));
}

TEST(WineProgram, CloseRequestEndsItWithStatusZeroAndNoOutput)
{
    testsupport::WindowRun run(WineRun());
    const auto window = testsupport::WaitForWindow(run.X(), "Glowfield", kWineWindowTimeout);
    ASSERT_TRUE(window) << "no window titled Glowfield; stderr:\n" << run.Program().StderrSoFar();
    ASSERT_TRUE(run.Program().Running());

    ASSERT_TRUE(testsupport::SendCloseRequest(run.X(), *window));
    testsupport::ExpectCleanExit(run.Program().Wait(kWineExitTimeout));
}

TEST(WineProgram, UnknownVideoDriverPrintsTheInitErrorAndExitsOne)
{
    testsupport::WindowRun::Options options = WineRun();
    options.env["SDL_VIDEODRIVER"] = "no_such_driver";
    testsupport::WindowRun run(options);
    const auto r = run.Program().Wait(kWineExitTimeout);
    ASSERT_TRUE(r.exited) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.exitCode, 1) << "stderr:\n" << r.err;

    // One line, ended the Windows way: standard output is in text mode.
    const std::string prefix = "Error in CSDL::Init : ";
    const std::string end = "\r\n";
    ASSERT_GT(r.out.size(), prefix.size() + end.size()) << "stdout: " << r.out;
    EXPECT_EQ(r.out.substr(0, prefix.size()), prefix) << "stdout: " << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << "stdout: " << r.out;
    const std::string text = r.out.substr(prefix.size(), r.out.size() - prefix.size() - end.size());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "stdout: " << r.out;
    // SDL2's own error text names the driver it could not find.
    EXPECT_NE(text.find("no_such_driver"), std::string::npos) << "stdout: " << r.out;
}

} // namespace
