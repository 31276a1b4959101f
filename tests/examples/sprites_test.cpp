// The sprites example on a private X server, driven with real keys (XTest
// through xdotool): the count it shows after Up and Down, the frame time
// readout, a sheet from a PNG, the sheets it refuses and why, and the end
// with status 0 on Escape and on a close request. A lone sprite's pixels
// blended exactly from the sheet (the one it draws and saves, or one the
// test makes) and the pause are played by frames in replays/; their
// pictures are checked here.

#include "tests/examples/example_window.h"
#include "tests/examples/replay_picture.h"
#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/process.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/color.h>
#include <glowfield/image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

const std::string kTitle = "Glowfield sprites";

// The example's layout and colours.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBarHeight = 12;
constexpr int kCell = 32;
const CColor kBackground(14, 18, 34, 255);
const CColor kBar(0, 0, 0, 255);
const CColor kBarText(255, 255, 255, 255);

std::string Program()
{
    return GLOWFIELD_EXAMPLE_SPRITES_PATH;
}

// The count at the left of the bar reads `count` (and nothing more).
Check CountReads(int count)
{
    return [count](const WindowImage& image) -> std::string {
        const std::string want = "sprites: " + std::to_string(count) + "  ";
        const std::string shown =
            ReadText(image, 4, 2, static_cast<int>(want.size()), kBarText, kBar);
        return shown == want ? "" : "the bar reads '" + shown + "', not '" + want + "'";
    };
}

// The bar's middle reads `text`.
Check MiddleReads(const std::string& text)
{
    return [text](const WindowImage& image) -> std::string {
        const std::string shown =
            ReadText(image, 200, 2, static_cast<int>(text.size()), kBarText, kBar);
        return shown == text ? "" : "the bar reads '" + shown + "', not '" + text + "'";
    };
}

Check Both(Check a, Check b)
{
    return [a, b](const WindowImage& image) {
        const std::string wrong = a(image);
        return wrong.empty() ? b(image) : wrong;
    };
}

// Source over an opaque background, rounded to the nearest: the blend the
// sprites are drawn with.
std::uint32_t Blend(CColor s, CColor d)
{
    const auto channel = [&](unsigned sc, unsigned dc) {
        return (sc * s.a + dc * (255u - s.a) + 127u) / 255u;
    };
    return channel(s.r, d.r) << 16 | channel(s.g, d.g) << 8 | channel(s.b, d.b);
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    void Add(int x, int y)
    {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// Where the field below the bar differs from its background.
Box Marks(const WindowImage& image)
{
    Box box;
    for (int y = kBarHeight; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != Rgb(kBackground))
                box.Add(x, y);
    return box;
}

Check EmptyField()
{
    return [](const WindowImage& image) -> std::string {
        if (image.width != kWidth || image.height != kHeight)
            return "window is " + std::to_string(image.width) + " x " +
                   std::to_string(image.height);
        const Box box = Marks(image);
        return box.Empty() ? ""
                           : "marks on the field at " + std::to_string(box.left) + ", " +
                                 std::to_string(box.top);
    };
}

// The field shows exactly one sprite of `sheet`, blended over the
// background, wholly inside the field: then "" and `where` is its top-left.
std::string OneSpriteDifferences(const WindowImage& image, const CImage& sheet,
                                 std::pair<int, int>* where = nullptr)
{
    if (image.width != kWidth || image.height != kHeight)
        return "window is " + std::to_string(image.width) + " x " + std::to_string(image.height);
    const Box marks = Marks(image);
    if (marks.Empty())
        return "no sprite on the field";
    std::string last = "no cell of the sheet has marks of that size";
    for (int cell = 0; cell < sheet.Width() / kCell; ++cell) {
        // The cell's pixels that the blend leaves differing from the field.
        Box own;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (Blend(sheet.GetPixel(cell * kCell + x, y), kBackground) != Rgb(kBackground))
                    own.Add(x, y);
        if (own.right - own.left != marks.right - marks.left ||
            own.bottom - own.top != marks.bottom - marks.top)
            continue;
        const int left = marks.left - own.left;
        const int top = marks.top - own.top;
        if (left < 0 || top < kBarHeight || left + kCell > kWidth || top + kCell > kHeight)
            return "the sprite is not wholly on the field";
        int wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const std::uint32_t want = Blend(sheet.GetPixel(cell * kCell + x, y), kBackground);
                const std::uint32_t got = image.At(left + x, top + y);
                if (got != want && wrong++ == 0)
                    first << "cell " << cell << " at " << left << ", " << top << ": (" << x << ", "
                          << y << ") is 0x" << std::hex << got << " not 0x" << want;
            }
        if (wrong == 0) {
            if (where != nullptr)
                *where = {left, top};
            return "";
        }
        last = first.str() + " (" + std::to_string(wrong) + " pixels)";
    }
    return last;
}

// The sheet the program draws, as it saves it.
CImage SavedSheet(const TempDir& dir)
{
    const std::string file = dir.File("sheet.png");
    ProcessOptions options;
    options.argv = {Program(), "--save-sheet", file};
    options.env = OffscreenEnv(dir);
    const ProcessResult r = RunProcess(options, kExampleTimeout);
    EXPECT_TRUE(r.exited && r.exitCode == 0) << r.Describe() << "\n" << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    CImage sheet;
    std::string error;
    EXPECT_TRUE(sheet.LoadPng(file.c_str(), &error)) << error;
    return sheet;
}

// A sheet of the test's own: a gradient of colour and alpha, and a second
// cell that the first sprite does not use. replays/sprites-sheet.png is
// this sheet.
CImage OwnSheet()
{
    CImage sheet(2 * kCell, kCell, CColor(0, 0, 0, 0));
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            sheet.SetPixel(x, y,
                           CColor(static_cast<std::uint8_t>(x * 8),
                                  static_cast<std::uint8_t>(y * 8), 200,
                                  static_cast<std::uint8_t>(std::min(255, 4 + (x + y) * 4))));
            sheet.SetPixel(kCell + x, y, CColor(255, 255, 0, 255));
        }
    return sheet;
}

TEST(SpritesExample, TheCountFollowsTheArrowKeysAndTheFrameTimeIsShown)
{
    TempDir dir;
    const CImage sheet = SavedSheet(dir);
    ASSERT_EQ(sheet.Width(), 8 * kCell);
    ASSERT_EQ(sheet.Height(), kCell);
    // Clear, see-through and opaque pixels all: a sheet that needs the blend.
    int clear = 0, partial = 0, opaque = 0;
    for (const CColor& c : testsupport::AllPixels(sheet))
        (c.a == 0 ? clear : c.a == 255 ? opaque : partial) += 1;
    EXPECT_GT(clear, 0);
    EXPECT_GT(partial, 0);
    EXPECT_GT(opaque, 0);

    ExampleWindow run(kTitle, {Program()});
    // Hundreds, and the frame time at the right: "%5.1f ms a frame, %4.1f
    // drawing", the numbers of a frame that has passed.
    const std::regex readout(R"( *([0-9]+\.[0-9]) ms a frame, +([0-9]+\.[0-9]) drawing)");
    std::string shownTime;
    ASSERT_EQ(
        run.WaitFor(Both(CountReads(200),
                         [&](const WindowImage& image) -> std::string {
                             const int cells = 32;
                             shownTime =
                                 ReadText(image, kWidth - 4 - cells * 6, 2, cells, kBarText, kBar);
                             std::smatch m;
                             if (!std::regex_match(shownTime, m, readout) || std::stod(m[1]) <= 0)
                                 return "the frame time reads '" + shownTime + "'";
                             return Marks(image).Empty() ? "no sprites" : "";
                         })),
        "");
    SaveDocShot(run.Shown(), "example-sprites.png");

    // One more or one fewer a press.
    for (int count : {201, 202, 203}) {
        run.Key("Up");
        ASSERT_EQ(run.WaitFor(CountReads(count)), "");
    }
    run.Key("Down");
    ASSERT_EQ(run.WaitFor(CountReads(202)), "");

    run.Key("Escape");
    ExpectCleanExit(run.Wait());
}

// What replays/sprites-alone.txt and sprites-sheet.txt show once Down has
// been held until no sprite is left and Up pressed once: `empty`, the count
// at 0 and nothing on the field, then `one`, the first sprite alone,
// blended from `sheet`. Its top-left in `where`.
void DownToOneSprite(const char* empty, const char* one, const CImage& sheet,
                     std::pair<int, int>* where)
{
    const WindowImage none = ReplayPicture(empty);
    EXPECT_EQ(Both(CountReads(0), EmptyField())(none), "") << empty;
    const WindowImage first = ReplayPicture(one);
    EXPECT_EQ(Both(CountReads(1),
                   [&](const WindowImage& image) {
                       return OneSpriteDifferences(image, sheet, where);
                   })(first),
              "")
        << one;
}

// The count down to one sprite, exactly blended from the sheet the program
// draws; Space stops its motion, and starts it again.
TEST(SpritesExample, TheLoneSpriteReplaysPicturesShowItBlendedFromTheSheetAndThePause)
{
    TempDir dir;
    const CImage sheet = SavedSheet(dir);
    std::pair<int, int> at;
    DownToOneSprite("sprites-alone-217.png", "sprites-alone-222.png", sheet, &at);

    // Paused at 227, and still there 13 frames on.
    std::pair<int, int> paused, still;
    const WindowImage first = ReplayPicture("sprites-alone-227.png");
    const WindowImage later = ReplayPicture("sprites-alone-240.png");
    EXPECT_EQ(MiddleReads("paused: Space goes on")(first), "");
    EXPECT_EQ(MiddleReads("paused: Space goes on")(later), "");
    EXPECT_EQ(OneSpriteDifferences(first, sheet, &paused), "");
    EXPECT_EQ(OneSpriteDifferences(later, sheet, &still), "");
    EXPECT_EQ(still, paused) << "it moved while paused";
    EXPECT_NE(paused, at) << "it did not move before the pause";
    const WindowImage again = ReplayPicture("sprites-alone-250.png");
    EXPECT_EQ(MiddleReads("Up/Down: more/fewer")(again), "");
    std::pair<int, int> now;
    EXPECT_EQ(OneSpriteDifferences(again, sheet, &now), "");
    EXPECT_NE(now, paused) << "it does not move";
}

TEST(SpritesExample, TheSheetReplaysPicturesShowOneSpriteBlendedFromTheFile)
{
    const CImage sheet = OwnSheet();
    const std::string file = std::string(GLOWFIELD_EXAMPLE_REPLAYS) + "/sprites-sheet.png";
    CImage saved;
    std::string error;
    ASSERT_TRUE(saved.LoadPng(file.c_str(), &error)) << error;
    ASSERT_EQ(saved.Width(), sheet.Width());
    ASSERT_EQ(saved.Height(), sheet.Height());
    int wrong = 0;
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            wrong += saved.GetPixel(x, y).Packed() != sheet.GetPixel(x, y).Packed();
    ASSERT_EQ(wrong, 0) << "pixels of " << file << " that are not the sheet's";

    std::pair<int, int> at;
    DownToOneSprite("sprites-sheet-217.png", "sprites-sheet-222.png", sheet, &at);
}

TEST(SpritesExample, RunsWithASheetFromAPngThenEndsOnACloseRequest)
{
    TempDir dir;
    const std::string file = dir.File("own.png");
    std::string error;
    ASSERT_TRUE(OwnSheet().SavePng(file.c_str(), &error)) << error;

    ExampleWindow run(kTitle, {Program(), file});
    ASSERT_EQ(run.WaitFor(Both(CountReads(200),
                               [](const WindowImage& image) {
                                   return Marks(image).Empty() ? "no sprites" : "";
                               })),
              "");
    ExpectCleanExit(run.Close());
}

// Sheets the program refuses, before it opens a window: one line on
// standard error saying why, and status 1.
enum class Refused { kMissing, kNotAPng, kTooSmall, kSavedWhereNoFolderIs };

class SpritesRefusedSheet : public ::testing::TestWithParam<Refused> {};

TEST_P(SpritesRefusedSheet, SaysWhyWithStatusOne)
{
    TempDir dir;
    std::string file = dir.File("sheet.png");
    std::vector<std::string> argv = {Program(), file};
    // What the program must say after "glowfield-sprites: ": what the
    // framework says of the file, or of a sheet too small.
    std::string why;
    std::string error;
    switch (GetParam()) {
    case Refused::kMissing:
        ASSERT_FALSE(CImage().LoadPng(file.c_str(), &why));
        break;
    case Refused::kNotAPng:
        WriteFile(file, "GIF89a, say\n");
        ASSERT_FALSE(CImage().LoadPng(file.c_str(), &why));
        break;
    case Refused::kTooSmall:
        ASSERT_TRUE(CImage(16, 40, CColor(255, 0, 0, 255)).SavePng(file.c_str(), &error)) << error;
        why = "'" + file + "' is 16 x 40 pixels, too small for one 32 x 32 sprite";
        break;
    case Refused::kSavedWhereNoFolderIs:
        file = dir.File("no-such-folder/sheet.png");
        argv = {Program(), "--save-sheet", file};
        ASSERT_FALSE(CImage(1, 1).SavePng(file.c_str(), &why));
        break;
    }
    ASSERT_FALSE(why.empty());

    ProcessOptions options;
    options.argv = argv;
    options.env = OffscreenEnv(dir);
    const ProcessResult r = RunProcess(options, kExampleTimeout);
    ASSERT_TRUE(r.exited) << r.Describe();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "glowfield-sprites: " + why + "\n");
}

const char* Name(Refused r)
{
    const char* const names[] = {"Missing", "NotAPng", "TooSmall", "SavedWhereNoFolderIs"};
    return names[static_cast<int>(r)];
}

void PrintTo(Refused r, std::ostream* os)
{
    *os << Name(r);
}

std::string RefusedName(const ::testing::TestParamInfo<Refused>& info)
{
    return Name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Examples, SpritesRefusedSheet,
                         ::testing::Values(Refused::kMissing, Refused::kNotAPng, Refused::kTooSmall,
                                           Refused::kSavedWhereNoFolderIs),
                         RefusedName);

} // namespace
