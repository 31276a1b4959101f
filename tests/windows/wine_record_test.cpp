// Each example from the Windows zip played for real under Wine (XTest into
// Wine's window) while the session is recorded, then replayed headless under
// Wine, twice: the same pictures at the same frames. The games that end on
// Escape are ended with it, so the real key's way out is taken here too.

#include "tests/examples/recorded_play.h"
#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/window_run.h"
#include "tests/windows/wine_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace testsupport;

// Every example draws 640 x 480 pixels into its window.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

struct Game {
    const char* name;
    bool escapeEnds; // else it ends only when its window is closed
};

void PrintTo(const Game& game, std::ostream* out)
{
    *out << game.name;
}

std::string ExamplePath(const Game& game)
{
    return EnvOr("GLOWFIELD_TEST_WINDOWS_EXAMPLES", GLOWFIELD_WINDOWS_EXAMPLES_DIR) +
           std::string("/glowfield-") + game.name + ".exe";
}

std::string Wine()
{
    return EnvOr("GLOWFIELD_TEST_WINE", GLOWFIELD_WINE_PATH);
}

class WineRecorded : public ::testing::TestWithParam<Game> {};

TEST_P(WineRecorded, AndReplayedHeadlessUnderWineGivesTheSamePictures)
{
    const Game game = GetParam();
    const std::string program = ExamplePath(game);
    ASSERT_TRUE(std::ifstream(program).good()) << "there is no " << program;
    TempDir files;
    const std::string script = files.File(std::string(game.name) + ".txt");

    WindowRun::Options options = WineRun(Wine(), program);
    options.env["GLOWFIELD_RECORD"] = script;
    // Off the window: the game sees no pointer until the play moves it.
    options.pointer = std::make_pair(1000, 740);
    WindowRun run(options);
    // Wine's frame is drawn at once; the game's first frame comes later.
    std::optional<WineFrame> frame;
    ASSERT_EQ(run.WaitForPicture(
                  std::string("Glowfield ") + game.name,
                  [&](const WindowImage& window) -> std::string {
                      frame = FrameOf(window, kClientWidth, kClientHeight);
                      if (!frame)
                          return "window of " + std::to_string(window.width) + " x " +
                                 std::to_string(window.height);
                      return DrawnPicture(ClientArea(window, kClientWidth, kClientHeight));
                  },
                  kWineWindowTimeout),
              "");
    run.Xdotool({"windowfocus", "--sync", std::to_string(run.Window())});
    ASSERT_NO_FATAL_FAILURE(
        PlayRecordedSession(run, files, frame->left, frame->top, kWineExitTimeout));
    if (game.escapeEnds) {
        run.Xdotool({"key", "Escape"});
        ExpectCleanExit(run.Program().Wait(kWineExitTimeout));
    } else {
        ExpectCleanExit(run.Close(kWineExitTimeout));
    }
    ExpectRecordedSession(ReadFile(script), game.escapeEnds ? " key down Escape\n" : " quit\n");

    ProcessOptions replay;
    replay.argv = {Wine(), program};
    replay.env = WineRun(Wine(), program).env;
    replay.env["DISPLAY"] = std::nullopt;
    replay.env["GLOWFIELD_REPLAY"] = script;
    ExpectReplaysPass(replay, kWineExitTimeout);
}

const Game kGames[] = {
    {"lines", false}, {"boxes", false}, {"pong", true},    {"life", true},
    {"plasma", true}, {"paint", true},  {"sprites", true},
};

INSTANTIATE_TEST_SUITE_P(WineExamples, WineRecorded, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
