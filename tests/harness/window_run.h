#pragma once

// The way most window tests run a program: on a private Xvfb, with its window
// found by title and looked at until it shows what it should, then closed the
// way a window manager closes it.

#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/x11.h"
#include "tests/harness/xvfb.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class WindowRun {
public:
    struct Options {
        // The command; empty: the program under test.
        std::vector<std::string> argv;
        // Applied over X11Env.
        Env env;
        // Load the shim, logging to Log().
        bool shim = false;
        // Where on the screen the pointer is when the program starts.
        std::optional<std::pair<int, int>> pointer;
    };

    explicit WindowRun(Options options);
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    const TempDir& Dir() const { return dir_; }
    const XvfbServer& Xvfb() const { return xvfb_; }
    X11Connection& X() { return *x_; }
    Process& Program() { return *process_; }
    // The shim's log (when Options::shim).
    std::string Log() const { return dir_.File("shim.log"); }

    // Polls the window titled `title` until `differences` of a capture is
    // empty: then "" and Window() is that window. Otherwise what differed
    // last, and the program's stderr.
    std::string WaitForPicture(const std::string& title,
                               const std::function<std::string(const WindowImage&)>& differences,
                               std::chrono::milliseconds timeout);
    // The same for a window titled "Glowfield" and the reference picture.
    std::string WaitForReferencePicture(std::chrono::milliseconds timeout);
    WindowId Window() const { return window_; }

    // The pointer and buttons through XTest (xdotool), as a user's mouse gives
    // them: positions are in Window()'s coordinates.
    void MoveTo(int x, int y);
    void Press(int button);
    void Release(int button);

    // Sends the close request to Window() and waits for the end.
    ProcessResult Close(std::chrono::milliseconds timeout);

    // Runs xdotool with these arguments on this X server (keys, typing,
    // focus, window size); fails the test if it fails.
    void Xdotool(const std::vector<std::string>& args);

private:
    XvfbServer xvfb_;
    TempDir dir_;
    std::unique_ptr<Process> process_;
    std::unique_ptr<X11Connection> x_;
    WindowId window_ = 0;
};

// What a window of the reference picture differs in: "" when it is that.
std::string ReferenceDifferences(const WindowImage& image);

// Ended by itself with status 0 and nothing on standard output.
void ExpectCleanExit(const ProcessResult& result);

} // namespace testsupport
