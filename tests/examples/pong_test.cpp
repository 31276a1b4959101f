// Pong on a private X server, played with real keys: the paddles driven to
// the edges, the first two points and their tones through SDL2's disk
// driver, the end on Escape and on a close request, the whole screen, score
// included, compared. The rallies to 3 1, which only a ball that bounces off
// the paddles and speeds up plays out as they do, are played by frames in
// replays/pong-points.txt, whose pictures replays/pictures_test.cpp checks.

#include "tests/examples/example_window.h"
#include "tests/harness/files.h"
#include <glowfield/glowfield.h>

#include "audio/tone.h"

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
    explicit Pong(Env env = {})
        : window_("Glowfield pong", {GLOWFIELD_EXAMPLE_PONG_PATH}, std::move(env))
    {
    }

    // A rally and the paddles' way to the edge take the frames they take,
    // however slowly the frames come: the wait ends on a screen that stands
    // still, not after a fixed time.
    std::string WaitFor(const Waiting& w)
    {
        const CImage expected = Expected(w);
        return window_.WaitWhileMoving(
            [&](const WindowImage& capture) { return Differences(expected, capture); });
    }
    // From nil all, between points, to 2 0. The first serve goes right and
    // down, below the right paddle: a point for the left. W and Up are held
    // until the screen shows both paddles at the top edge. The second serve
    // goes left and up, into the left paddle (unreturned it would be a point
    // for the right, 1 1). The paddle sends it back, steeper for striking
    // below its middle, and it reaches the right edge well below the right
    // paddle: 2 0. "" when each step showed as it should.
    std::string FirstTwoPoints()
    {
        window_.Xdotool({"key", "space"});
        std::string wrong = WaitFor({kMiddle, kMiddle, 1, 0});
        if (!wrong.empty())
            return "after the first serve: " + wrong;
        window_.Xdotool({"keydown", "w", "keydown", "Up"});
        wrong = WaitFor({0, 0, 1, 0});
        window_.Xdotool({"keyup", "w", "keyup", "Up"});
        if (!wrong.empty())
            return "with the paddles going up: " + wrong;
        window_.Xdotool({"key", "space"});
        wrong = WaitFor({0, 0, 2, 0});
        return wrong.empty() ? wrong : "after the second serve: " + wrong;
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

TEST(PongExample, SAndDownTakeThePaddlesToTheBottomAndEscapeEndsWithStatusZero)
{
    Pong pong;
    ASSERT_EQ(pong.WaitFor({kMiddle, kMiddle, 0, 0}), "");
    pong.Window().Xdotool({"keydown", "s", "keydown", "Down"});
    ASSERT_EQ(pong.WaitFor({kHeight - kPaddleHeight, kHeight - kPaddleHeight, 0, 0}), "");
    pong.Window().Xdotool({"keyup", "s", "keyup", "Down"});
    ExpectCleanExit(pong.Window().Escape());
}

// The game's tones.
const CTone kPaddleTone{CTone::kSquare, 660.0f, 0.05f, 0.3f, 0.002f, 0.02f};
const CTone kPointTone{CTone::kSquare, 220.0f, 0.25f, 0.3f, 0.005f, 0.1f};

// Where the tone's samples stand whole in the recording of 16-bit stereo
// frames, or -1.
long Find(const std::string& recording, const CTone& tone)
{
    const std::vector<std::int16_t> want = SynthesizeTone(tone, CAudio::kSampleRate);
    const std::size_t n = recording.size() / 2;
    auto at = [&](std::size_t i) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(recording[2 * i]) |
                                         static_cast<unsigned char>(recording[2 * i + 1]) << 8);
    };
    // The tone starts from silence: look from its first loud sample.
    std::size_t lead = 0;
    while (lead < want.size() && want[lead] == 0)
        ++lead;
    for (std::size_t start = 0; start + want.size() <= n; start += 2) {
        if (at(start + lead) != want[lead])
            continue;
        std::size_t i = 0;
        while (i < want.size() && at(start + i) == want[i])
            ++i;
        if (i == want.size())
            return static_cast<long>(start / 2);
    }
    return -1;
}

TEST(PongExample, BeepsAtAPaddleAndAtAPoint)
{
    TempDir dir;
    const std::string raw = dir.File("pong.raw");
    Pong pong({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
    ASSERT_EQ(pong.WaitFor({kMiddle, kMiddle, 0, 0}), "");
    // The first serve goes past the right paddle: the point's tone. With the
    // paddles at the top the second goes into the left paddle: the paddle's
    // tone, then past the right one, a point again.
    ASSERT_EQ(pong.FirstTwoPoints(), "");
    SaveDocShot(pong.Window().Shown(), "example-pong.png");
    ExpectCleanExit(pong.Window().Escape());

    const std::string recording = ReadFile(raw);
    ASSERT_GT(recording.size(), 4u * CAudio::kSampleRate) << "under a second recorded";
    const long point = Find(recording, kPointTone);
    const long paddle = Find(recording, kPaddleTone);
    EXPECT_GE(point, 0) << "no point tone";
    EXPECT_GE(paddle, 0) << "no paddle tone";
    EXPECT_LT(point, paddle) << "the first point comes before the paddle";
}

} // namespace
