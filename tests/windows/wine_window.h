#pragma once

// A Windows program under Wine on a window run's own Xvfb, and the part of
// its X window that the program draws.
//
// Wine's prefix comes from the environment (WINEPREFIX); scripts/test-windows.sh
// makes one with the crash dialog off and unmanaged windows, and keeps a
// wineserver running so each start takes a second or two instead of five.

#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Wine starting cold on a busy two-core machine is slow; neither bound is
// expected to be reached.
constexpr std::chrono::seconds kWineWindowTimeout(60);
constexpr std::chrono::seconds kWineExitTimeout(30);

// The variable's value; `fallback` when it is unset or empty.
inline std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// `program` under `wine`.
inline WindowRun::Options WineRun(const std::string& wine, const std::string& program)
{
    WindowRun::Options run;
    run.argv = {wine, program};
    // Wine's own diagnostics go to stderr; keep only the loader's errors (a
    // missing DLL is otherwise silent).
    run.env["WINEDEBUG"] = "-all,err+module";
    run.env["WINEARCH"] = "win64";
    // The Windows SDL2 picks its own driver.
    run.env["SDL_VIDEODRIVER"] = std::nullopt;
    return run;
}

// Without a window manager Wine draws the frame itself, inside the X window:
// equal borders left, right and below, the title bar on top.
struct WineFrame {
    int left = 0;
    int top = 0;
};

// Where a client area of width x height sits in `window`; nothing if the
// window is smaller.
inline std::optional<WineFrame> FrameOf(const WindowImage& window, int width, int height)
{
    const int left = (window.width - width) / 2;
    const int top = window.height - height - left;
    if (left < 0 || top < 0)
        return std::nullopt;
    return WineFrame{left, top};
}

// The client area of width x height; empty pixels if the window is smaller.
inline WindowImage ClientArea(const WindowImage& window, int width, int height)
{
    WindowImage client;
    const std::optional<WineFrame> frame = FrameOf(window, width, height);
    if (!frame)
        return client;
    client.width = width;
    client.height = height;
    client.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            client.pixels.push_back(window.At(frame->left + x, frame->top + y));
    return client;
}

} // namespace testsupport
