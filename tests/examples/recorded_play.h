#pragma once

// A game played for real (XTest on Xvfb) while its session is recorded, three
// checks saved with F9 along the way, and the recording replayed headless:
// the same play and the same checks natively and under Wine, where the game
// draws inside a frame of Wine's own.

#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// "" once `image` shows anything but black: the game has drawn a frame (no
// game here draws a wholly black one, and a window not drawn into is).
inline std::string DrawnPicture(const WindowImage& image)
{
    for (const std::uint32_t pixel : image.pixels)
        if (pixel != 0)
            return "";
    return "black only";
}

// How many PNGs have been saved in `folder`: each F9 saves one once the game
// has gone on past the frame it was pressed in.
inline int SavedPictures(const std::string& folder)
{
    int saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        saved += entry.path().extension() == ".png" ? 1 : 0;
    return saved;
}

// F9, then a wait until its picture is saved: the check lands in a frame of
// its own however slowly the game runs (the sanitizers, qemu, Wine, a loaded
// machine), and the game is not closed before it.
inline void SaveCheck(WindowRun& run, const TempDir& files, std::chrono::milliseconds timeout)
{
    const int before = SavedPictures(files.Path());
    run.Xdotool({"key", "F9"});
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (SavedPictures(files.Path()) == before && std::chrono::steady_clock::now() < deadline)
        run.Xdotool({"sleep", "0.05"});
    ASSERT_GT(SavedPictures(files.Path()), before) << "F9 saved no picture";
}

// The same play for every game, each taking what it understands of it: a
// check, a drag with the left button, Space, a check, Up held, the wheel and
// a last check. The window has the keyboard already; (left, top) is where the
// game's picture starts in it.
inline void PlayRecordedSession(WindowRun& run, const TempDir& files, int left, int top,
                                std::chrono::milliseconds timeout)
{
    const std::string window = std::to_string(run.Window());
    const auto at = [&](int x, int y) {
        run.Xdotool(
            {"mousemove", "--window", window, std::to_string(left + x), std::to_string(top + y)});
    };
    // A first check: the first picture can stand for a while before the
    // next frame, and the play must not all land in that one frame.
    ASSERT_NO_FATAL_FAILURE(SaveCheck(run, files, timeout));
    at(100, 100);
    run.Press(1);
    at(160, 130);
    run.Xdotool({"sleep", "0.1"});
    run.Release(1);
    run.Xdotool({"key", "space", "sleep", "0.3"});
    ASSERT_NO_FATAL_FAILURE(SaveCheck(run, files, timeout));
    run.Xdotool({"keydown", "Up", "sleep", "0.3", "keyup", "Up"});
    run.Xdotool({"click", "4", "sleep", "0.2"});
    ASSERT_NO_FATAL_FAILURE(SaveCheck(run, files, timeout));
}

// The recording of that play: its three checks, the Space it took, and
// `ending` (" quit\n" for a closed window), each as a line of the script.
inline void ExpectRecordedSession(const std::string& text, const std::string& ending)
{
    int checks = 0;
    for (std::size_t i = text.find("\nexpect "); i != std::string::npos;
         i = text.find("\nexpect ", i + 1))
        ++checks;
    EXPECT_EQ(checks, 3) << text;
    EXPECT_NE(text.find(" key down Space\n"), std::string::npos) << text;
    EXPECT_NE(text.find(ending), std::string::npos) << text;
}

// The replay `options` runs (the game with GLOWFIELD_REPLAY and no display),
// twice: each time every check passes, with status 0 and nothing on stderr.
inline void ExpectReplaysPass(const ProcessOptions& options, std::chrono::milliseconds timeout)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const ProcessResult replayed = RunProcess(options, timeout);
        EXPECT_TRUE(replayed.exited) << replayed.Describe();
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(replayed.err, "");
    }
}

} // namespace testsupport
