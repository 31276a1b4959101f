// Real keys, text, wheel and buttons (XTest through xdotool) into a scaled
// window on a private Xvfb, read back from what the program saw after each
// Update(); and the scaled picture itself, captured from the X server.
#include "tests/harness/files.h"
#include "tests/harness/fullscreen_wm.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace testsupport;

constexpr std::chrono::milliseconds kTimeout = Scaled(std::chrono::seconds(20));
const std::string kTitle = "Glowfield input";
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kScale = 4;

// The program's own colour for buffer pixel (x, y).
std::uint32_t PixelRgb(int x, int y)
{
    const std::uint32_t b = 0x80u | static_cast<std::uint32_t>((x * 7 + y * 13) & 0x7F);
    return static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
           b;
}

// What a window of w x h shows with the buffer drawn at `scale` from
// (left, top), black around it: "" when the image is exactly that.
std::string ScaledDifferences(const WindowImage& image, int w, int h, int scale, int left, int top)
{
    if (image.width != w || image.height != h)
        return "window is " + std::to_string(image.width) + " x " + std::to_string(image.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int bx = x - left;
            const int by = y - top;
            const bool inside = bx >= 0 && by >= 0 && bx < kWidth * scale && by < kHeight * scale;
            const std::uint32_t want = inside ? PixelRgb(bx / scale, by / scale) : 0;
            if (image.At(x, y) != want) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is " << std::hex << image.At(x, y)
                    << ", not " << want;
                return out.str();
            }
        }
    }
    return "";
}

// One line of the program's log, as words "name=value".
using Line = std::map<std::string, std::string>;

std::vector<Line> ReadLog(const std::string& path)
{
    std::vector<Line> lines;
    for (const std::string& text : ReadLines(path)) {
        Line line;
        std::istringstream words(text);
        std::string w;
        while (words >> w) {
            const auto eq = w.find('=');
            if (eq != std::string::npos)
                line[w.substr(0, eq)] = w.substr(eq + 1);
        }
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

bool Lists(const std::string& list, const std::string& item)
{
    std::istringstream in(list);
    std::string part;
    while (std::getline(in, part, ','))
        if (part == item)
            return true;
    return false;
}

int CountLines(const std::vector<Line>& lines, const std::string& field, const std::string& item)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
        const auto it = l.find(field);
        return it != l.end() && Lists(it->second, item);
    }));
}

class InputWindow {
public:
    explicit InputWindow(std::vector<std::string> extra = {})
        : run_(WindowRun::Options{Argv(extra), {}, false, {}})
    {
    }

    std::vector<std::string> Argv(const std::vector<std::string>& extra)
    {
        std::vector<std::string> argv = {GLOWFIELD_INPUT_WINDOW_PATH, dir_.File("input.log"),
                                         std::to_string(kWidth), std::to_string(kHeight),
                                         std::to_string(kScale)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    WindowRun& Run() { return run_; }

    // Waits until the window is w x h, the buffer drawn in it at `scale`,
    // centred, black around it: "" once it shows that.
    std::string WaitForScaledPicture(int w = kWidth * kScale, int h = kHeight * kScale,
                                     int scale = kScale)
    {
        return run_.WaitForPicture(
            kTitle,
            [=](const WindowImage& image) {
                return ScaledDifferences(image, w, h, scale, (w - kWidth * scale) / 2,
                                         (h - kHeight * scale) / 2);
            },
            kTimeout);
    }

    std::string Log() const { return dir_.File("input.log"); }
    std::string Window() const { return std::to_string(run_.Window()); }

    // The lines logged from now until `done` holds for them (or the bound
    // runs out).
    std::vector<Line> Drive(const std::vector<std::string>& xdotool,
                            const std::function<bool(const std::vector<Line>&)>& done)
    {
        const std::size_t from = ReadLog(Log()).size();
        run_.Xdotool(xdotool);
        std::vector<Line> lines;
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        do {
            const std::vector<Line> all = ReadLog(Log());
            lines.assign(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
            if (done(lines))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        return lines;
    }

private:
    TempDir dir_;
    WindowRun run_;
};

std::string Describe(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& l : lines) {
        for (const auto& [k, v] : l)
            out += k + "=" + v + " ";
        out += "\n";
    }
    return out;
}

TEST(ScaledWindow, ShowsEveryBufferPixelAsAScaleByScaleBlock)
{
    InputWindow w;
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    // The pointer in buffer pixels.
    auto lines = w.Drive(
        {"mousemove", "--window", w.Window(), "101", "203"},
        [](const std::vector<Line>& l) { return !l.empty() && l.back().at("mouse") == "25,50"; });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().at("mouse"), "25,50") << Describe(lines);
    ExpectCleanExit(w.Run().Close(kTimeout));
}

TEST(ScaledWindow, AResizedWindowKeepsTheAspectBetweenBars)
{
    InputWindow w({"resizable"});
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    const WindowId window = w.Run().Window();
    // Wider than the picture: the largest whole scale that fits (4), centred.
    // (Within the screen: a capture stops at its edge.)
    w.Run().Xdotool({"windowsize", std::to_string(window), "800", "500"});
    ASSERT_EQ(w.WaitForScaledPicture(800, 500, 4), "");
    // The pointer maps through the bars into buffer pixels.
    auto lines = w.Drive(
        {"mousemove", "--window", std::to_string(window), "121", "91"},
        [](const std::vector<Line>& l) { return !l.empty() && l.back().at("mouse") == "10,20"; });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().at("mouse"), "10,20") << Describe(lines);

    // Room for scale 2 only, in a tall window: bars above and below.
    w.Run().Xdotool({"windowsize", std::to_string(window), "330", "400"});
    ASSERT_EQ(w.WaitForScaledPicture(330, 400, 2), "");

    // Smaller than the buffer: shrunk, still 4:3, centred.
    w.Run().Xdotool({"windowsize", std::to_string(window), "100", "100"});
    std::string box;
    const WindowCapture small = WaitForWindowImage(
        w.Run().X(), kTitle,
        [&](const WindowImage& image) {
            if (image.width != 100 || image.height != 100)
                return false;
            int left = 100, right = -1, top = 100, bottom = -1;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    if (image.At(x, y) != 0) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            box = std::to_string(left) + "," + std::to_string(top) + " to " +
                  std::to_string(right) + "," + std::to_string(bottom);
            return left == 0 && right == 99 && bottom - top + 1 == 75 && top == 12;
        },
        kTimeout);
    EXPECT_TRUE(small.accepted) << "picture at " << box;
    ExpectCleanExit(w.Run().Close(kTimeout));
}

// At each window size, a line of window pixels across each edge of the
// picture and into it: the pointer over a picture pixel reads the buffer
// pixel the captured picture shows there (its red and green are its x and
// y), exactly at a whole scale and to within one where it is shrunk; over a
// bar it reads past the buffer's edge on that side.
TEST(ScaledWindow, TheMouseReadsThePixelShownUnderIt)
{
    InputWindow w({"resizable"});
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    const WindowId window = w.Run().Window();
    const struct {
        int w, h;
        int scale; // 0: shrunk
        int left, top, shownW, shownH;
    } sizes[] = {
        {640, 480, 4, 0, 0, 640, 480},   {800, 480, 4, 80, 0, 640, 480},
        {803, 501, 4, 81, 10, 640, 480}, {481, 361, 3, 0, 0, 480, 360},
        {330, 400, 2, 5, 80, 320, 240},  {250, 120, 1, 45, 0, 160, 120},
        {150, 100, 0, 8, 0, 133, 100},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        w.Run().Xdotool(
            {"windowsize", std::to_string(window), std::to_string(size.w), std::to_string(size.h)});
        const WindowCapture capture = WaitForWindowImage(
            w.Run().X(), kTitle,
            [&](const WindowImage& image) {
                if (image.width != size.w || image.height != size.h)
                    return false;
                if (size.scale > 0)
                    return ScaledDifferences(image, size.w, size.h, size.scale, size.left,
                                             size.top) == "";
                // Shrunk: the picture's corners where they belong.
                return image.At(size.left, size.top) != 0 &&
                       image.At(size.left - 1, size.top) == 0 &&
                       image.At(size.left + size.shownW - 1, size.top + size.shownH - 1) != 0 &&
                       image.At(size.left + size.shownW, size.top + size.shownH - 1) == 0;
            },
            kTimeout);
        ASSERT_TRUE(capture.accepted && capture.image.has_value());
        const WindowImage& image = *capture.image;
        // Window points along the middle row and the middle column, across
        // both edges of the picture.
        std::vector<std::pair<int, int>> points;
        const int midX = size.left + size.shownW / 2;
        const int midY = size.top + size.shownH / 2;
        const int reach = std::max(size.scale, 1) * 2 + 1;
        for (int d = -3; d <= reach; ++d) {
            points.push_back({size.left + d, midY});
            points.push_back({size.left + size.shownW - 1 - d, midY});
            points.push_back({midX, size.top + d});
            points.push_back({midX, size.top + size.shownH - 1 - d});
        }
        for (const auto& [x, y] : points) {
            if (x < 0 || y < 0 || x >= size.w || y >= size.h)
                continue;
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            const std::vector<Line> lines = w.Drive(
                {"mousemove", "--window", std::to_string(window), std::to_string(x),
                 std::to_string(y)},
                [](const std::vector<Line>& l) {
                    return !l.empty() && l.back().at("order").find('m') != std::string::npos;
                });
            ASSERT_FALSE(lines.empty()) << "no motion at " << at;
            const std::string mouse = lines.back().at("mouse");
            const int mx = std::stoi(mouse.substr(0, mouse.find(',')));
            const int my = std::stoi(mouse.substr(mouse.find(',') + 1));
            const std::uint32_t shown = image.At(x, y);
            if (shown == 0) {
                // A bar: past the edge on its own side.
                const bool outside =
                    (x < size.left && mx < 0) || (x >= size.left + size.shownW && mx >= kWidth) ||
                    (y < size.top && my < 0) || (y >= size.top + size.shownH && my >= kHeight);
                EXPECT_TRUE(outside) << "bar at " << at << " reads " << mouse;
                continue;
            }
            const int bx = static_cast<int>(shown >> 16 & 0xFF);
            const int by = static_cast<int>(shown >> 8 & 0xFF);
            if (size.scale > 0) {
                EXPECT_EQ(mouse, std::to_string(bx) + "," + std::to_string(by)) << "at " << at;
            } else {
                EXPECT_LE(std::abs(mx - bx), 1) << "at " << at << " reads " << mouse;
                EXPECT_LE(std::abs(my - by), 1) << "at " << at << " reads " << mouse;
                EXPECT_TRUE(mx >= 0 && mx < kWidth && my >= 0 && my < kHeight) << at;
            }
        }
    }
    ExpectCleanExit(w.Run().Close(kTimeout));
}

// The window's settings under X: a title, an icon, vsync, the cursor hidden.
TEST(ScaledWindow, TitleIconVSyncAndCursor)
{
    InputWindow w;
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    const WindowId window = w.Run().Window();
    w.Run().Xdotool({"windowfocus", "--sync", w.Window()});
    const auto set = w.Drive({"key", "F10"}, [](const std::vector<Line>& l) {
        return !l.empty() && l.back().at("settings") != "-";
    });
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back().at("settings").substr(0, 1), "1") << "no icon";
    EXPECT_EQ(WindowTitle(w.Run().X(), window), "Glowfield input (icon)");
    // Still drawn as before, under its new title.
    EXPECT_EQ(w.Run().WaitForPicture(
                  "Glowfield input (icon)",
                  [](const WindowImage& image) {
                      return ScaledDifferences(image, kWidth * kScale, kHeight * kScale, kScale, 0,
                                               0);
                  },
                  kTimeout),
              "");
    ExpectCleanExit(w.Run().Close(kTimeout));
}

// Fullscreen and back, as X reports the window's size (a window manager of
// the test's own answers the request, as a desktop's does): the buffer
// shown at the largest whole scale that fits the 1024 x 768 screen (6),
// centred, the mouse mapped into it; then the window as it was.
TEST(ScaledWindow, FullscreenAndBack)
{
    InputWindow w;
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    const FullscreenWindowManager manager(w.Run().Xvfb().Display());
    const WindowId window = w.Run().Window();
    w.Run().Xdotool({"windowfocus", "--sync", w.Window()});
    auto fullscreen = [](const char* want) {
        return
            [want](const std::vector<Line>& l) { return !l.empty() && l.back().at("fs") == want; };
    };
    const auto on = w.Drive({"key", "F11"}, fullscreen("11"));
    ASSERT_FALSE(on.empty());
    ASSERT_EQ(on.back().at("fs"), "11") << Describe(on);
    ASSERT_EQ(w.WaitForScaledPicture(1024, 768, 6), "");
    EXPECT_EQ(WindowSize(w.Run().X(), window), std::make_pair(1024, 768));
    // (32 + 6 * 10 + 5, 24 + 6 * 20) is inside buffer pixel (10, 20); the
    // bar left of the picture is left of the buffer.
    for (const auto& [x, y, want] :
         {std::make_tuple(97, 144, "10,20"), std::make_tuple(31, 144, "-1,20")}) {
        const auto lines = w.Drive(
            {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)},
            [want = std::string(want)](const std::vector<Line>& l) {
                return !l.empty() && l.back().at("mouse") == want;
            });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().at("mouse"), want) << Describe(lines);
    }

    const auto off = w.Drive({"key", "F11"}, fullscreen("10"));
    ASSERT_FALSE(off.empty());
    ASSERT_EQ(off.back().at("fs"), "10") << Describe(off);
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    EXPECT_EQ(WindowSize(w.Run().X(), window), std::make_pair(kWidth * kScale, kHeight * kScale));
    ExpectCleanExit(w.Run().Close(kTimeout));
}

// What one bit of input must leave in the log.
struct Case {
    const char* what;
    std::vector<std::string> xdotool;
    std::function<bool(const std::vector<Line>&)> done;
    std::function<void(const std::vector<Line>&)> check;
};

TEST(RealInput, KeysTextWheelAndMiddleButton)
{
    InputWindow w;
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    // No window manager gives the window the keyboard: take it.
    w.Run().Xdotool({"windowfocus", "--sync", w.Window()});
    w.Run().Xdotool({"mousemove", "--window", w.Window(), "40", "40"});
    // The é is on no key of Xvfb's US keymap.
    ASSERT_TRUE(BindSpareKey(w.Run().X(), "eacute"));
    const std::string a = "4";     // kKeyA
    const std::string left = "80"; // kKeyLeft
    auto released = [](const std::string& key) {
        return [key](const std::vector<Line>& l) { return CountLines(l, "released", key) > 0; };
    };
    auto wheel = [](const char* want) {
        return [want](const std::vector<Line>& l) {
            return std::any_of(l.begin(), l.end(),
                               [&](const Line& line) { return line.at("wheel") == want; });
        };
    };
    const Case cases[] = {
        {"key a: one press, one release, its code 'a'",
         {"key", "a"},
         released(a),
         [&](const std::vector<Line>& l) {
             EXPECT_EQ(CountLines(l, "pressed", a), 1);
             EXPECT_EQ(CountLines(l, "released", a), 1);
             EXPECT_EQ(CountLines(l, "codes", "97"), 1);
             EXPECT_EQ(l.back().at("held"), "-");
         }},
        {"Left held past the repeat delay: one press, held in between",
         {"keydown", "Left", "sleep", "1.2", "keyup", "Left"},
         released(left),
         [&](const std::vector<Line>& l) {
             EXPECT_EQ(CountLines(l, "pressed", left), 1);
             EXPECT_EQ(CountLines(l, "released", left), 1);
             ASSERT_FALSE(l.empty());
             EXPECT_GT(std::stoi(l.back().at("repeats")), std::stoi(l.front().at("repeats")))
                 << "the X server never repeated the key";
             // Every line between the press and the release has it held.
             bool between = false;
             for (const Line& line : l) {
                 if (Lists(line.at("pressed"), left))
                     between = true;
                 if (Lists(line.at("released"), left))
                     between = false;
                 if (between) {
                     EXPECT_TRUE(Lists(line.at("held"), left));
                 }
             }
         }},
        {"keydown and keyup in separate frames",
         {"keydown", "space", "sleep", "0.2", "keyup", "space"},
         released("44"),
         [&](const std::vector<Line>& l) {
             ASSERT_EQ(CountLines(l, "pressed", "44"), 1);
             // The press and the release came in different updates.
             for (const Line& line : l)
                 EXPECT_FALSE(Lists(line.at("pressed"), "44") && Lists(line.at("released"), "44"));
         }},
        {"typed text with a character of a key bound for it",
         {"type", "H\xC3\xA9!"},
         [](const std::vector<Line>& l) {
             std::string text;
             for (const Line& line : l)
                 if (line.at("text") != "-")
                     text += line.at("text");
             return text == "48c3a921";
         },
         [&](const std::vector<Line>& l) {
             std::string text;
             for (const Line& line : l)
                 if (line.at("text") != "-")
                     text += line.at("text");
             EXPECT_EQ(text, "48c3a921");                  // "Hé!"
             EXPECT_EQ(CountLines(l, "pressed", "11"), 1); // H, as kKeyH
         }},
        {"wheel up", {"click", "4"}, wheel("0,1"), [](const std::vector<Line>&) {}},
        {"wheel down", {"click", "5"}, wheel("0,-1"), [](const std::vector<Line>&) {}},
        {"wheel left", {"click", "6"}, wheel("-1,0"), [](const std::vector<Line>&) {}},
        {"wheel right", {"click", "7"}, wheel("1,0"), [](const std::vector<Line>&) {}},
        {"middle button",
         {"click", "2"},
         [](const std::vector<Line>& l) {
             return std::any_of(l.begin(), l.end(),
                                [](const Line& line) { return line.at("middle").back() == '1'; });
         },
         [](const std::vector<Line>& l) {
             EXPECT_TRUE(std::any_of(l.begin(), l.end(),
                                     [](const Line& line) { return line.at("middle")[1] == '1'; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Line> lines = w.Drive(c.xdotool, c.done);
        ASSERT_TRUE(c.done(lines)) << Describe(lines);
        c.check(lines);
    }

    // A key held while the window loses the keyboard is released then.
    w.Drive({"keydown", "a"},
            [&](const std::vector<Line>& l) { return CountLines(l, "pressed", a) > 0; });
    const std::string root = std::to_string(ScreenRootWindow(w.Run().X()));
    const auto lost = w.Drive({"windowfocus", root}, released(a));
    EXPECT_EQ(CountLines(lost, "released", a), 1) << Describe(lost);
    w.Run().Xdotool({"keyup", "a"});
    ExpectCleanExit(w.Run().Close(kTimeout));
}

std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Where `item` is in a comma-separated list, or -1.
int IndexIn(const std::string& list, const std::string& item)
{
    std::istringstream in(list);
    std::string part;
    for (int i = 0; std::getline(in, part, ','); ++i)
        if (part == item)
            return i;
    return -1;
}

// Typed text and Backspace that land in one frame (two frames a second, keys
// sent without a delay) are applied in the order they were typed, either way
// round; Backspace held past the repeat delay acts once for the press and
// once for each repeat, while it counts as pressed once.
TEST(RealInput, EditsWithinOneFrameInTheirOrderAndKeyRepeat)
{
    InputWindow w({"slow"});
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    w.Run().Xdotool({"windowfocus", "--sync", w.Window()});
    const struct {
        const char* what;
        std::vector<std::string> keys;
        const char* first; // in the frame's order
        const char* second;
        std::function<std::string(std::string)> edit;
    } cases[] = {
        {"d, then Backspace",
         {"key", "--delay", "0", "d", "BackSpace"},
         "t",
         "k42",
         [](std::string f) { return f; }},
        {"Backspace, then e",
         {"key", "--delay", "0", "BackSpace", "e"},
         "k42",
         "t",
         [](std::string f) {
             f.pop_back();
             return f + "e";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A frame's end may fall between the two keys: then again, until
        // both come in one frame.
        bool together = false;
        for (int attempt = 0; attempt < 5 && !together; ++attempt) {
            const std::string before = Unhex(ReadLog(w.Log()).back().at("field"));
            const std::vector<Line> lines = w.Drive(c.keys, [](const std::vector<Line>& l) {
                return CountLines(l, "released", "42") > 0 &&
                       CountLines(l, "released", "7") + CountLines(l, "released", "8") > 0;
            });
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(Unhex(lines.back().at("field")), c.edit(before)) << Describe(lines);
            for (const Line& line : lines) {
                const int first = IndexIn(line.at("order"), c.first);
                const int second = IndexIn(line.at("order"), c.second);
                if (first >= 0 && second >= 0) {
                    EXPECT_LT(first, second) << Describe(lines);
                    together = true;
                }
            }
        }
        EXPECT_TRUE(together) << "the two keys never came in one frame";
    }

    const std::vector<Line> start = ReadLog(w.Log());
    const std::string before = Unhex(start.back().at("field"));
    const int repeatsBefore = std::stoi(start.back().at("repeats"));
    const std::vector<Line> held =
        w.Drive({"keydown", "BackSpace", "sleep", "1.5", "keyup", "BackSpace"},
                [](const std::vector<Line>& l) { return CountLines(l, "released", "42") > 0; });
    ASSERT_FALSE(held.empty());
    const int sent = std::stoi(held.back().at("repeats")) - repeatsBefore;
    int counted = 0;
    for (const Line& line : held)
        counted += std::stoi(line.at("rep"));
    EXPECT_GT(sent, 0) << "the X server never repeated the key";
    EXPECT_EQ(counted, sent) << Describe(held);
    EXPECT_EQ(CountLines(held, "pressed", "42"), 1) << Describe(held);
    const std::size_t gone = std::min(before.size(), static_cast<std::size_t>(1 + sent));
    EXPECT_EQ(Unhex(held.back().at("field")), before.substr(0, before.size() - gone))
        << Describe(held);
    ExpectCleanExit(w.Run().Close(kTimeout));
}

// A button held while the window loses the focus is let go of then, as
// ButtonHeld() and ButtonReleased() read it.
TEST(RealInput, FocusLossWithAButtonHeldReleasesIt)
{
    InputWindow w;
    ASSERT_EQ(w.WaitForScaledPicture(), "");
    w.Run().Xdotool({"windowfocus", "--sync", w.Window()});
    w.Run().Xdotool({"mousemove", "--window", w.Window(), "40", "40"});
    const auto down = w.Drive({"mousedown", "1"}, [](const std::vector<Line>& l) {
        return !l.empty() && l.back().at("held3") == "1";
    });
    ASSERT_FALSE(down.empty());
    ASSERT_EQ(down.back().at("held3"), "1") << Describe(down);
    const std::string root = std::to_string(ScreenRootWindow(w.Run().X()));
    const auto lost = w.Drive({"windowfocus", root}, [](const std::vector<Line>& l) {
        return CountLines(l, "rel3", "1") > 0;
    });
    ASSERT_FALSE(lost.empty());
    EXPECT_EQ(CountLines(lost, "rel3", "1"), 1) << Describe(lost);
    EXPECT_EQ(lost.back().at("held3"), "0") << Describe(lost);
    w.Run().Xdotool({"mouseup", "1"});
    ExpectCleanExit(w.Run().Close(kTimeout));
}

} // namespace
