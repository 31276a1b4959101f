// The cross-built glowfield.exe end to end under Wine, on a private X server:
// the client area of its window, the close request and the fatal-error path.
//
// Wine's prefix comes from the environment (WINEPREFIX); scripts/test-windows.sh
// makes one with the crash dialog off and unmanaged windows, and keeps a
// wineserver running so each start takes a second or two instead of five.

#include "tests/support/process.h"
#include "tests/support/reference.h"
#include "tests/support/x11.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::kPictureSize;
using testsupport::Process;
using testsupport::ProcessOptions;

// Wine starting cold on a busy two-core machine is slow; none of these is
// expected to be reached.
constexpr auto kWindowTimeout = 60s;
constexpr auto kPictureTimeout = 20s;
constexpr auto kExitTimeout = 30s;

std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

ProcessOptions WineOptions(const std::string& display)
{
    ProcessOptions opts;
    opts.argv = {EnvOr("GLOWFIELD_TEST_WINE", GLOWFIELD_WINE_PATH),
                 EnvOr("GLOWFIELD_TEST_WINDOWS_PROGRAM", GLOWFIELD_WINDOWS_PROGRAM_PATH)};
    opts.env["DISPLAY"] = display;
    // Wine's own diagnostics go to stderr; keep only the loader's errors (a
    // missing DLL is otherwise silent).
    opts.env["WINEDEBUG"] = "-all,err+module";
    opts.env["WINEARCH"] = "win64";
    opts.env["SDL_VIDEODRIVER"] = std::nullopt;
    return opts;
}

// Without a window manager Wine draws the frame itself, inside the X window:
// equal borders left, right and below, the title bar on top. Cuts out the
// client area; empty pixels if the window is smaller than the picture.
testsupport::WindowImage ClientArea(const testsupport::WindowImage& window)
{
    testsupport::WindowImage client;
    const int left = (window.width - kPictureSize) / 2;
    const int top = window.height - kPictureSize - left;
    if (left < 0 || top < 0)
        return client;
    client.width = kPictureSize;
    client.height = kPictureSize;
    client.pixels.reserve(static_cast<std::size_t>(kPictureSize) * kPictureSize);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x)
            client.pixels.push_back(window.At(left + x, top + y));
    return client;
}

// The first captures may come before the first present: poll, with a bound.
// Returns "" once the client area is the reference picture, else what
// differed last.
std::string WaitForReferencePicture(const testsupport::X11Connection& x,
                                    testsupport::WindowId window)
{
    const auto deadline = std::chrono::steady_clock::now() + kPictureTimeout;
    std::string last = "no capture";
    for (;;) {
        if (const auto image = testsupport::CaptureWindow(x, window)) {
            const testsupport::WindowImage client = ClientArea(*image);
            last =
                client.pixels.empty()
                    ? "window of " + std::to_string(image->width) + " x " +
                          std::to_string(image->height) + " is too small"
                    : testsupport::DescribeDifferences(client.pixels, client.width, client.height);
            if (last.empty())
                return last;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return last;
        std::this_thread::sleep_for(20ms);
    }
}

TEST(WineProgram, ClientAreaIsTheReferencePicture)
{
    testsupport::XvfbServer xvfb;
    Process program(WineOptions(xvfb.Display()));
    testsupport::X11Connection x(xvfb.Display());
    const auto window = testsupport::WaitForWindow(x, "Glowfield", kWindowTimeout);
    ASSERT_TRUE(window) << "no window titled Glowfield; stderr:\n" << program.StderrSoFar();

    EXPECT_EQ(WaitForReferencePicture(x, *window), "")
        << "the client area does not show the reference picture";

    ASSERT_TRUE(testsupport::SendCloseRequest(x, *window));
    const auto r = program.Wait(kExitTimeout);
    EXPECT_TRUE(r.exited && r.exitCode == 0) << r.Describe() << "\nstderr:\n" << r.err;
}

TEST(WineProgram, CloseRequestEndsItWithStatusZeroAndNoOutput)
{
    testsupport::XvfbServer xvfb;
    Process program(WineOptions(xvfb.Display()));
    testsupport::X11Connection x(xvfb.Display());
    const auto window = testsupport::WaitForWindow(x, "Glowfield", kWindowTimeout);
    ASSERT_TRUE(window) << "no window titled Glowfield; stderr:\n" << program.StderrSoFar();
    ASSERT_TRUE(program.Running());

    ASSERT_TRUE(testsupport::SendCloseRequest(x, *window));
    const auto r = program.Wait(kExitTimeout);
    ASSERT_TRUE(r.exited) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.exitCode, 0) << "stderr:\n" << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(WineProgram, UnknownVideoDriverPrintsTheInitErrorAndExitsOne)
{
    testsupport::XvfbServer xvfb;
    ProcessOptions opts = WineOptions(xvfb.Display());
    opts.env["SDL_VIDEODRIVER"] = "no_such_driver";
    const auto r = testsupport::RunProcess(opts, kExitTimeout);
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
