#pragma once

// An example's .exe from the Windows zip under Wine on a window run's own
// Xvfb, looked at and driven in its client area: the part of Wine's window
// that the game draws.

#include "tests/harness/env.h"
#include "tests/harness/process.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/windows/wine_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::string WinePath()
{
    return EnvOr("GLOWFIELD_TEST_WINE", GLOWFIELD_WINE_PATH);
}

// glowfield-<name>.exe from the folder of the zip's glowfield.exe.
inline std::string WineExamplePath(const std::string& name)
{
    const std::string folder =
        EnvOr("GLOWFIELD_TEST_WINDOWS_EXAMPLES", GLOWFIELD_WINDOWS_EXAMPLES_DIR);
    return folder + "/glowfield-" + name + ".exe";
}

// Whether the example is there to run: a zip without it fails at once, not
// after a minute of waiting for its window.
inline ::testing::AssertionResult Shipped(const std::string& name)
{
    const std::string path = WineExamplePath(name);
    if (std::ifstream(path).good())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "there is no " << path;
}

// The example `name` under Wine, with `env` over Wine's own, its client area
// width x height.
class WineExample {
public:
    WineExample(const std::string& name, std::string title, int width, int height, Env env = {})
        : title_(std::move(title)), width_(width), height_(height), run_(Options(name, env))
    {
    }

    // Polls until `check` of the client area is ""; "" then, else what it
    // said last. The first time, the window then takes the keyboard.
    std::string WaitFor(const std::function<std::string(const WindowImage&)>& check)
    {
        const std::string result = run_.WaitForPicture(
            title_,
            [&](const WindowImage& window) {
                const std::optional<WineFrame> frame = FrameOf(window, width_, height_);
                if (!frame)
                    return "window of " + std::to_string(window.width) + " x " +
                           std::to_string(window.height);
                frame_ = *frame;
                return check(ClientArea(window, width_, height_));
            },
            kWineWindowTimeout);
        if (result.empty() && !focused_) {
            run_.Xdotool({"windowfocus", "--sync", std::to_string(run_.Window())});
            focused_ = true;
        }
        return result;
    }

    WindowRun& Run() { return run_; }
    // Where the client area starts in the window, once WaitFor has seen it.
    const WineFrame& Frame() const { return frame_; }

    void Xdotool(const std::vector<std::string>& args) { run_.Xdotool(args); }
    // The pointer to (x, y) of the client area.
    void MoveTo(int x, int y) { run_.MoveTo(frame_.left + x, frame_.top + y); }
    // A left click at (x, y) of the client area.
    void Click(int x, int y)
    {
        MoveTo(x, y);
        run_.Xdotool({"click", "1"});
    }
    ProcessResult Escape()
    {
        run_.Xdotool({"key", "Escape"});
        return run_.Program().Wait(kWineExitTimeout);
    }

    // The pointer starts in the screen's far corner, off the window, so the
    // game sees no pointer until the test moves it (Paint draws its brush
    // where the pointer is).
    static WindowRun::Options Options(const std::string& name, const Env& env)
    {
        WindowRun::Options run = WineRun(WinePath(), WineExamplePath(name));
        for (const auto& variable : env)
            run.env[variable.first] = variable.second;
        run.pointer = std::make_pair(1000, 740);
        return run;
    }

private:
    std::string title_;
    int width_, height_;
    WindowRun run_;
    WineFrame frame_;
    bool focused_ = false;
};

} // namespace testsupport
