// The examples' .exe files from the Windows zip under Wine, played with real
// X input (XTEST through xdotool) on a private X server: Pong's score after
// scripted points and a clicked glider after N generations, each compared at
// every pixel of the window's client area with a picture drawn here.

#include "tests/examples/example_window.h"
#include "tests/harness/window_run.h"
#include "tests/windows/wine_window.h"

#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;
using testsupport::Rgb;
using testsupport::WindowImage;

constexpr auto kWindowTimeout = 60s;
constexpr auto kExitTimeout = 30s;

std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// glowfield_<name>.exe from the folder of the zip's glowfield.exe.
std::string ExamplePath(const std::string& name)
{
    const std::string folder =
        EnvOr("GLOWFIELD_TEST_WINDOWS_EXAMPLES", GLOWFIELD_WINDOWS_EXAMPLES_DIR);
    return folder + "/glowfield_" + name + ".exe";
}

// An example under Wine, its client area of width x height compared with
// pictures scaled `scale` times.
class WineExample {
public:
    WineExample(const std::string& name, std::string title, int width, int height)
        : title_(std::move(title)), width_(width), height_(height),
          run_(testsupport::WineRun(EnvOr("GLOWFIELD_TEST_WINE", GLOWFIELD_WINE_PATH),
                                    ExamplePath(name)))
    {
    }

    // Polls until the client area shows `expected` at every pixel, `scale`
    // times its size; "" then, else what differed last.
    std::string WaitFor(const CImage& expected, int scale)
    {
        const std::string result = run_.WaitForPicture(
            title_,
            [&](const WindowImage& window) {
                const std::optional<testsupport::WineFrame> frame =
                    testsupport::FrameOf(window, width_, height_);
                if (!frame)
                    return "window of " + std::to_string(window.width) + " x " +
                           std::to_string(window.height);
                frame_ = *frame;
                return Differences(expected, scale,
                                   testsupport::ClientArea(window, width_, height_));
            },
            kWindowTimeout);
        if (result.empty() && !focused_) {
            run_.Xdotool({"windowfocus", "--sync", std::to_string(run_.Window())});
            focused_ = true;
        }
        return result;
    }

    void Xdotool(const std::vector<std::string>& args) { run_.Xdotool(args); }
    // A left click at (x, y) of the client area.
    void Click(int x, int y)
    {
        run_.MoveTo(frame_.left + x, frame_.top + y);
        run_.Xdotool({"click", "1"});
    }
    testsupport::ProcessResult Escape()
    {
        run_.Xdotool({"key", "Escape"});
        return run_.Program().Wait(kExitTimeout);
    }

private:
    static std::string Differences(const CImage& expected, int scale, const WindowImage& client)
    {
        std::ostringstream out;
        int count = 0;
        for (int y = 0; y < client.height; ++y)
            for (int x = 0; x < client.width; ++x) {
                const std::uint32_t want = Rgb(expected.GetPixel(x / scale, y / scale));
                if (client.At(x, y) != want && count++ < 4)
                    out << "(" << x << ", " << y << ") is 0x" << std::hex << client.At(x, y)
                        << " not 0x" << want << std::dec << "; ";
            }
        if (count > 0)
            out << count << " pixels differ";
        return out.str();
    }

    std::string title_;
    int width_, height_;
    testsupport::WindowRun run_;
    testsupport::WineFrame frame_;
    bool focused_ = false;
};

// --- Pong ---------------------------------------------------------------------------
constexpr int kPongWidth = 320;
constexpr int kPongHeight = 240;
constexpr int kPaddleHeight = 32;
constexpr int kMiddle = (kPongHeight - kPaddleHeight) / 2;
constexpr int kBottom = kPongHeight - kPaddleHeight;

void Fill(CImage& image, int x0, int y0, int x1, int y1, CColor c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.SetPixel(x, y, c);
}

// The screen between points: the paddles' tops and the score.
CImage PongWaiting(int leftY, int rightY, int leftScore, int rightScore)
{
    CImage image(kPongWidth, kPongHeight, CColor(10, 14, 30, 255));
    for (int y = 0; y < kPongHeight; y += 8)
        Fill(image, 159, y, 161, y + 4, CColor(60, 70, 100, 255));
    const CColor paddle(240, 240, 240, 255);
    Fill(image, 12, leftY, 16, leftY + kPaddleHeight, paddle);
    Fill(image, 304, rightY, 308, rightY + kPaddleHeight, paddle);
    Fill(image, 158, 118, 162, 122, CColor(255, 210, 60, 255));
    const CColor score(200, 210, 255, 255);
    const std::string left = std::to_string(leftScore);
    DrawText(image, 144 - TextWidth(left.c_str()), 8, left.c_str(), score);
    DrawText(image, 176, 8, std::to_string(rightScore).c_str(), score);
    DrawText(image, (kPongWidth - TextWidth("Space: serve")) / 2, 224, "Space: serve",
             CColor(120, 130, 160, 255));
    return image;
}

TEST(WineExamples, PongScoresTheScriptedPointsAndEscapeEndsIt)
{
    WineExample pong("pong", "Glowfield pong", 640, 480);
    ASSERT_EQ(pong.WaitFor(PongWaiting(kMiddle, kMiddle, 0, 0), 2), "");

    // Right and down, under the right paddle: a point for the left.
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(kMiddle, kMiddle, 1, 0), 2), "");
    pong.Xdotool({"keydown", "w", "keydown", "Up", "sleep", "1.5", "keyup", "w", "keyup", "Up"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(0, 0, 1, 0), 2), "");
    // Left and up, into the left paddle and back past the right one.
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(0, 0, 2, 0), 2), "");
    // Right and up, under the right paddle.
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(0, 0, 3, 0), 2), "");
    // Left and down into the left paddle at the bottom; faster off each
    // paddle, the ball beats the left one on its way back.
    pong.Xdotool({"keydown", "s", "sleep", "1.5", "keyup", "s"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(kBottom, 0, 3, 0), 2), "");
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(kBottom, 0, 3, 1), 2), "");

    testsupport::ExpectCleanExit(pong.Escape());
}

// --- Life ---------------------------------------------------------------------------
constexpr int kBoardWidth = 80;
constexpr int kBoardHeight = 60;
constexpr int kCell = 8;
using Cells = std::set<std::pair<int, int>>;

// The rules once more, on the wrapping board, apart from the game's.
Cells Generation(const Cells& cells)
{
    Cells next;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    n += (dx != 0 || dy != 0) &&
                         cells.count({(x + dx + kBoardWidth) % kBoardWidth,
                                      (y + dy + kBoardHeight) % kBoardHeight}) != 0;
            if (n == 3 || (n == 2 && cells.count({x, y}) != 0))
                next.insert({x, y});
        }
    return next;
}

Cells Glider(int x, int y)
{
    Cells cells;
    for (const auto& c : Cells{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        cells.insert({(x + c.first) % kBoardWidth, (y + c.second) % kBoardHeight});
    return cells;
}

CImage Board(const Cells& cells)
{
    CImage image(kBoardWidth, kBoardHeight, CColor(16, 20, 28, 255));
    for (const auto& c : cells)
        image.SetPixel(c.first, c.second, CColor(120, 230, 140, 255));
    return image;
}

TEST(WineExamples, LifeStepsAClickedGliderAcrossBothEdges)
{
    WineExample life("life", "Glowfield life", kBoardWidth * kCell, kBoardHeight * kCell);
    ASSERT_EQ(life.WaitFor(Board({}), kCell), "");

    Cells cells;
    for (const auto& cell : Glider(76, 56)) {
        life.Click(cell.first * kCell + kCell / 2, cell.second * kCell + kCell / 2);
        cells.insert(cell);
        ASSERT_EQ(life.WaitFor(Board(cells), kCell), "");
    }
    for (int n = 1; n <= 8; ++n) {
        life.Xdotool({"key", "n"});
        cells = Generation(cells);
        ASSERT_EQ(life.WaitFor(Board(cells), kCell), "") << "generation " << n;
    }
    EXPECT_EQ(cells, Glider(78, 58)) << "the reference rules";

    testsupport::ExpectCleanExit(life.Escape());
}

} // namespace
