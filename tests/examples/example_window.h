#pragma once

// What the tests of the games and effects share: one example on its own X
// server with the keyboard given to its window, the built-in font's text read
// back off a capture, and the documentation's pictures.

#include "tests/harness/process.h"
#include "tests/harness/timeouts.h"
#include "tests/harness/window_run.h"
#include "tests/harness/x11.h"
#include <glowfield/color.h>
#include <glowfield/image.h>
#include <glowfield/text.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Generous: it only matters when something hangs, or under a sanitizer.
constexpr std::chrono::milliseconds kExampleTimeout = Scaled(std::chrono::seconds(30));

inline std::uint32_t Rgb(CColor c)
{
    return c.Packed() & 0xFFFFFFu;
}

// A capture as an opaque image, for saving and for comparing with pictures
// drawn by the framework.
inline CImage ToImage(const WindowImage& capture)
{
    CImage image(capture.width, capture.height);
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            image.SetPixel(x, y, CColor(0xFF000000u | capture.At(x, y)));
    return image;
}

// With GLOWFIELD_DOC_SHOTS naming a folder, the capture goes there as
// `name`, the picture of the documentation: all of it, or its top-left
// width x height pixels.
inline void SaveDocShot(const WindowImage& capture, const std::string& name, int width = 0,
                        int height = 0)
{
    const char* folder = std::getenv("GLOWFIELD_DOC_SHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    const CImage whole = ToImage(capture);
    CImage shot(width > 0 ? width : whole.width, height > 0 ? height : whole.height);
    DrawImage(shot, 0, 0, whole);
    std::string error;
    EXPECT_TRUE(shot.SavePng((std::string(folder) + "/" + name).c_str(), &error)) << error;
}

// The text in `colour` in the built-in font, shown `scale` times its size,
// that starts with the cell whose top-left window pixel is (x, y): cell after
// cell, each the one printable character whose glyph it shows exactly (the
// rest of the cell in any other colour), up to the first that is none or
// the third space in a row; trailing spaces are dropped.
inline std::string ReadText(const WindowImage& capture, int x, int y, CColor colour, int scale = 1)
{
    std::string text;
    for (int cx = x;; cx += kTextAdvance * scale) {
        std::optional<char> found;
        for (char c = ' '; c <= '~' && !found; ++c) {
            CImage glyph(kTextAdvance, kTextLineHeight, CColor(0, 0, 0, 0));
            const char one[2] = {c, '\0'};
            DrawText(glyph, 0, 0, one, colour);
            bool same = true;
            for (int gy = 0; gy < kTextLineHeight && same; ++gy)
                for (int gx = 0; gx < kTextAdvance && same; ++gx) {
                    const int wx = cx + gx * scale;
                    const int wy = y + gy * scale;
                    if (wx >= capture.width || wy >= capture.height) {
                        same = false;
                        break;
                    }
                    const bool set = glyph.GetPixel(gx, gy).a != 0;
                    same = set == (capture.At(wx, wy) == Rgb(colour));
                }
            if (same)
                found = c;
        }
        if (found)
            text += *found;
        if (!found || (text.size() >= 3 && text.compare(text.size() - 3, 3, "   ") == 0)) {
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            return text;
        }
    }
}

// One example on its own X server, the window found by its title.
class ExampleWindow {
public:
    ExampleWindow(std::vector<std::string> argv, std::string title)
        : title_(std::move(title)), run_(WindowRun::Options{std::move(argv), {}, false, {}})
    {
    }

    // Polls the window until `differences` of a capture is "" and gives the
    // keyboard to it; "" then, else what differed last. `shot` is the
    // accepted capture.
    std::string WaitFor(const std::function<std::string(const WindowImage&)>& differences,
                        WindowImage* shot = nullptr)
    {
        WindowImage accepted;
        const std::string result = run_.WaitForPicture(
            title_,
            [&](const WindowImage& image) {
                std::string d = differences(image);
                if (d.empty())
                    accepted = image;
                return d;
            },
            kExampleTimeout);
        if (result.empty() && !focused_) {
            run_.Xdotool({"windowfocus", "--sync", std::to_string(run_.Window())});
            focused_ = true;
        }
        if (shot != nullptr)
            *shot = accepted;
        return result;
    }

    // xdotool with these arguments: "key", "space"; "keydown", "w", ...
    void Xdotool(const std::vector<std::string>& args) { run_.Xdotool(args); }
    void MoveTo(int x, int y) { run_.MoveTo(x, y); }
    void Press(int button) { run_.Press(button); }
    void Release(int button) { run_.Release(button); }

    // The close request a window manager sends, and the end.
    ProcessResult Close() { return run_.Close(kExampleTimeout); }
    // Escape, and the end.
    ProcessResult Escape()
    {
        run_.Xdotool({"key", "Escape"});
        return run_.Program().Wait(kExampleTimeout);
    }

private:
    std::string title_;
    WindowRun run_;
    bool focused_ = false;
};

} // namespace testsupport
