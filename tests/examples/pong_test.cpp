// Pong on a private X server, played with real keys: serves nobody returns,
// the paddles driven to the edges, rallies that only a ball that bounces off
// the paddles and speeds up plays out as they do; the whole screen, score
// included, compared after every point.

#include "tests/examples/example_window.h"
#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;

// The game's layout and colours.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kScale = 2;
constexpr int kPaddleHeight = 32;
constexpr int kMiddle = (kHeight - kPaddleHeight) / 2;
const CColor kBackground(10, 14, 30, 255);
const CColor kNet(60, 70, 100, 255);
const CColor kPaddle(240, 240, 240, 255);
const CColor kBall(255, 210, 60, 255);
const CColor kScore(200, 210, 255, 255);
const CColor kHint(120, 130, 160, 255);

void Fill(CImage& image, int x0, int y0, int x1, int y1, CColor c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.SetPixel(x, y, c);
}

// The screen between points, waiting for a serve: the ball in the middle.
struct Waiting {
    int leftY, rightY;         // paddle tops
    int leftScore, rightScore; // points
};

CImage Expected(const Waiting& w)
{
    CImage image(kWidth, kHeight, kBackground);
    for (int y = 0; y < kHeight; y += 8)
        Fill(image, 159, y, 161, y + 4, kNet);
    Fill(image, 12, w.leftY, 16, w.leftY + kPaddleHeight, kPaddle);
    Fill(image, 304, w.rightY, 308, w.rightY + kPaddleHeight, kPaddle);
    Fill(image, 158, 118, 162, 122, kBall);
    const std::string left = std::to_string(w.leftScore);
    DrawText(image, 144 - TextWidth(left.c_str()), 8, left.c_str(), kScore);
    DrawText(image, 176, 8, std::to_string(w.rightScore).c_str(), kScore);
    DrawText(image, (kWidth - TextWidth("Space: serve")) / 2, 224, "Space: serve", kHint);
    return image;
}

std::string Differences(const CImage& expected, const WindowImage& capture)
{
    const std::string wrong =
        PictureDifferences(capture, kWidth, kHeight, kScale,
                           [&](int x, int y) { return Rgb(expected.GetPixel(x, y)); });
    if (wrong.empty())
        return wrong;
    return wrong + "; score reads '" + ReadText(capture, 276, 16, 2, kScore, kBackground, kScale) +
           "'";
}

class Pong {
public:
    Pong() : window_("Glowfield pong", {GLOWFIELD_EXAMPLE_PONG_PATH}) {}

    // A rally and the paddles' way to the edge take the frames they take,
    // however slowly the frames come: the wait ends on a screen that stands
    // still, not after a fixed time.
    std::string WaitFor(const Waiting& w)
    {
        const CImage expected = Expected(w);
        return window_.WaitWhileMoving(
            [&](const WindowImage& capture) { return Differences(expected, capture); });
    }
    ExampleWindow& Window() { return window_; }

private:
    ExampleWindow window_;
};

TEST(PongExample, StartsAtNilAllAndClosesWithStatusZero)
{
    Pong pong;
    ASSERT_EQ(pong.WaitFor({kMiddle, kMiddle, 0, 0}), "");
    ExpectCleanExit(pong.Window().Close());
}

TEST(PongExample, ScoresServesAndRalliesWithABallThatSpeedsUpAtEachPaddle)
{
    Pong pong;
    ASSERT_EQ(pong.WaitFor({kMiddle, kMiddle, 0, 0}), "");

    // The first serve goes right and down, below the right paddle: a point
    // for the left.
    pong.Window().Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor({kMiddle, kMiddle, 1, 0}), "");

    // W and Up held until the screen shows both paddles at the top edge.
    pong.Window().Xdotool({"keydown", "w", "keydown", "Up"});
    ASSERT_EQ(pong.WaitFor({0, 0, 1, 0}), "");
    pong.Window().Xdotool({"keyup", "w", "keyup", "Up"});

    // The second serve goes left and up, into the left paddle (unreturned it
    // would be a point for the right, 1 1). The paddle sends it back,
    // steeper for striking below its middle, and it reaches the right edge
    // well below the right paddle: 2 0.
    pong.Window().Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor({0, 0, 2, 0}), "");
    const WindowImage& shot = pong.Window().Shown();
    EXPECT_EQ(ReadText(shot, 276, 16, 1, kScore, kBackground, kScale), "2");
    SaveDocShot(shot, "example-pong.png");

    // The third goes right and up, under the right paddle: 3 0.
    pong.Window().Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor({0, 0, 3, 0}), "");

    // The fourth goes left and down, into the left paddle, now at the
    // bottom. The ball comes back faster, in time to meet the right paddle
    // at the top, which sends it back faster still, past the left one: 3 1.
    // At the speed it was served it would pass above the right paddle, 4 0.
    pong.Window().KeyDown("s");
    ASSERT_EQ(pong.WaitFor({kHeight - kPaddleHeight, 0, 3, 0}), "");
    pong.Window().KeyUp("s");
    pong.Window().Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor({kHeight - kPaddleHeight, 0, 3, 1}), "");

    ExpectCleanExit(pong.Window().Escape());
}

TEST(PongExample, SAndDownTakeThePaddlesToTheBottomAndEscapeEndsWithStatusZero)
{
    Pong pong;
    ASSERT_EQ(pong.WaitFor({kMiddle, kMiddle, 0, 0}), "");
    pong.Window().Xdotool({"keydown", "s", "keydown", "Down"});
    ASSERT_EQ(pong.WaitFor({kHeight - kPaddleHeight, kHeight - kPaddleHeight, 0, 0}), "");
    pong.Window().Xdotool({"keyup", "s", "keyup", "Down"});
    ExpectCleanExit(pong.Window().Escape());
}

} // namespace
