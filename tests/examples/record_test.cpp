// Each example and the starter played for real (XTest on Xvfb) while the
// session is recorded, three checks saved with F9 along the way; the recording
// replayed headless, twice, gives the same pictures at the same frames.
#include "tests/examples/recorded_play.h"
#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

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

TEST_P(Recorded, AndReplayedHeadlessGivesTheSamePictures)
{
    const Game game = GetParam();
    TempDir files;
    const std::string script = files.File(std::string(game.name) + ".txt");
    WindowRun run(WindowRun::Options{{game.path}, {{"GLOWFIELD_RECORD", script}}, false, {}});
    // A picture of the game's own: SDL2 may make the window afresh for its
    // renderer, and the first one, blank, is gone by the time input is sent.
    ASSERT_EQ(run.WaitForPicture(game.title, DrawnPicture, kTimeout), "");
    run.Xdotool({"windowfocus", "--sync", std::to_string(run.Window())});
    ASSERT_NO_FATAL_FAILURE(PlayRecordedSession(run, files, 0, 0, kTimeout));
    const ProcessResult played = run.Close(kTimeout);
    ASSERT_TRUE(played.exited) << played.Describe();
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ExpectRecordedSession(ReadFile(script), " quit\n");

    TempDir dir;
    ProcessOptions options;
    options.argv = {game.path};
    options.env = OffscreenEnv(dir);
    options.env["SDL_VIDEODRIVER"] = std::nullopt;
    options.env["DISPLAY"] = std::nullopt;
    options.env["GLOWFIELD_REPLAY"] = script;
    ExpectReplaysPass(options, kTimeout);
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
