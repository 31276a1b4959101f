// Each example and the starter played for real (XTest on Xvfb) while the
// session is recorded, three checks saved with F9 along the way; the recording
// replayed headless, twice, gives the same pictures at the same frames.
#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr std::chrono::milliseconds kTimeout = Scaled(std::chrono::seconds(30));

struct Game {
    const char* name;
    const char* path;
    const char* title;
};

// Named in the test's listing by the game's name.
void PrintTo(const Game& game, std::ostream* out)
{
    *out << game.name;
}

class Recorded : public ::testing::TestWithParam<Game> {};

// "" once a window shows anything but black: the game has drawn a frame (no
// game here draws a wholly black one, and a window not drawn into is).
std::string DrawnPicture(const WindowImage& image)
{
    for (const std::uint32_t pixel : image.pixels)
        if (pixel != 0)
            return "";
    return "black only";
}

// How many PNGs have been saved in `folder`: each F9 saves one once the game
// has gone on past the frame it was pressed in.
int SavedPictures(const std::string& folder)
{
    int saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        saved += entry.path().extension() == ".png" ? 1 : 0;
    return saved;
}

// F9, then a wait until its picture is saved: the check lands in a frame of
// its own however slowly the game runs (the sanitizers, qemu, a loaded
// machine), and the game is not closed before it.
void Check(WindowRun& run, const TempDir& files)
{
    const int before = SavedPictures(files.Path());
    run.Xdotool({"key", "F9"});
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (SavedPictures(files.Path()) == before && std::chrono::steady_clock::now() < deadline)
        run.Xdotool({"sleep", "0.05"});
    ASSERT_GT(SavedPictures(files.Path()), before) << "F9 saved no picture";
}

TEST_P(Recorded, AndReplayedHeadlessGivesTheSamePictures)
{
    const Game game = GetParam();
    TempDir files;
    const std::string script = files.File(std::string(game.name) + ".txt");
    WindowRun run(WindowRun::Options{{game.path}, {{"GLOWFIELD_RECORD", script}}, false, {}});
    // A picture of the game's own: SDL2 may make the window afresh for its
    // renderer, and the first one, blank, is gone by the time input is sent.
    ASSERT_EQ(run.WaitForPicture(game.title, DrawnPicture, kTimeout), "");
    const std::string window = std::to_string(run.Window());
    run.Xdotool({"windowfocus", "--sync", window});
    // A first check: the first picture can stand for a while before the
    // next frame, and the play must not all land in that one frame.
    ASSERT_NO_FATAL_FAILURE(Check(run, files));
    // The same play for every game: each takes what it understands of it.
    run.Xdotool({"mousemove", "--window", window, "100", "100"});
    run.Press(1);
    run.Xdotool({"mousemove", "--window", window, "160", "130", "sleep", "0.1"});
    run.Release(1);
    run.Xdotool({"key", "space", "sleep", "0.3"});
    ASSERT_NO_FATAL_FAILURE(Check(run, files));
    run.Xdotool({"keydown", "Up", "sleep", "0.3", "keyup", "Up"});
    run.Xdotool({"click", "4", "sleep", "0.2"});
    ASSERT_NO_FATAL_FAILURE(Check(run, files));
    const ProcessResult played = run.Close(kTimeout);
    ASSERT_TRUE(played.exited) << played.Describe();
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string text = ReadFile(script);
    int checks = 0;
    for (std::size_t i = text.find("\nexpect "); i != std::string::npos;
         i = text.find("\nexpect ", i + 1))
        ++checks;
    ASSERT_EQ(checks, 3) << text;
    EXPECT_NE(text.find(" key down Space\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" quit\n"), std::string::npos) << text;

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        ProcessOptions options;
        options.argv = {game.path};
        options.env = OffscreenEnv(dir);
        options.env["SDL_VIDEODRIVER"] = std::nullopt;
        options.env["DISPLAY"] = std::nullopt;
        options.env["GLOWFIELD_REPLAY"] = script;
        const ProcessResult replayed = RunProcess(options, kTimeout);
        EXPECT_TRUE(replayed.exited) << replayed.Describe();
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(replayed.err, "");
    }
}

const Game kGames[] = {
    {"lines", GLOWFIELD_EXAMPLE_LINES_PATH, "Glowfield lines"},
    {"boxes", GLOWFIELD_EXAMPLE_BOXES_PATH, "Glowfield boxes"},
    {"pong", GLOWFIELD_EXAMPLE_PONG_PATH, "Glowfield pong"},
    {"life", GLOWFIELD_EXAMPLE_LIFE_PATH, "Glowfield life"},
    {"plasma", GLOWFIELD_EXAMPLE_PLASMA_PATH, "Glowfield plasma"},
    {"paint", GLOWFIELD_EXAMPLE_PAINT_PATH, "Glowfield paint"},
    {"sprites", GLOWFIELD_EXAMPLE_SPRITES_PATH, "Glowfield sprites"},
    {"starter", GLOWFIELD_STARTER_PATH, "Glowfield starter"},
};

INSTANTIATE_TEST_SUITE_P(Examples, Recorded, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
