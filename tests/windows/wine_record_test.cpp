// Each example from the Windows zip played for real under Wine (XTest into
// Wine's window) while the session is recorded, then replayed headless under
// Wine, twice: the same pictures at the same frames. The games that end on
// Escape are ended with it, so the real key's way out is taken here too.

#include "tests/examples/recorded_play.h"
#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/windows/wine_example.h"
#include "tests/windows/wine_window.h"

#include <gtest/gtest.h>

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

class WineRecorded : public ::testing::TestWithParam<Game> {};

TEST_P(WineRecorded, AndReplayedHeadlessUnderWineGivesTheSamePictures)
{
    const Game game = GetParam();
    ASSERT_TRUE(Shipped(game.name));
    TempDir files;
    const std::string script = files.File(std::string(game.name) + ".txt");
    WineExample example(game.name, std::string("Glowfield ") + game.name, kClientWidth,
                        kClientHeight, {{"GLOWFIELD_RECORD", script}});
    // Wine's frame is drawn at once; the game's first frame comes later.
    ASSERT_EQ(example.WaitFor(DrawnPicture), "");
    ASSERT_NO_FATAL_FAILURE(PlayRecordedSession(example.Run(), files, example.Frame().left,
                                                example.Frame().top, kWineExitTimeout));
    ExpectCleanExit(game.escapeEnds ? example.Escape() : example.Run().Close(kWineExitTimeout));
    ExpectRecordedSession(ReadFile(script), game.escapeEnds ? " key down Escape\n" : " quit\n");

    const std::string program = WineExamplePath(game.name);
    ProcessOptions replay;
    replay.argv = {WinePath(), program};
    replay.env = WineRun(WinePath(), program).env;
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
