// The pictures some replays compare their frames with, each held against
// what the example must show, worked out here apart from the game: Pong's
// screen between points, Life's generations on the wrapping board, Plasma's
// formula for the frame its readout names, and Sprites' count and field. A
// picture written again by GLOWFIELD_UPDATE_EXPECTED=1 from a game gone wrong
// fails here, not only in the replay that compares with it.

#include "tests/examples/example_window.h"
#include "tests/examples/life_rules.h"
#include "tests/examples/plasma_picture.h"
#include "tests/examples/replay_picture.h"
#include "tests/harness/x11.h"
#include "tests/kit/expected_picture.h"

#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>

namespace {

using testsupport::ReplayPicture;
using testsupport::Rgb;
using testsupport::WindowImage;

// "" when `picture` is `expected` at every pixel.
std::string Differences(const WindowImage& picture, const CImage& expected)
{
    return testsupport::PictureDifferences(
        picture, expected.Width(), expected.Height(), 1,
        [&](int x, int y) { return Rgb(expected.GetPixel(x, y)); });
}

void Fill(CImage& image, int x0, int y0, int x1, int y1, CColor c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.SetPixel(x, y, c);
}

// --- Pong ---------------------------------------------------------------------------
constexpr int kPongWidth = 320;
constexpr int kPongHeight = 240;
constexpr int kPaddleHeight = 32;
constexpr int kMiddle = (kPongHeight - kPaddleHeight) / 2;
constexpr int kBottom = kPongHeight - kPaddleHeight;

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

TEST(ReplayPictures, PongPointsAreTheServesInTurnWithThePaddlesWhereTheyWereHeld)
{
    struct Shown {
        const char* picture;
        int leftY, rightY, leftScore, rightScore;
    };
    // Right and down past the right paddle; W and Up held to the top; left
    // and up into the left paddle and back past the right one; right and up
    // past the right one; S held to the bottom; left and down into the left
    // paddle, faster off each paddle, and past it on the way back.
    const Shown shown[] = {
        {"pong-points-300.png", kMiddle, kMiddle, 1, 0},
        {"pong-points-360.png", 0, 0, 1, 0},
        {"pong-points-700.png", 0, 0, 2, 0},
        {"pong-points-1000.png", 0, 0, 3, 0},
        {"pong-points-1080.png", kBottom, 0, 3, 0},
        {"pong-points-1800.png", kBottom, 0, 3, 1},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(Differences(ReplayPicture(s.picture),
                              PongWaiting(s.leftY, s.rightY, s.leftScore, s.rightScore)),
                  "")
            << s.picture;
}

// Two gamepads: the right paddle 17 frames down on the stick (68 pixels),
// the left one 20 up on the d-pad (80), none on a stick within the dead
// zone, 10 down on the d-pad until the pad is unplugged (40) and 10 more on
// the d-pad held as it comes back (40); the point the right's.
TEST(ReplayPictures, PongPadsMoveThePaddlesByStickAndDpad)
{
    EXPECT_EQ(Differences(ReplayPicture("pong-pads-1.png"), PongWaiting(kMiddle, kMiddle, 0, 0)),
              "");
    EXPECT_EQ(Differences(ReplayPicture("pong-pads-225.png"),
                          PongWaiting(kMiddle - 80 + 40 + 40, kMiddle + 68, 0, 1)),
              "");
}

// --- Life ---------------------------------------------------------------------------
CImage Board(const testsupport::life::Cells& cells)
{
    using namespace testsupport::life;
    CImage image(kWidth, kHeight, kDead);
    for (const auto& c : cells)
        image.SetPixel(c.first, c.second, kLive);
    return image;
}

TEST(ReplayPictures, LifeEdgesAreAClickedGliderSteppedAcrossBothEdges)
{
    using namespace testsupport::life;
    Cells cells = Glider(76, 56);
    EXPECT_EQ(Differences(ReplayPicture("life-edges-8.png"), Board(cells)), "")
        << "the clicked glider";
    for (int n = 1; n <= 8; ++n) {
        cells = Generation(cells);
        const std::string name = "life-edges-" + std::to_string(8 + 5 * n) + ".png";
        EXPECT_EQ(Differences(ReplayPicture(name), Board(cells)), "") << "generation " << n;
    }
    EXPECT_EQ(cells, Glider(78, 58)) << "the reference rules";
}

// --- Plasma and Sprites: a readout in white on black --------------------------------
const CColor kWhite(255, 255, 255, 255);

// A readout's line from (x, y), up to the first cell that is no glyph,
// without trailing spaces.
std::string ReadLine(const WindowImage& picture, int x, int y)
{
    std::string line = testsupport::ReadText(picture, x, y, 40, kWhite, CColor(0, 0, 0, 255));
    line = line.substr(0, line.find(testsupport::kNoGlyph));
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// "" when `picture` is, outside the readout's box, the frame whose number the
// readout shows (then *frame), and black or white inside it.
std::string PlasmaDifferences(const WindowImage& picture, long long* frame)
{
    const std::string line = ReadLine(picture, 4, 2);
    std::smatch m;
    if (!std::regex_match(line, m, std::regex("frame ([0-9]{1,10})")))
        return "no frame number in '" + line + "'";
    const long long n = std::stoll(m[1]);
    const auto t = static_cast<std::uint32_t>(n);
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t got = picture.At(x, y);
            const std::uint32_t want =
                x < 120 && y < 20 ? (got == Rgb(kWhite) ? got : 0u)
                                  : testsupport::PlasmaAt(static_cast<std::uint32_t>(x),
                                                          static_cast<std::uint32_t>(y), t);
            if (got != want && count++ < 4)
                out << "(" << x << ", " << y << ") is 0x" << std::hex << got << " not 0x" << want
                    << std::dec << "; ";
        }
    if (count > 0)
        out << count << " pixels differ from frame " << n;
    *frame = n;
    return out.str();
}

TEST(ReplayPictures, PlasmaStepsAreTheFormulaForTheFrozenFrameAndTheFramesAfterIt)
{
    // The replay shows the frozen frame twice, some way apart, then one on
    // with Right, two on with Right again, and one on again with Left.
    long long frozen = -1, next = -1, second = -1;
    EXPECT_EQ(PlasmaDifferences(ReplayPicture("plasma-steps-frozen.png"), &frozen), "");
    EXPECT_EQ(PlasmaDifferences(ReplayPicture("plasma-steps-next.png"), &next), "");
    EXPECT_EQ(PlasmaDifferences(ReplayPicture("plasma-steps-second.png"), &second), "");
    EXPECT_GT(frozen, 0);
    EXPECT_EQ(next, frozen + 1);
    EXPECT_EQ(second, frozen + 2);
}

TEST(ReplayPictures, SpritesCountIsWhatUpAndDownMadeItAndNoneLeaveTheFieldEmpty)
{
    const CColor background(14, 18, 34, 255);
    struct Shown {
        const char* picture;
        int count;
    };
    // 200 at the start, three presses of Up, one of Down, Down held.
    const Shown shown[] = {{"sprites-count-2.png", 200},  {"sprites-count-13.png", 201},
                           {"sprites-count-18.png", 202}, {"sprites-count-23.png", 203},
                           {"sprites-count-28.png", 202}, {"sprites-count-302.png", 0}};
    for (const Shown& s : shown) {
        const WindowImage picture = ReplayPicture(s.picture);
        EXPECT_EQ(ReadLine(picture, 4, 2), "sprites: " + std::to_string(s.count)) << s.picture;
        // Pixels below the bar that are not the background.
        int marked = 0;
        for (int y = 12; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                marked += picture.At(x, y) != Rgb(background);
        EXPECT_EQ(marked == 0, s.count == 0) << s.picture << ": " << marked << " pixels of sprites";
    }
}

} // namespace
