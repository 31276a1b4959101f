// The examples' .exe files from the Windows zip under Wine, played with real
// X input (XTEST through xdotool) on a private X server: Pong's score after
// scripted points and a clicked glider after N generations, each compared at
// every pixel of the window's client area with a picture drawn here.

#include "tests/examples/example_window.h"
#include "tests/examples/life_rules.h"
#include "tests/examples/plasma_picture.h"
#include "tests/harness/window_run.h"
#include "tests/windows/wine_window.h"

#include <glowfield/glowfield.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::EnvOr;
using testsupport::kWineExitTimeout;
using testsupport::kWineWindowTimeout;
using testsupport::Rgb;
using testsupport::WindowImage;

// glowfield-<name>.exe from the folder of the zip's glowfield.exe.
std::string ExamplePath(const std::string& name)
{
    const std::string folder =
        EnvOr("GLOWFIELD_TEST_WINDOWS_EXAMPLES", GLOWFIELD_WINDOWS_EXAMPLES_DIR);
    return folder + "/glowfield-" + name + ".exe";
}

// Whether the example is there to run: a zip without it fails at once, not
// after a minute of waiting for its window.
::testing::AssertionResult Shipped(const std::string& name)
{
    const std::string path = ExamplePath(name);
    if (std::ifstream(path).good())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "there is no " << path;
}

// An example under Wine, its client area of width x height compared with
// pictures scaled `scale` times.
class WineExample {
public:
    WineExample(const std::string& name, std::string title, int width, int height)
        : title_(std::move(title)), width_(width), height_(height), run_(Options(name))
    {
    }

    // Polls until `check` of the client area is ""; "" then, else what it
    // said last. `shot` is the accepted client area.
    std::string WaitFor(const std::function<std::string(const WindowImage&)>& check,
                        WindowImage* shot = nullptr)
    {
        WindowImage accepted;
        const std::string result = run_.WaitForPicture(
            title_,
            [&](const WindowImage& window) {
                const std::optional<testsupport::WineFrame> frame =
                    testsupport::FrameOf(window, width_, height_);
                if (!frame)
                    return "window of " + std::to_string(window.width) + " x " +
                           std::to_string(window.height);
                frame_ = *frame;
                WindowImage client = testsupport::ClientArea(window, width_, height_);
                std::string wrong = check(client);
                if (wrong.empty())
                    accepted = std::move(client);
                return wrong;
            },
            kWineWindowTimeout);
        if (result.empty() && !focused_) {
            run_.Xdotool({"windowfocus", "--sync", std::to_string(run_.Window())});
            focused_ = true;
        }
        if (shot != nullptr)
            *shot = accepted;
        return result;
    }

    // Polls until the client area shows `expected` at every pixel, `scale`
    // times its size.
    std::string WaitFor(const CImage& expected, int scale)
    {
        return WaitFor(
            [&](const WindowImage& client) { return Differences(expected, scale, client); });
    }

    void Xdotool(const std::vector<std::string>& args) { run_.Xdotool(args); }
    // The pointer to (x, y) of the client area.
    void MoveTo(int x, int y) { run_.MoveTo(frame_.left + x, frame_.top + y); }
    // A left click at (x, y) of the client area.
    void Click(int x, int y)
    {
        MoveTo(x, y);
        run_.Xdotool({"click", "1"});
    }
    testsupport::ProcessResult Escape()
    {
        run_.Xdotool({"key", "Escape"});
        return run_.Program().Wait(kWineExitTimeout);
    }

    // The pointer starts in the screen's far corner, off the window: Paint
    // draws its brush where the pointer is.
    static testsupport::WindowRun::Options Options(const std::string& name)
    {
        testsupport::WindowRun::Options run = testsupport::WineRun(
            EnvOr("GLOWFIELD_TEST_WINE", GLOWFIELD_WINE_PATH), ExamplePath(name));
        run.pointer = std::make_pair(1000, 740);
        return run;
    }

    // `client` is cut to the size asked for: only its pixels can differ.
    static std::string Differences(const CImage& expected, int scale, const WindowImage& client)
    {
        return testsupport::PictureDifferences(
            client, client.width / scale, client.height / scale, scale,
            [&](int x, int y) { return Rgb(expected.GetPixel(x, y)); });
    }

private:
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
    ASSERT_TRUE(Shipped("pong"));
    WineExample pong("pong", "Glowfield pong", 640, 480);
    ASSERT_EQ(pong.WaitFor(PongWaiting(kMiddle, kMiddle, 0, 0), 2), "");

    // Right and down, under the right paddle: a point for the left.
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(kMiddle, kMiddle, 1, 0), 2), "");
    // W and Up held until the screen shows both paddles at the top, however
    // fast the frames come.
    pong.Xdotool({"keydown", "w", "keydown", "Up"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(0, 0, 1, 0), 2), "");
    pong.Xdotool({"keyup", "w", "keyup", "Up"});
    // Left and up, into the left paddle and back past the right one.
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(0, 0, 2, 0), 2), "");
    // Right and up, under the right paddle.
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(0, 0, 3, 0), 2), "");
    // Left and down into the left paddle at the bottom; faster off each
    // paddle, the ball beats the left one on its way back.
    pong.Xdotool({"keydown", "s"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(kBottom, 0, 3, 0), 2), "");
    pong.Xdotool({"keyup", "s"});
    pong.Xdotool({"key", "space"});
    ASSERT_EQ(pong.WaitFor(PongWaiting(kBottom, 0, 3, 1), 2), "");

    testsupport::ExpectCleanExit(pong.Escape());
}

// --- Life ---------------------------------------------------------------------------
using testsupport::life::Cells;
using testsupport::life::Generation;
using testsupport::life::Glider;
constexpr int kBoardWidth = testsupport::life::kWidth;
constexpr int kBoardHeight = testsupport::life::kHeight;
constexpr int kCell = testsupport::life::kScale;

CImage Board(const Cells& cells)
{
    CImage image(kBoardWidth, kBoardHeight, testsupport::life::kDead);
    for (const auto& c : cells)
        image.SetPixel(c.first, c.second, testsupport::life::kLive);
    return image;
}

TEST(WineExamples, LifeStepsAClickedGliderAcrossBothEdges)
{
    ASSERT_TRUE(Shipped("life"));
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

// --- Plasma -------------------------------------------------------------------------
const CColor kWhite(255, 255, 255, 255);

// A readout's line from (x, y), white on black as plasma and sprites show
// it, up to the first cell that is no glyph, without trailing spaces.
std::string ReadLine(const WindowImage& client, int x, int y)
{
    std::string line = testsupport::ReadText(client, x, y, 40, kWhite, CColor(0, 0, 0, 255));
    line = line.substr(0, line.find(testsupport::kNoGlyph));
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// "" when the client area is, outside the readout's box, the frame whose
// number the readout shows (then *frame), and black or white inside it.
std::string PlasmaDifferences(const WindowImage& client, long long* frame)
{
    const std::string line = ReadLine(client, 4, 2);
    std::smatch m;
    if (!std::regex_match(line, m, std::regex("frame ([0-9]{1,10})")))
        return "no frame number in '" + line + "'";
    const long long n = std::stoll(m[1]);
    const auto t = static_cast<std::uint32_t>(n);
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < client.height; ++y)
        for (int x = 0; x < client.width; ++x) {
            const std::uint32_t got = client.At(x, y);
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

TEST(WineExamples, PlasmaFrozenByPIsTheFormulaForItsFrameAndTheArrowsStepIt)
{
    ASSERT_TRUE(Shipped("plasma"));
    WineExample plasma("plasma", "Glowfield plasma", 640, 480);
    // A frame that is what it says; `want` < 0 takes any.
    const auto frame = [&](long long want) {
        long long shown = -1;
        const std::string wrong = plasma.WaitFor([&](const WindowImage& client) {
            std::string d = PlasmaDifferences(client, &shown);
            if (d.empty() && want >= 0 && shown != want)
                d = "frame " + std::to_string(shown) + ", not " + std::to_string(want);
            return d;
        });
        EXPECT_EQ(wrong, "");
        return wrong.empty() ? shown : -1;
    };
    ASSERT_GE(frame(-1), 0);

    // Frozen: two looks a moment apart see the same frame.
    plasma.Xdotool({"key", "p"});
    long long frozen = frame(-1);
    for (int tries = 0; tries < 50; ++tries) {
        std::this_thread::sleep_for(200ms);
        const long long again = frame(-1);
        if (again == frozen)
            break;
        frozen = again;
    }
    ASSERT_GE(frozen, 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(frame(-1), frozen);

    plasma.Xdotool({"key", "Right"});
    ASSERT_EQ(frame(frozen + 1), frozen + 1);
    plasma.Xdotool({"key", "Right"});
    ASSERT_EQ(frame(frozen + 2), frozen + 2);
    plasma.Xdotool({"key", "Left"});
    ASSERT_EQ(frame(frozen + 1), frozen + 1);

    testsupport::ExpectCleanExit(plasma.Escape());
}

// --- Sprites ------------------------------------------------------------------------
TEST(WineExamples, SpritesCountFollowsUpAndDownAndHeldDownEmptiesTheField)
{
    ASSERT_TRUE(Shipped("sprites"));
    WineExample sprites("sprites", "Glowfield sprites", 640, 480);
    const CColor background(14, 18, 34, 255);
    // Pixels below the bar that are not the background.
    const auto marked = [&](const WindowImage& client) {
        int n = 0;
        for (int y = 12; y < client.height; ++y)
            for (int x = 0; x < client.width; ++x)
                n += client.At(x, y) != Rgb(background);
        return n;
    };
    const auto countReads = [&](int count, bool empty) {
        return [=](const WindowImage& client) -> std::string {
            const std::string shown = ReadLine(client, 4, 2);
            const std::string want = "sprites: " + std::to_string(count);
            if (shown != want)
                return "the bar reads '" + shown + "', not '" + want + "'";
            const int n = marked(client);
            return (n == 0) == empty ? "" : std::to_string(n) + " pixels of sprites";
        };
    };
    ASSERT_EQ(sprites.WaitFor(countReads(200, false)), "");
    for (int count : {201, 202, 203}) {
        sprites.Xdotool({"key", "Up"});
        ASSERT_EQ(sprites.WaitFor(countReads(count, false)), "");
    }
    sprites.Xdotool({"key", "Down"});
    ASSERT_EQ(sprites.WaitFor(countReads(202, false)), "");

    // Held: one fewer a frame, down to none and an empty field.
    sprites.Xdotool({"keydown", "Down", "sleep", "6", "keyup", "Down"});
    ASSERT_EQ(sprites.WaitFor(countReads(0, true)), "");

    testsupport::ExpectCleanExit(sprites.Escape());
}

// --- Paint --------------------------------------------------------------------------
constexpr int kCanvasHeight = 456;
const CColor kPaper(255, 255, 255, 255);
const CColor kInk(220, 40, 40, 255);  // key 2
const CColor kBlack(20, 20, 20, 255); // key 1
const CColor kCursor(128, 128, 128, 255);

double Distance(int x, int y, int ax, int ay, int bx, int by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

TEST(WineExamples, PaintsAFastStrokeWithoutGapsAndTypedText)
{
    ASSERT_TRUE(Shipped("paint"));
    WineExample paint("paint", "Glowfield paint", 640, 480);
    const auto pixelIs = [](int x, int y, CColor c) {
        return [=](const WindowImage& client) -> std::string {
            return client.At(x, y) == Rgb(c) ? ""
                                             : "pixel (" + std::to_string(x) + ", " +
                                                   std::to_string(y) + ") is not yet inked";
        };
    };
    // Every canvas pixel one that `allowed` accepts.
    const auto canvas = [](std::function<bool(int, int, std::uint32_t)> allowed) {
        return [=](const WindowImage& client) -> std::string {
            std::ostringstream out;
            int count = 0;
            for (int y = 0; y < kCanvasHeight; ++y)
                for (int x = 0; x < client.width; ++x)
                    if (!allowed(x, y, client.At(x, y)) && count++ < 4)
                        out << "(" << x << ", " << y << ") is 0x" << std::hex << client.At(x, y)
                            << std::dec << "; ";
            if (count > 0)
                out << count << " pixels are wrong";
            return out.str();
        };
    };
    ASSERT_EQ(paint.WaitFor(canvas([](int, int, std::uint32_t c) { return c == Rgb(kPaper); })),
              "");

    // Red, and the wheel up six steps on the bar: a brush of radius 10,
    // whose swatch on the bar turns red.
    paint.Xdotool({"key", "2"});
    ASSERT_EQ(paint.WaitFor(pixelIs(8, kCanvasHeight + 16, kInk)), "");
    paint.MoveTo(630, 475);
    for (int i = 0; i < 6; ++i)
        paint.Xdotool({"click", "4", "sleep", "0.1"});
    std::this_thread::sleep_for(300ms);

    // Across most of the canvas between two frames.
    paint.MoveTo(60, 60);
    paint.Xdotool({"mousedown", "1"});
    ASSERT_EQ(paint.WaitFor(pixelIs(60, 60, kInk)), "");
    paint.MoveTo(580, 400);
    ASSERT_EQ(paint.WaitFor(pixelIs(580, 400, kInk)), "");
    paint.Xdotool({"mouseup", "1"});
    paint.Xdotool({"key", "x"});
    const auto stroke = [](int x, int y, std::uint32_t c) {
        const double d = Distance(x, y, 60, 60, 580, 400);
        if (d <= 10 - 1.5)
            return c == Rgb(kInk);
        if (d <= 10 + 1.5)
            return c == Rgb(kInk) || c == Rgb(kPaper);
        return c == Rgb(kPaper);
    };
    ASSERT_EQ(paint.WaitFor(canvas(stroke)), "");

    // Black text under it: clicked, typed, ended with Escape.
    paint.Xdotool({"key", "1"});
    std::this_thread::sleep_for(200ms);
    paint.Click(60, 380);
    ASSERT_EQ(paint.WaitFor(pixelIs(60, 387, kCursor)), "");
    const char* text = "Glowfield under Wine 2 sl!";
    paint.Xdotool({"type", "--delay", "30", text});
    paint.Xdotool({"key", "Escape"});
    paint.MoveTo(630, 475);
    CImage label(640, kCanvasHeight, CColor(0, 0, 0, 0));
    DrawText(label, 60, 380, text, kBlack);
    ASSERT_EQ(paint.WaitFor(canvas([&](int x, int y, std::uint32_t c) {
        return label.GetPixel(x, y).a != 0 ? c == Rgb(kBlack) : stroke(x, y, c);
    })),
              "");

    testsupport::ExpectCleanExit(paint.Escape());
}

} // namespace
