// The game of life on a private X server, driven by a real mouse and
// keyboard: cells drawn by clicks, a glider stepped generation by generation
// across the wrapping edge and saved as a PNG that is read back, the chime,
// a failed save. Drags of both buttons and the game run at the wheel's
// slowest and fastest speeds are played by frames in replays/; their
// pictures are checked here.

#include "tests/examples/example_window.h"
#include "tests/examples/life_rules.h"
#include "tests/examples/replay_picture.h"
#include "tests/harness/files.h"
#include "tests/kit/raster_reference.h"
#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <set>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace testsupport;
using namespace testsupport::life;

// `capture` shows the board of `cells`, each cell `scale` x `scale` pixels.
std::string Differences(const Cells& cells, const WindowImage& capture, int scale = kScale)
{
    return PictureDifferences(capture, kWidth, kHeight, scale,
                              [&](int x, int y) { return Rgb(CellColour(cells, x, y)); });
}

// The live cells as their middle pixels show them.
Cells CellsOf(const WindowImage& capture, int scale = kScale)
{
    Cells cells;
    for (int y = 0; y < kHeight && y * scale < capture.height; ++y)
        for (int x = 0; x < kWidth && x * scale < capture.width; ++x)
            if (capture.At(x * scale + scale / 2, y * scale + scale / 2) == Rgb(kLive))
                cells.insert({x, y});
    return cells;
}

class Life {
public:
    // Its sound goes to SDL2's disk driver, into a file of its own, or
    // where its standard error is read, to its dummy driver (the disk driver
    // announces itself there).
    explicit Life(const std::string& board = "board.png", const char* audio = "disk")
        : board_(dir_.File(board)), audio_(dir_.File("audio.raw")),
          window_("Glowfield life", {GLOWFIELD_EXAMPLE_LIFE_PATH, board_},
                  {{"SDL_AUDIODRIVER", audio}, {"SDL_DISKAUDIOFILE", audio_}})
    {
    }

    std::string WaitFor(const Cells& cells)
    {
        return window_.WaitFor(
            [&](const WindowImage& capture) { return Differences(cells, capture); });
    }
    // A left (1) or right (3) click on the cell, waiting for `after`.
    std::string Click(int x, int y, int button, const Cells& after)
    {
        window_.MoveTo(x * kScale + kScale / 2, y * kScale + kScale / 2);
        window_.Press(button);
        window_.Release(button);
        return WaitFor(after);
    }
    // A left click on each of `cells` in turn, over the board `shown`,
    // waiting after each for its cell.
    std::string ClickEach(const Cells& cells, Cells shown = {})
    {
        for (const auto& cell : cells) {
            shown.insert(cell);
            const std::string wrong = Click(cell.first, cell.second, 1, shown);
            if (!wrong.empty())
                return wrong;
        }
        return "";
    }
    std::string Key(const std::string& key, const Cells& after)
    {
        window_.Xdotool({"key", key});
        return WaitFor(after);
    }
    // S, then the board file as the program saves it, once it loads (the
    // last loader's error in `error` while it does not).
    CImage Save(std::string* error)
    {
        window_.Xdotool({"key", "s"});
        CImage saved;
        const auto deadline = std::chrono::steady_clock::now() + kExampleTimeout;
        while (!saved.LoadPng(board_.c_str(), error) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return saved;
    }
    ExampleWindow& Window() { return window_; }
    const std::string& Board() const { return board_; }
    // The sound played so far, 16-bit stereo frames (whole once it has ended).
    std::string Recording() const { return ReadFile(audio_); }

private:
    TempDir dir_;
    std::string board_;
    std::string audio_;
    ExampleWindow window_;
};

TEST(LifeExample, StartsEmptyAndClosesWithStatusZero)
{
    Life life;
    ASSERT_EQ(life.WaitFor({}), "");
    ExpectCleanExit(life.Window().Close());
}

TEST(LifeExample, StepsAClickedGliderAcrossTheEdgeAndSavesTheBoard)
{
    Life life;
    ASSERT_EQ(life.WaitFor({}), "");

    // Drawn cell by cell near the lower right corner.
    const Cells glider = Glider(76, 56);
    ASSERT_EQ(life.ClickEach(glider), "");

    // N, one generation a press: after eight it has moved two cells right
    // and down, over both edges, and shows up again at the opposite ones.
    for (int n = 1; n <= 8; ++n)
        ASSERT_EQ(life.Key("n", Generations(glider, n)), "") << "generation " << n;
    const Cells eighth = Generations(glider, 8);
    ASSERT_EQ(eighth, Glider(78, 58)) << "the reference rules";
    ASSERT_TRUE(eighth.count({0, 0}) != 0);

    // S: the board as a PNG of one pixel a cell.
    std::string error;
    const CImage saved = life.Save(&error);
    ASSERT_EQ(saved.Width(), kWidth) << error;
    ASSERT_EQ(saved.Height(), kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            wrong += saved.GetPixel(x, y).Packed() != CellColour(eighth, x, y).Packed();
    EXPECT_EQ(wrong, 0) << "pixels of the saved board";

    ASSERT_EQ(life.WaitFor(eighth), "");
    const ProcessResult result = life.Window().Escape();
    ASSERT_TRUE(result.exited) << result.Describe();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "saved " + life.Board() + "\n");
}

// Drags and clicks of both buttons, by frames: replays/life-drag.txt. Its
// pictures, at the board's size, are the cells worked out here.
TEST(LifeExample, TheDragReplaysPicturesAreLinesOfCellsTheRightButtonErasesAndCClears)
{
    // One fast move with the button down: every cell of the line between,
    // not only its ends.
    Cells cells = {{5, 30}};
    EXPECT_EQ(Differences(cells, ReplayPicture("life-drag-4.png"), 1), "") << "pressed";
    for (const Pixel& p : ReferenceLine(5, 30, 60, 45))
        cells.insert(p);
    EXPECT_EQ(Differences(cells, ReplayPicture("life-drag-6.png"), 1), "") << "dragged";

    // The right button takes cells away, a click or a drag.
    cells.erase({20, 34});
    EXPECT_EQ(Differences(cells, ReplayPicture("life-drag-10.png"), 1), "");
    cells.erase({40, 40});
    EXPECT_EQ(Differences(cells, ReplayPicture("life-drag-13.png"), 1), "");
    for (int y = 40; y <= 50; ++y)
        cells.erase({40, y});
    EXPECT_EQ(Differences(cells, ReplayPicture("life-drag-15.png"), 1), "");

    const Cells glider = Glider(10, 8);
    cells.insert(glider.begin(), glider.end());
    const WindowImage drawn = ReplayPicture("life-drag-23.png");
    EXPECT_EQ(Differences(cells, drawn, 1), "");
    SaveDocShot(ScaledUp(drawn, kScale), "example-life.png");

    EXPECT_EQ(Differences({}, ReplayPicture("life-drag-27.png"), 1), "");
}

// The game runs at the speed the wheel sets, by frames: replays/life-speed.txt
// draws a glider, runs it for twenty frames (a third of a second) at the
// slowest speed and at the fastest, and steps it with N after each run. Its
// pictures, at the board's size, are the generations worked out here.
TEST(LifeExample, TheSpeedReplaysPicturesAreTheGenerationsTheWheelSets)
{
    const Cells glider = Glider(30, 20);
    EXPECT_EQ(Differences(glider, ReplayPicture("life-speed-8.png"), 1), "");
    // Slowest, one generation a second: the run makes none, so the N after
    // it shows the first.
    EXPECT_EQ(Differences(glider, ReplayPicture("life-speed-43.png"), 1), "");
    EXPECT_EQ(Differences(Generations(glider, 1), ReplayPicture("life-speed-48.png"), 1), "");

    // Fastest, sixty a second: the same run makes many.
    const WindowImage ran = ReplayPicture("life-speed-83.png");
    const Cells seen = CellsOf(ran, 1);
    int reached = -1;
    for (int n = 3; n <= 120 && reached < 0; ++n)
        if (seen == Generations(glider, n))
            reached = n;
    ASSERT_GE(reached, 3) << "not the glider three to 120 generations on";
    EXPECT_EQ(Differences(seen, ran, 1), "");
    // Paused: N makes exactly one more.
    EXPECT_EQ(Differences(Generations(glider, reached + 1), ReplayPicture("life-speed-88.png"), 1),
              "");
}

TEST(LifeExample, AFailedSaveSaysWhyAndTheGameGoesOn)
{
    Life life("missing/board.png", "dummy"); // a folder that does not exist
    ASSERT_EQ(life.WaitFor({}), "");
    ASSERT_EQ(life.Click(3, 4, 1, {{3, 4}}), "");
    life.Window().Xdotool({"key", "s"});
    // Still at work after it: the click after the S is drawn.
    ASSERT_EQ(life.Click(5, 4, 1, {{3, 4}, {5, 4}}), "");
    const ProcessResult result = life.Window().Escape();
    ASSERT_TRUE(result.exited) << result.Describe();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "cannot write '" + life.Board() + "': No such file or directory\n");
}

// The chime is sounds/saved.wav: 0.2 s of two notes at 0.4 of full scale.
TEST(LifeExample, SavingPlaysTheChimeFromItsFile)
{
    Life life;
    ASSERT_EQ(life.WaitFor({}), "");
    std::string error;
    const CImage saved = life.Save(&error);
    ASSERT_EQ(saved.Width(), kWidth) << error;
    // Time for the chime to play out before the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const ProcessResult result = life.Window().Escape();
    ASSERT_TRUE(result.exited) << result.Describe();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "saved " + life.Board() + "\n");

    const std::string raw = life.Recording();
    const std::size_t samples = raw.size() / 2;
    std::size_t first = samples, last = 0;
    int peak = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const int v = static_cast<std::int16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                                static_cast<unsigned char>(raw[2 * i + 1]) << 8);
        if (v != 0) {
            first = std::min(first, i);
            last = i;
            peak = std::max(peak, std::abs(v));
        }
    }
    ASSERT_LT(first, samples) << "no sound in " << samples / 2 << " frames";
    // 44.1 kHz stereo: the chime's frames, its fades' silent ends aside.
    const double seconds = static_cast<double>(last - first) / 2 / 44100;
    EXPECT_GT(seconds, 0.17);
    EXPECT_LT(seconds, 0.21);
    EXPECT_NEAR(peak, 0.4 * 32767, 0.05 * 32767);
}

} // namespace
