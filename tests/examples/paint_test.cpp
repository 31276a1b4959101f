// The paint example on a private X server, driven with real keys, text,
// wheel and buttons (XTest through xdotool): a fast drag's stroke without
// gaps, typed text, the PNG it saves read back and loaded again, a failed
// load's message, and the end with status 0 on Escape and on a close
// request. Each tool's marks on the canvas and Backspaces within one frame
// are played by frames in replays/; their pictures are checked here.

#include "tests/examples/example_window.h"
#include "tests/examples/replay_picture.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/color.h>
#include <glowfield/font.h>
#include <glowfield/image.h>
#include <glowfield/text.h>
#include <glowfield/triangle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

const std::string kTitle = "Glowfield paint";

// The example's layout and colours.
constexpr int kWidth = 640;
constexpr int kCanvasHeight = 456;
constexpr int kStatusX = 22;
constexpr int kStatusY = kCanvasHeight + 3 + 8 + 2;
const CColor kPaper(255, 255, 255, 255);
const CColor kBar(40, 42, 54, 255);
const CColor kHelpText(150, 155, 175, 255);
const CColor kStatusText(235, 235, 240, 255);
const CColor kCursor(128, 128, 128, 255);
// The colours of some of the digit keys.
const CColor kBlack(20, 20, 20, 255);    // 1
const CColor kRed(220, 40, 40, 255);     // 2
const CColor kOrange(245, 140, 20, 255); // 3
const CColor kGreen(50, 170, 70, 255);   // 5
const CColor kTeal(30, 170, 180, 255);   // 6
const CColor kBlue(40, 90, 220, 255);    // 7

// Where the pointer turns the wheel: on the bar, where it draws nothing.
constexpr int kRestX = 630;
constexpr int kRestY = 475;

struct Point {
    int x, y;
};

// The first line of the status, as the program prints it.
std::string Status(const char* tool, int size)
{
    char text[64];
    std::snprintf(text, sizeof text, "%-9s  size %-2d  ", tool, size);
    return text;
}

// The status line starts with `text` (as much of it as fits in the window).
Check StatusReads(const std::string& text)
{
    return [text](const WindowImage& image) -> std::string {
        const int fit = (kWidth - kStatusX) / kTextAdvance;
        const std::string want = text.substr(0, static_cast<std::size_t>(fit));
        const std::string shown =
            ReadText(image, kStatusX, kStatusY, static_cast<int>(want.size()), kStatusText, kBar);
        return shown == want ? "" : "status reads '" + shown + "', not '" + want + "'";
    };
}

Check PixelIs(int x, int y, CColor colour)
{
    return [=](const WindowImage& image) -> std::string {
        if (image.width <= x || image.height <= y)
            return "window too small";
        if (image.At(x, y) == Rgb(colour))
            return "";
        std::ostringstream out;
        out << "pixel (" << x << ", " << y << ") is 0x" << std::hex << image.At(x, y);
        return out.str();
    };
}

// What a canvas pixel may be: one of `count` colours.
struct Want {
    CColor colours[4];
    int count;

    bool Allows(std::uint32_t rgb) const
    {
        for (int i = 0; i < count; ++i)
            if (Rgb(colours[i]) == rgb)
                return true;
        return false;
    }
};
using Picture = std::function<Want(int x, int y)>;

Want Exactly(CColor colour)
{
    return Want{{colour}, 1};
}

// "" when every pixel of the canvas is one that `picture` allows.
std::string CanvasDifferences(const WindowImage& image, const Picture& picture)
{
    if (image.width != kWidth || image.height < kCanvasHeight)
        return "window is " + std::to_string(image.width) + " x " + std::to_string(image.height);
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Want want = picture(x, y);
            const std::uint32_t got = image.At(x, y);
            if (want.Allows(got))
                continue;
            if (count++ < 6) {
                out << "(" << x << ", " << y << ") is 0x" << std::hex << got << " not 0x";
                for (int i = 0; i < want.count; ++i)
                    out << (i > 0 ? " or 0x" : "") << Rgb(want.colours[i]);
                out << std::dec << "; ";
            }
        }
    if (count > 0)
        out << count << " pixels differ";
    return out.str();
}

Picture Paper()
{
    return [](int, int) { return Exactly(kPaper); };
}

// Distance from the centre of pixel (x, y) to the segment a-b.
double Distance(int x, int y, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// A stroke of radius r along the path, over `under`: a brush of discs of
// radius r along every segment, wherever the mouse was in between. Every
// pixel within r - 1.5 of the path is inked (a gap anywhere along it shows
// there); none farther than r + 1.5 is, and between the two the rounding of
// the discs decides whether it is inked or keeps what was under it.
Picture Stroke(const std::vector<Point>& path, int r, CColor ink, Picture under)
{
    return [=](int x, int y) {
        double d = 1e9;
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            d = std::min(d, Distance(x, y, path[i], path[i + 1]));
        if (d <= r - 1.5)
            return Exactly(ink);
        Want want = under(x, y);
        if (d <= r + 1.5 && want.count < 4)
            want.colours[want.count++] = ink;
        return want;
    };
}

// A filled rectangle, both corners included, over `under`.
Picture Rectangle(Point a, Point b, CColor colour, Picture under)
{
    return [=](int x, int y) {
        if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) &&
            y <= std::max(a.y, b.y))
            return Exactly(colour);
        return under(x, y);
    };
}

// What `draw` stores into a clear canvas-sized image, over `under`: the
// framework's own triangle and text, as the example is meant to call them.
Picture Drawn(const std::function<void(CImage&)>& draw, Picture under)
{
    CImage marks(kWidth, kCanvasHeight, CColor(0, 0, 0, 0));
    draw(marks);
    return [=](int x, int y) {
        const CColor c = marks.GetPixel(x, y);
        return c.a != 0 ? Exactly(c) : under(x, y);
    };
}

// The canvas is exactly this image.
Check CanvasIs(const CImage& canvas)
{
    return [canvas](const WindowImage& image) {
        return CanvasDifferences(image,
                                 [&](int x, int y) { return Exactly(canvas.GetPixel(x, y)); });
    };
}

// The canvas holds nothing but `line`, typed at `caret`, and the caret
// after it.
Check Typed(Point caret, const std::string& line)
{
    return [caret, line](const WindowImage& image) {
        return CanvasDifferences(
            image,
            Drawn([&](CImage& marks) { DrawText(marks, caret.x, caret.y, line.c_str(), kBlack); },
                  Rectangle({caret.x + TextWidth(line.c_str()), caret.y},
                            {caret.x + TextWidth(line.c_str()), caret.y + kTextLineHeight - 1},
                            kCursor, Paper())));
    };
}

// The paint example on its own X server.
class PaintRun : public ExampleWindow {
public:
    explicit PaintRun(std::vector<std::string> args, Env env = {})
        : ExampleWindow(kTitle, Argv(std::move(args)), std::move(env))
    {
    }

    using ExampleWindow::MoveTo;
    void MoveTo(Point p) { MoveTo(p.x, p.y); }

    // The wheel turns for the window under the pointer: over the bar, where
    // it draws nothing.
    void WheelUp(int steps)
    {
        MoveTo(kRestX, kRestY);
        Xdotool({"click", "--repeat", std::to_string(steps), "--delay", "20", "4"});
    }

private:
    static std::vector<std::string> Argv(std::vector<std::string> args)
    {
        args.insert(args.begin(), GLOWFIELD_EXAMPLE_PAINT_PATH);
        return args;
    }
};

// The left button pressed at the first point of `path`, each later point
// reached in one jump of the pointer (as fast as a mouse can go: one motion
// between two frames), each seen drawn in `ink` before the next, and
// released: "" when each was.
std::string Drag(PaintRun& run, const std::vector<Point>& path, CColor ink)
{
    run.MoveTo(path[0]);
    run.Press(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            run.MoveTo(path[i]);
        const std::string wrong = run.WaitFor(PixelIs(path[i].x, path[i].y, ink));
        if (!wrong.empty())
            return "point " + std::to_string(i) + ": " + wrong;
    }
    run.Release(1);
    return "";
}

// A brush stroke along `path`. Then the text tool, which draws no outline at
// the pointer, so the canvas can be looked at with the pointer left where
// the stroke ends. (Moving it away at once would move the end: CInput keeps
// where a button went down, not where it went up, so motion in the frame of
// the release counts as the brush's.)
std::string BrushStroke(PaintRun& run, const std::vector<Point>& path, CColor ink)
{
    const std::string wrong = Drag(run, path, ink);
    run.Key("x");
    return wrong;
}

// The text tool at the brush's first size, and a click that puts the caret,
// a grey bar the height of a line, at `caret`: "" once it shows.
std::string PlaceCaret(PaintRun& run, Point caret)
{
    run.Key("x");
    const std::string wrong = run.WaitFor(StatusReads(Status("text", 4)));
    if (!wrong.empty())
        return wrong;
    run.MoveTo(caret);
    run.Click(1);
    return run.WaitFor(PixelIs(caret.x, caret.y + 7, kCursor));
}

TEST(PaintExample, AFastBrushStrokeHasNoGapsAndItsSavedPngLoadsBack)
{
    TempDir dir;
    const std::string file = dir.File("picture.png");
    PaintRun run({file});
    ASSERT_EQ(run.WaitFor([&](const WindowImage& image) {
        const std::string wrong = CanvasDifferences(image, Paper());
        return wrong.empty() ? StatusReads(Status("brush", 4) + "file: " + file)(image) : wrong;
    }),
              "");

    // Red, and the wheel turned up six steps: radius 10.
    run.Key("2");
    run.WheelUp(6);
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 10))), "");
    ASSERT_EQ(run.WaitFor(PixelIs(8, kStatusY + 3, kRed)), "");

    // Across most of the canvas between two frames.
    const std::vector<Point> path = {{60, 60}, {580, 400}};
    ASSERT_EQ(BrushStroke(run, path, kRed), "");
    ASSERT_EQ(run.WaitFor([&](const WindowImage& image) {
        return CanvasDifferences(image, Stroke(path, 10, kRed, Paper()));
    }),
              "");
    const WindowImage painted = run.Shown();

    // S: the canvas as a PNG, exactly as shown.
    run.Key("s");
    ASSERT_EQ(run.WaitFor(StatusReads(Status("text", 10) + "saved " + file)), "");
    CImage saved;
    std::string error;
    ASSERT_TRUE(saved.LoadPng(file.c_str(), &error)) << error;
    ASSERT_EQ(saved.Width(), kWidth);
    ASSERT_EQ(saved.Height(), kCanvasHeight);
    int opaque = 0;
    for (const CColor& c : testsupport::AllPixels(saved))
        opaque += c.a == 255;
    EXPECT_EQ(opaque, kWidth * kCanvasHeight);
    EXPECT_EQ(CanvasIs(saved)(painted), "");

    // C clears; L brings the picture back from the file.
    run.Key("c");
    ASSERT_EQ(
        run.WaitFor([](const WindowImage& image) { return CanvasDifferences(image, Paper()); }),
        "");
    run.Key("l");
    ASSERT_EQ(run.WaitFor(StatusReads(Status("text", 10) + "loaded " + file)), "");
    ASSERT_EQ(run.WaitFor(CanvasIs(saved)), "");

    run.Key("Escape");
    ExpectCleanExit(run.Wait());
}

// replays/paint-tools.txt plays each tool in turn with picture.png as the
// file (only shown, in the picture taken for the documentation); its
// pictures show each mark as it is made, and the canvas as these tools
// draw it.
TEST(PaintExample, TheToolsReplaysPicturesAreTheLineRectangleTriangleBrushAndLabel)
{
    const auto at = [](int frame) {
        return ReplayPicture("paint-tools-" + std::to_string(frame) + ".png");
    };
    EXPECT_EQ(StatusReads(Status("brush", 4) + "file: picture.png")(at(2)), "");

    // A blue line of the brush's radius, dragged from the lower left.
    EXPECT_EQ(StatusReads(Status("line", 4))(at(9)), "");
    const Point lineFrom = {40, 420}, lineTo = {300, 120};
    EXPECT_EQ(PixelIs(lineFrom.x, lineFrom.y, kBlue)(at(13)), "") << "pressed";
    EXPECT_EQ(PixelIs(lineTo.x, lineTo.y, kBlue)(at(16)), "") << "dragged";
    Picture picture = Stroke({lineFrom, lineTo}, 4, kBlue, Paper());

    // A green rectangle, dragged out corner to corner.
    EXPECT_EQ(StatusReads(Status("rectangle", 4))(at(25)), "");
    const Point boxFrom = {470, 150}, boxTo = {360, 40};
    EXPECT_EQ(PixelIs(boxFrom.x, boxFrom.y, kGreen)(at(29)), "") << "pressed";
    EXPECT_EQ(PixelIs(boxTo.x, boxTo.y, kGreen)(at(32)), "") << "dragged";
    picture = Rectangle(boxFrom, boxTo, kGreen, picture);

    // An orange triangle, clicked corner by corner: a thin line to the
    // pointer after the first, the triangle after the second.
    EXPECT_EQ(StatusReads(Status("triangle", 4))(at(41)), "");
    const Point corners[] = {{500, 260}, {620, 440}, {420, 430}};
    EXPECT_EQ(PixelIs(corners[0].x, corners[0].y, kOrange)(at(45)), "");
    EXPECT_EQ(PixelIs(corners[1].x, corners[1].y, kOrange)(at(48)), "");
    EXPECT_EQ(PixelIs(513, 377, kOrange)(at(52)), "");
    picture = Drawn(
        [&](CImage& marks) {
            FillTriangle(marks, corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                         corners[2].x, corners[2].y, kOrange);
        },
        picture);

    // The right button drops a triangle begun.
    EXPECT_EQ(PixelIs(60, 100, kOrange)(at(58)), "");
    EXPECT_EQ(PixelIs(60, 100, kPaper)(at(61)), "");

    // A teal brush stroke of radius 7, round a few corners, each point of
    // the path inked as the pointer reaches it; then the text tool, which
    // draws no outline at the pointer, and the canvas as drawn so far.
    EXPECT_EQ(StatusReads(Status("brush", 7))(at(71)), "");
    const std::vector<Point> path = {{120, 160}, {200, 330}, {330, 250}, {390, 380}, {300, 440}};
    const int frames[] = {75, 78, 81, 84, 87};
    for (std::size_t i = 0; i < path.size(); ++i)
        EXPECT_EQ(PixelIs(path[i].x, path[i].y, kTeal)(at(frames[i])), "") << "point " << i;
    picture = Stroke(path, 7, kTeal, picture);
    const WindowImage stroked = at(95);
    EXPECT_EQ(PixelIs(8, kStatusY + 3, kBlack)(stroked), "");
    EXPECT_EQ(CanvasDifferences(stroked, picture), "");

    // And a label.
    EXPECT_EQ(PixelIs(480, 27, kCursor)(at(99)), "");
    picture =
        Drawn([](CImage& marks) { DrawText(marks, 480, 20, "Glowfield paint", kBlack); }, picture);
    const WindowImage labelled = at(105);
    EXPECT_EQ(CanvasDifferences(labelled, picture), "");
    SaveDocShot(labelled, "example-paint.png");
}

TEST(PaintExample, TypedTextGoesOntoTheCanvasAndKeysAreTextMeanwhile)
{
    TempDir dir;
    const std::string file = dir.File("picture.png");
    PaintRun run({file});
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4))), "");

    const Point caret = {200, 150};
    ASSERT_EQ(PlaceCaret(run, caret), "");

    // Letters that are tools and keys (s saves, l loads, c clears, 2 is
    // red) are only text now; Backspace takes the last character back and
    // Return starts a line below.
    // The example reads the keys of a frame after its typed text, so each
    // key is sent once the text before it shows.
    const auto shows = [&](const std::string& line) { return run.WaitFor(Typed(caret, line)); };
    run.Type("Hello, glowfield? 2 ls");
    ASSERT_EQ(shows("Hello, glowfield? 2 ls"), "");
    run.Key("BackSpace");
    ASSERT_EQ(shows("Hello, glowfield? 2 l"), "");
    run.Key("BackSpace");
    ASSERT_EQ(shows("Hello, glowfield? 2 "), "");
    run.Type("cs!");
    ASSERT_EQ(shows("Hello, glowfield? 2 cs!"), "");
    run.Key("Return");
    ASSERT_EQ(run.WaitFor(PixelIs(caret.x, caret.y + kTextLineHeight + 7, kCursor)), "");
    run.Type("Second line");
    const auto text = [&](CImage& marks) {
        DrawText(marks, caret.x, caret.y, "Hello, glowfield? 2 cs!", kBlack);
        DrawText(marks, caret.x, caret.y + kTextLineHeight, "Second line", kBlack);
    };
    // Still typing: the caret after the second line.
    const int caretX = caret.x + TextWidth("Second line");
    ASSERT_EQ(run.WaitFor([&](const WindowImage& image) {
        return CanvasDifferences(
            image,
            Drawn(text, Rectangle({caretX, caret.y + kTextLineHeight},
                                  {caretX, caret.y + 2 * kTextLineHeight - 1}, kCursor, Paper())));
    }),
              "");

    // Escape ends the typing, not the program; the keys are keys again once
    // the caret has gone.
    run.Key("Escape");
    ASSERT_EQ(run.WaitFor(PixelIs(caretX, caret.y + kTextLineHeight + 7, kPaper)), "");
    run.Key("b");
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4) + "file: " + file)), "");
    run.MoveTo(kRestX, kRestY);
    ASSERT_EQ(run.WaitFor([&](const WindowImage& image) {
        return CanvasDifferences(image, Drawn(text, Paper()));
    }),
              "");
    EXPECT_EQ(ReadFile(file), "") << "a key typed as text saved the canvas";

    // The window manager's close request ends it as Escape does.
    ExpectCleanExit(run.Close());
}

// Text beyond ASCII, typed as the keyboard sends it (UTF-8 through
// TextTyped), shows as its own glyphs, one character each; Backspace takes
// back a whole character, all its bytes.
TEST(PaintExample, NonAsciiTextShowsAsItsOwnGlyphs)
{
#if defined(__SANITIZE_ADDRESS__)
    // xdotool types a character beyond ASCII through a key code it maps for
    // the moment and maps back; a program slowed by the sanitizers reads the
    // key after that, as another character. The release build runs it.
    GTEST_SKIP() << "xdotool's borrowed key codes outrun a sanitized program";
#endif
    TempDir dir;
    PaintRun run({dir.File("picture.png")});
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4))), "");
    run.Key("x");
    ASSERT_EQ(run.WaitFor(StatusReads(Status("text", 4))), "");
    const Point caret = {120, 90};
    run.MoveTo(caret);
    run.Click(1);
    ASSERT_EQ(run.WaitFor(PixelIs(caret.x, caret.y + 7, kCursor)), "");
    // One character at a time, slowly: xdotool maps each one beyond ASCII
    // to a spare key code, sends it and maps the code back, and the program
    // reads the key only while the mapping stands.
    std::string line;
    for (const char* c : {"Z", "o", "\xC3\xA9", " ", "\xC5\x82", "\xC3\xB3", "d", "\xC5\xBA", " ",
                          "\xC3\x9F", "\xC5\x91"}) {
        run.Xdotool({"type", "--delay", "150", c});
        line += c;
        ASSERT_EQ(run.WaitFor(Typed(caret, line)), "") << line;
    }
    run.Key("BackSpace");
    ASSERT_EQ(run.WaitFor(Typed(caret, "Zo\xC3\xA9 \xC5\x82\xC3\xB3\x64\xC5\xBA \xC3\x9F")), "");
    run.Key("Escape");
    run.Key("Escape");
    ExpectCleanExit(run.Wait());
}

// Backspaces that come faster than the frames each take a character back:
// replays/paint-backspaces.txt puts the caret at (100, 100), types four
// letters and sends two Backspaces within one frame, then Escape.
TEST(PaintExample, TheBackspacesReplaysPicturesTakeBackTwoCharactersInOneFrame)
{
    const Point caret = {100, 100};
    const WindowImage typed = ReplayPicture("paint-backspaces-13.png");
    EXPECT_EQ(StatusReads(Status("text", 4))(typed), "");
    EXPECT_EQ(Typed(caret, "abcd")(typed), "");
    EXPECT_EQ(Typed(caret, "ab")(ReplayPicture("paint-backspaces-17.png")), "");
    // Escape ends the typing: the caret goes.
    EXPECT_EQ(CanvasDifferences(
                  ReplayPicture("paint-backspaces-22.png"),
                  Drawn([&](CImage& marks) { DrawText(marks, caret.x, caret.y, "ab", kBlack); },
                        Paper())),
              "");
}

#ifdef GLOWFIELD_EXAMPLE_FONT
// The line of keys is in the TrueType font shipped beside the program,
// pixel for pixel as the framework draws it into the panel it is kept in;
// without the font, it is in the built-in font and the reason is printed.
TEST(PaintExample, TheKeysAreInTheShippedTrueTypeFontOrSayWhyNot)
{
    const char* help =
        "B brush \xC2\xB7 N line \xC2\xB7 R rectangle \xC2\xB7 T triangle \xC2\xB7 X text "
        "\xC2\xB7 1\xE2\x80\x93"
        "9, 0 colour \xC2\xB7 wheel: size \xC2\xB7 C clear \xC2\xB7 S save "
        "\xC2\xB7 L load \xC2\xB7 Esc quits";
    CFont font;
    std::string error;
    ASSERT_TRUE(font.LoadTrueType(GLOWFIELD_EXAMPLE_FONT, 12, &error)) << error;
    CImage panel(kWidth - 8, 11, kBar);
    DrawText(panel, font, 0, 0, help, kHelpText);
    {
        TempDir dir;
        PaintRun run({dir.File("picture.png")});
        ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4))), "");
        const WindowImage shown = run.Shown();
        std::string wrong;
        int grey = 0; // pixels between the bar and the ink: antialiased
        for (std::int32_t y = 0; y < panel.Height(); ++y)
            for (std::int32_t x = 0; x < panel.Width(); ++x) {
                const CColor p = panel.GetPixel(x, y);
                const std::uint32_t want = Rgb(p);
                grey += p.Packed() != kBar.Packed() && p.Packed() != kHelpText.Packed() ? 1 : 0;
                if (shown.At(4 + x, kCanvasHeight + 1 + y) != want && wrong.empty())
                    wrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ("", wrong);
        EXPECT_GT(grey, 100);
        run.Key("Escape");
        const ProcessResult result = run.Wait();
        EXPECT_EQ(result.err, "");
    }
    TempDir dir;
    const std::string missing = dir.File("missing.ttf");
    PaintRun run({dir.File("picture.png")}, Env{{"GLOWFIELD_PAINT_FONT", missing}});
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4))), "");
    EXPECT_EQ(ReadText(run.Shown(), 4, kCanvasHeight + 3, 20, kHelpText, kBar),
              "B brush  N line  R r");
    run.Key("Escape");
    const ProcessResult result = run.Wait();
    EXPECT_EQ(result.err, "glowfield-paint: cannot open '" + missing +
                              "': No such file or directory; the keys are shown in the built-in "
                              "font\n");
}
#endif

// A load that fails leaves the canvas as it was, says why on the bar and on
// standard error, and the program goes on.
struct FailedLoad {
    const char* what;
    const char* contents; // of the file; null: there is none
    bool fromEnvironment; // the file named by GLOWFIELD_PAINT_FILE, not the argument
};

void PrintTo(const FailedLoad& c, std::ostream* os)
{
    *os << c.what;
}

class PaintFailedLoad : public ::testing::TestWithParam<FailedLoad> {};

TEST_P(PaintFailedLoad, SaysWhyAndPaintingGoesOn)
{
    const FailedLoad& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("picture.png");
    if (c.contents != nullptr)
        WriteFile(file, c.contents);
    // What the framework says of this file.
    std::string why;
    ASSERT_FALSE(CImage().LoadPng(file.c_str(), &why));

    PaintRun run(c.fromEnvironment ? std::vector<std::string>{} : std::vector<std::string>{file},
                 c.fromEnvironment ? Env{{"GLOWFIELD_PAINT_FILE", file}} : Env{});
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4) + "file: " + file)), "");

    const Point dot = {320, 200};
    run.MoveTo(dot);
    run.Click(1);
    // The text tool draws no outline at the pointer (see BrushStroke).
    run.Key("x");
    const Picture painted = Stroke({dot, dot}, 4, kBlack, Paper());
    ASSERT_EQ(
        run.WaitFor([&](const WindowImage& image) { return CanvasDifferences(image, painted); }),
        "");

    run.Key("l");
    ASSERT_EQ(run.WaitFor(StatusReads(Status("text", 4) + why)), "");
    EXPECT_EQ(CanvasDifferences(run.Shown(), painted), "");

    // Still painting.
    run.Key("b");
    ASSERT_EQ(run.WaitFor(StatusReads(Status("brush", 4))), "");
    run.MoveTo(100, 100);
    run.Click(1);
    run.Key("x");
    ASSERT_EQ(run.WaitFor([&](const WindowImage& image) {
        return CanvasDifferences(image, Stroke({{100, 100}, {100, 100}}, 4, kBlack, painted));
    }),
              "");

    run.Key("Escape");
    const ProcessResult result = run.Wait();
    ASSERT_TRUE(result.exited) << result.Describe();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "glowfield-paint: " + why + "\n");
}

std::string FailedLoadName(const ::testing::TestParamInfo<FailedLoad>& info)
{
    return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PaintFailedLoad,
    ::testing::Values(FailedLoad{"Missing", nullptr, false},
                      FailedLoad{"NotAPngFromTheEnvironment", "not a picture\n", true},
                      FailedLoad{"OnlyAPngSignature", "\x89PNG\r\n\x1A\n", false}),
    FailedLoadName);

} // namespace
