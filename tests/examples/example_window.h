#pragma once

// What the example tests share: an example on its own X server, driven with
// real input, reading the text its window shows (cell by cell against the
// built-in font's glyphs drawn here with DrawText), and keeping a capture as
// a PNG for the documentation.

#include "tests/harness/process.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include "tests/kit/expected_picture.h"
#include <glowfield/color.h>
#include <glowfield/image.h>
#include <glowfield/text.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Generous: it only matters when something hangs, or under a sanitizer.
constexpr std::chrono::milliseconds kExampleTimeout = Scaled(std::chrono::seconds(30));
// For WaitWhileMoving(): a picture that keeps changing and never settles.
// The test's own time limit normally comes first.
constexpr std::chrono::milliseconds kMovingTimeout = Scaled(std::chrono::minutes(10));

// The colour as a capture shows it: 0xRRGGBB.
inline std::uint32_t Rgb(CColor c)
{
    return c.Packed() & 0xFFFFFFu;
}

// What a cell that shows no glyph exactly reads as.
constexpr char kNoGlyph = '\x7F';

// The text in `cells` cells from (x, y), drawn in `ink` over `paper` and
// shown `scale` times its size: each cell reads as the printable character
// (' ' to '~') whose glyph it shows exactly, or as kNoGlyph. A cell that
// falls off the window reads as kNoGlyph too.
inline std::string ReadText(const WindowImage& image, int x, int y, int cells, CColor ink,
                            CColor paper, int scale = 1)
{
    // One cell of every printable character, drawn once.
    static const std::vector<CImage> glyphs = [] {
        std::vector<CImage> all;
        for (char c = ' '; c <= '~'; ++c) {
            CImage cell(kTextAdvance, kTextLineHeight, CColor(0, 0, 0, 0));
            const char text[2] = {c, '\0'};
            DrawText(cell, 0, 0, text, CColor(255, 255, 255, 255));
            all.push_back(cell);
        }
        return all;
    }();
    std::string text;
    for (int i = 0; i < cells; ++i) {
        const int left = x + i * kTextAdvance * scale;
        char found = kNoGlyph;
        if (left >= 0 && y >= 0 && left + kTextAdvance * scale <= image.width &&
            y + kTextLineHeight * scale <= image.height) {
            for (std::size_t g = 0; g < glyphs.size() && found == kNoGlyph; ++g) {
                bool same = true;
                for (int py = 0; py < kTextLineHeight * scale && same; ++py)
                    for (int px = 0; px < kTextAdvance * scale && same; ++px) {
                        const bool set = glyphs[g].GetPixel(px / scale, py / scale).a != 0;
                        same = image.At(left + px, y + py) == Rgb(set ? ink : paper);
                    }
                if (same)
                    found = static_cast<char>(' ' + static_cast<int>(g));
            }
        }
        text += found;
    }
    return text;
}

// The capture as an opaque image.
inline CImage ToImage(const WindowImage& image)
{
    CImage out(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.SetPixel(x, y, CColor(0xFF000000u | image.At(x, y)));
    return out;
}

// With GLOWFIELD_DOC_SHOTS naming a folder, the capture goes there as the
// PNG `name`: how the pictures of the documentation are taken. All of it, or
// its top-left width x height pixels.
inline void SaveDocShot(const WindowImage& image, const std::string& name, int width = 0,
                        int height = 0)
{
    const char* folder = std::getenv("GLOWFIELD_DOC_SHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    const CImage whole = ToImage(image);
    CImage shot(width > 0 ? width : whole.Width(), height > 0 ? height : whole.Height());
    DrawImage(shot, 0, 0, whole);
    std::string error;
    EXPECT_TRUE(shot.SavePng((std::string(folder) + "/" + name).c_str(), &error)) << error;
}

using Check = std::function<std::string(const WindowImage&)>;

// An example on its own X server, its window found by title. The pointer
// starts off the window, so the example sees no motion until the test moves
// it. No window manager gives the window the keyboard: the first WaitFor
// that finds it as wanted takes the keyboard for it.
class ExampleWindow {
public:
    ExampleWindow(std::string title, std::vector<std::string> argv, Env env = {})
        : title_(std::move(title)),
          run_(WindowRun::Options{std::move(argv), std::move(env), false, {{1010, 760}}})
    {
    }

    // Polls the window until `check` finds nothing wrong: "" then, and
    // Shown() is that capture; else what was wrong last.
    std::string WaitFor(const Check& check)
    {
        const std::string result = run_.WaitForPicture(
            title_,
            [&](const WindowImage& image) {
                std::string wrong = check(image);
                if (wrong.empty())
                    shown_ = image;
                return wrong;
            },
            kExampleTimeout);
        if (result.empty() && !focused_) {
            Xdotool({"windowfocus", "--sync", std::to_string(run_.Window())});
            focused_ = true;
        }
        return result;
    }
    // The same for a picture that takes as many frames as it takes, however
    // slowly they come (a rally): polls for as long as the window's picture
    // keeps changing, and gives up once it has stood still for
    // kExampleTimeout, when the program has stopped.
    std::string WaitWhileMoving(const Check& check)
    {
        // The window itself within the usual bound.
        const std::string shown = run_.WaitForPicture(
            title_, [](const WindowImage&) { return std::string(); }, kExampleTimeout);
        if (!shown.empty())
            return shown;
        std::vector<std::uint32_t> last;
        auto moved = std::chrono::steady_clock::now();
        std::string still;
        const std::string result = run_.WaitForPicture(
            title_,
            [&](const WindowImage& image) {
                std::string wrong = check(image);
                const auto now = std::chrono::steady_clock::now();
                if (wrong.empty() || image.pixels != last) {
                    last = image.pixels;
                    moved = now;
                } else if (now - moved > kExampleTimeout) {
                    // Accepted only to end the polling.
                    still = "the picture stood still: " + wrong;
                    return std::string();
                }
                if (wrong.empty())
                    shown_ = image;
                return wrong;
            },
            kMovingTimeout);
        if (!still.empty())
            return still;
        if (result.empty() && !focused_) {
            Xdotool({"windowfocus", "--sync", std::to_string(run_.Window())});
            focused_ = true;
        }
        return result;
    }
    const WindowImage& Shown() const { return shown_; }

    void Key(const std::string& key) { Xdotool({"key", key}); }
    void KeyDown(const std::string& key) { Xdotool({"keydown", key}); }
    void KeyUp(const std::string& key) { Xdotool({"keyup", key}); }
    void Type(const std::string& text) { Xdotool({"type", text}); }
    void Click(int button) { Xdotool({"click", std::to_string(button)}); }
    void MoveTo(int x, int y) { run_.MoveTo(x, y); }
    void Press(int button) { run_.Press(button); }
    void Release(int button) { run_.Release(button); }
    void Xdotool(const std::vector<std::string>& args) { run_.Xdotool(args); }
    // The program itself, to signal.
    Process& Program() { return run_.Program(); }

    // The close request a window manager sends, and the end.
    ProcessResult Close() { return run_.Close(kExampleTimeout); }
    // The end, however it comes.
    ProcessResult Wait() { return run_.Program().Wait(kExampleTimeout); }
    // Escape, and the end.
    ProcessResult Escape()
    {
        Key("Escape");
        return Wait();
    }

private:
    std::string title_;
    WindowRun run_;
    WindowImage shown_;
    bool focused_ = false;
};

} // namespace testsupport
