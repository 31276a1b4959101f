#include "tests/harness/window_run.h"

#include "tests/harness/paths.h"
#include "tests/harness/timeouts.h"
#include "tests/kit/reference.h"

#include <gtest/gtest.h>

namespace testsupport {

WindowRun::WindowRun(Options options)
{
    ProcessOptions p;
    p.argv = options.argv.empty() ? std::vector<std::string>{ProgramPath()} : options.argv;
    p.env = X11Env(dir_, xvfb_);
    for (auto& [name, value] : options.env)
        p.env[name] = value;
    if (options.shim)
        p.env = WithShim(p.env, Log());
    if (options.pointer)
        Xdotool({"mousemove", std::to_string(options.pointer->first),
                 std::to_string(options.pointer->second)});
    process_ = std::make_unique<Process>(p);
    x_ = std::make_unique<X11Connection>(xvfb_.Display());
}

std::string
WindowRun::WaitForPicture(const std::string& title,
                          const std::function<std::string(const WindowImage&)>& differences,
                          std::chrono::milliseconds timeout)
{
    std::string last = "no window titled " + title;
    const WindowCapture found = WaitForWindowImage(
        *x_, title,
        [&](const WindowImage& image) {
            last = differences(image);
            return last.empty();
        },
        timeout);
    if (!found.accepted)
        return last + "\nstderr:\n" + process_->StderrSoFar();
    window_ = found.window;
    return "";
}

std::string WindowRun::WaitForReferencePicture(std::chrono::milliseconds timeout)
{
    return WaitForPicture("Glowfield", ReferenceDifferences, timeout);
}

void WindowRun::MoveTo(int x, int y)
{
    Xdotool(
        {"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
}

void WindowRun::Press(int button)
{
    Xdotool({"mousedown", std::to_string(button)});
}

void WindowRun::Release(int button)
{
    Xdotool({"mouseup", std::to_string(button)});
}

void WindowRun::Xdotool(const std::vector<std::string>& args)
{
    ProcessOptions options;
    options.argv = {"xdotool"};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = {{"DISPLAY", xvfb_.Display()}};
    const ProcessResult r = RunProcess(options, Scaled(std::chrono::seconds(20)));
    ASSERT_TRUE(r.exited && r.exitCode == 0) << "xdotool: " << r.Describe() << " " << r.err;
}

ProcessResult WindowRun::Close(std::chrono::milliseconds timeout)
{
    EXPECT_TRUE(SendCloseRequest(*x_, window_));
    return process_->Wait(timeout);
}

std::string ReferenceDifferences(const WindowImage& image)
{
    return DescribeDifferences(image.pixels, image.width, image.height);
}

void ExpectCleanExit(const ProcessResult& result)
{
    ASSERT_TRUE(result.exited) << result.Describe() << "\nstderr:\n" << result.err;
    EXPECT_EQ(result.exitCode, 0) << "stderr:\n" << result.err;
    EXPECT_EQ(result.out, "");
}

} // namespace testsupport
