// Paint: a canvas to draw on with the mouse and the keyboard.
//
//   B            brush: hold the left button and drag
//   N            line: press where it starts, let go where it ends
//   R            rectangle: drag from one corner to the other (filled)
//   T            triangle: click its three corners (filled)
//   X            text: click where it goes, then type; Backspace takes a
//                character back, Return starts the next line, Escape (or a
//                click elsewhere) ends the typing
//   1 ... 9, 0   the colours (0 is the white of the paper)
//   mouse wheel  the brush's size, which lines use as well
//   right button drops a line, rectangle or triangle half drawn
//   C            clears the canvas
//   S, L         save the canvas as a PNG, load it back
//   Escape       ends the program, as closing the window does
//
// The PNG's name is the first argument, else the environment variable
// GLOWFIELD_PAINT_FILE, else glowfield-paint.png in the current folder:
//
//   glowfield-paint picture.png
//
// The line of keys at the bottom is in DejaVu Sans, a TrueType font shipped
// beside the program with its licence (GLOWFIELD_PAINT_FONT names another),
// drawn only inside its panel, with the clip rectangle. Without the font it is in the built-in
// font, and the reason is printed.
//
// The canvas is an image of its own. Every frame it is copied into a second
// image, the shape being drawn is drawn there (the same call that later draws
// it onto the canvas, so what is seen is what is kept), and that goes to the
// screen with the bar of keys and messages below it.
#include <glowfield/glowfield.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
constexpr std::int32_t kBarHeight = 24;
constexpr std::int32_t kCanvasHeight = kHeight - kBarHeight;
constexpr std::int32_t kMaxSize = 60;

const CColor kPaper(255, 255, 255, 255);
const CColor kBar(40, 42, 54, 255);
const CColor kHelpText(150, 155, 175, 255);
const CColor kStatusText(235, 235, 240, 255);
const CColor kCursor(128, 128, 128, 255);

// On the keys 1 to 9, then 0.
const CColor kPalette[10] = {
    CColor(20, 20, 20, 255),   CColor(220, 40, 40, 255),
    CColor(245, 140, 20, 255), CColor(250, 210, 40, 255),
    CColor(50, 170, 70, 255),  CColor(30, 170, 180, 255),
    CColor(40, 90, 220, 255),  CColor(140, 60, 190, 255),
    CColor(130, 80, 40, 255),  kPaper,
};

const char kHelp[] = "B brush  N line  R rectangle  T triangle  X text  1-9,0 colour  "
                     "wheel size  C clear  S save  L load";
// The same in the TrueType font, with its own punctuation (UTF-8).
const char kFontHelp[] =
    "B brush \xC2\xB7 N line \xC2\xB7 R rectangle \xC2\xB7 T triangle \xC2\xB7 X text "
    "\xC2\xB7 1\xE2\x80\x93"
    "9, 0 colour \xC2\xB7 wheel: size \xC2\xB7 C clear \xC2\xB7 S save "
    "\xC2\xB7 L load \xC2\xB7 Esc quits";
constexpr float kFontHeight = 12.0f;
constexpr std::int32_t kHelpPanelHeight = 11;

enum class Tool { kBrush, kLine, kRectangle, kTriangle, kText };
const char* const kToolNames[] = {"brush", "line", "rectangle", "triangle", "text"};

struct Point {
    std::int32_t x, y;
};

// Filled circles of radius r from a to b, one at every pixel step along the
// longer axis: however far the mouse went between two frames, the stroke has
// no gaps.
void Stroke(CImage& canvas, Point a, Point b, std::int32_t r, CColor colour)
{
    const std::int32_t dx = b.x - a.x;
    const std::int32_t dy = b.y - a.y;
    const std::int32_t steps = std::max(std::abs(dx), std::abs(dy));
    for (std::int32_t i = 0; i <= steps; ++i) {
        // i / steps of the way, to the nearest pixel.
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const auto x = static_cast<std::int32_t>(std::lround(a.x + dx * t));
        const auto y = static_cast<std::int32_t>(std::lround(a.y + dy * t));
        FillCircle(canvas, x, y, r, colour);
    }
}

// Filled, both corners included, given in any order (FillRect leaves out its
// far corner's row and column).
void FillBox(CImage& canvas, Point a, Point b, CColor colour)
{
    FillRect(canvas, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
             std::max(a.y, b.y) + 1, colour);
}

// The line, rectangle or triangle with these corners and the pointer as its
// last one: the preview while it is drawn, and the shape when it is done.
void DrawShape(CImage& target, Tool tool, const std::vector<Point>& corners, Point pointer,
               std::int32_t size, CColor colour)
{
    if (corners.empty())
        return;
    if (tool == Tool::kLine)
        Stroke(target, corners[0], pointer, size, colour);
    else if (tool == Tool::kRectangle)
        FillBox(target, corners[0], pointer, colour);
    else if (tool == Tool::kTriangle && corners.size() == 1)
        Stroke(target, corners[0], pointer, 0, colour);
    else if (tool == Tool::kTriangle)
        FillTriangle(target, corners[0].x, corners[0].y, corners[1].x, corners[1].y, pointer.x,
                     pointer.y, colour);
}

// Takes the last character (all its UTF-8 bytes) off the text.
void TakeBackCharacter(std::string& text)
{
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

// The help line's font: GLOWFIELD_PAINT_FONT, else the first that loads of
// where it is installed and where the build put it. Empty, with the reason
// printed, when there is none.
CFont HelpFont()
{
    std::vector<std::string> paths;
    const char* named = std::getenv("GLOWFIELD_PAINT_FONT");
    if (named != nullptr && *named != '\0') {
        paths.push_back(named);
    } else {
#ifdef GLOWFIELD_PAINT_FONT_INSTALLED
        paths.push_back(GLOWFIELD_PAINT_FONT_INSTALLED);
#endif
#ifdef GLOWFIELD_PAINT_FONT_BUILT
        paths.push_back(GLOWFIELD_PAINT_FONT_BUILT);
#endif
    }
    CFont font;
    std::string firstError;
    for (const std::string& path : paths) {
        std::string error;
        if (font.LoadTrueType(path.c_str(), kFontHeight, &error))
            return font;
        if (firstError.empty())
            firstError = error;
    }
    if (!firstError.empty())
        std::fprintf(stderr, "glowfield-paint: %s; the keys are shown in the built-in font\n",
                     firstError.c_str());
    return font;
}

// The help line in `font`, kept inside its panel [left, right) x [top,
// top + 11) of the bar by the screen's clip rectangle (the tails of g and y
// reach below it); in the built-in font without one.
void DrawHelp(const CFont& font, std::int32_t left, std::int32_t right)
{
    if (font.Empty()) {
        DrawText(left, kCanvasHeight + 3, kHelp, kHelpText);
        return;
    }
    const std::int32_t top = kCanvasHeight + 1;
    SetClip(left, top, right, top + kHelpPanelHeight);
    DrawText(font, left, top, kFontHelp, kHelpText);
    ResetClip();
}

std::string FileName(int argc, char* argv[])
{
    if (argc > 1)
        return argv[1];
    const char* fromEnvironment = std::getenv("GLOWFIELD_PAINT_FILE");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return "glowfield-paint.png";
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string file = FileName(argc, argv);

    g_screen.Init("Glowfield paint", kWidth, kHeight);
    g_screen.CreateBuffer();

    CImage canvas(kWidth, kCanvasHeight, kPaper);
    CImage view;
    Tool tool = Tool::kBrush;
    int colourIndex = 0;
    std::int32_t size = 4;
    std::string message = "file: " + file;
    const CFont helpFont = HelpFont();

    bool painting = false;      // the brush is down
    Point last = {0, 0};        // where the brush was in the frame before
    std::vector<Point> corners; // of the line, rectangle or triangle being drawn
    bool typing = false;
    Point caret = {0, 0};
    std::string typed; // not yet on the canvas
    Point pointer = {0, 0};
    bool pointerSeen = false; // until it first moves, the pointer is nowhere

    bool running = true;
    while (running && !g_input.QuitRequested()) {
        const CColor colour = kPalette[colourIndex];

        auto finishTyping = [&]() {
            DrawText(canvas, caret.x, caret.y, typed.c_str(), colour);
            typed.clear();
        };

        // Keys typed into text this frame are not tools (nor is the Escape
        // that ends the typing the end of the program).
        bool keysWereText = typing;
        // What happened since the last frame, in the order it happened: a
        // stroke ends where the button went up, however far the pointer went
        // after that, and text is edited as it was typed. The mouse comes
        // before the tool keys below, so a shape let go of in the frame that
        // picks another tool is still drawn.
        for (const CInput::Event& e : g_input.Events()) {
            const bool left = e.button == CInput::kLeftButton;
            if (e.type == CInput::Event::kMotion || e.type == CInput::Event::kButtonDown ||
                e.type == CInput::Event::kButtonUp) {
                pointer = {e.x, e.y};
                pointerSeen = true;
            }
            const bool onCanvas = pointer.y >= 0 && pointer.y < kCanvasHeight;
            if (e.type == CInput::Event::kButtonDown && e.button == CInput::kRightButton)
                corners.clear();
            const bool pressed = e.type == CInput::Event::kButtonDown && left && onCanvas;
            const bool released = e.type == CInput::Event::kButtonUp && left;
            switch (tool) {
            case Tool::kBrush:
                if (pressed) {
                    painting = true;
                    last = pointer;
                }
                if (painting && e.type != CInput::Event::kKeyDown &&
                    e.type != CInput::Event::kText) {
                    Stroke(canvas, last, pointer, size, colour);
                    last = pointer;
                }
                if (released)
                    painting = false;
                break;
            case Tool::kLine:
            case Tool::kRectangle:
                if (pressed)
                    corners = {pointer};
                if (released && !corners.empty()) {
                    DrawShape(canvas, tool, corners, pointer, size, colour);
                    corners.clear();
                }
                break;
            case Tool::kTriangle:
                if (pressed && corners.size() == 2) {
                    DrawShape(canvas, tool, corners, pointer, size, colour);
                    corners.clear();
                } else if (pressed) {
                    corners.push_back(pointer);
                }
                break;
            case Tool::kText:
                if (pressed) {
                    if (typing)
                        finishTyping();
                    typing = true;
                    caret = pointer;
                }
                break;
            }
            // While text is typed, the keys are text; Backspace and Return
            // act again as the OS repeats them.
            if (!typing)
                continue;
            keysWereText = true;
            if (e.type == CInput::Event::kText) {
                typed += e.text;
            } else if (e.type == CInput::Event::kKeyDown && e.key == CInput::kKeyBackspace) {
                TakeBackCharacter(typed);
            } else if (e.type == CInput::Event::kKeyDown && e.key == CInput::kKeyReturn) {
                finishTyping();
                caret.y += kTextLineHeight;
            } else if (e.type == CInput::Event::kKeyDown && e.key == CInput::kKeyEscape &&
                       !e.repeat) {
                finishTyping();
                typing = false;
            }
        }
        // A button let go of while the window lost the focus ends the stroke.
        painting = painting && g_input.ButtonHeld(CInput::kLeftButton);
        const bool onCanvas = pointer.y >= 0 && pointer.y < kCanvasHeight;

        if (!keysWereText) {
            if (g_input.KeyPressed(CInput::kKeyEscape))
                running = false;
            const Tool before = tool;
            if (g_input.KeyCodePressed('b'))
                tool = Tool::kBrush;
            if (g_input.KeyCodePressed('n'))
                tool = Tool::kLine;
            if (g_input.KeyCodePressed('r'))
                tool = Tool::kRectangle;
            if (g_input.KeyCodePressed('t'))
                tool = Tool::kTriangle;
            if (g_input.KeyCodePressed('x'))
                tool = Tool::kText;
            if (tool != before) {
                corners.clear();
                painting = false;
            }
            // The digit row: kKey1 ... kKey9, then kKey0.
            for (int i = 0; i < 10; ++i)
                if (g_input.KeyPressed(CInput::kKey1 + i))
                    colourIndex = i;
            if (g_input.KeyCodePressed('c'))
                canvas = CImage(kWidth, kCanvasHeight, kPaper);
            if (g_input.KeyCodePressed('s')) {
                std::string error;
                if (canvas.SavePng(file.c_str(), &error)) {
                    message = "saved " + file;
                } else {
                    message = error;
                    std::fprintf(stderr, "glowfield-paint: %s\n", error.c_str());
                }
            }
            if (g_input.KeyCodePressed('l')) {
                CImage loaded;
                std::string error;
                if (loaded.LoadPng(file.c_str(), &error)) {
                    // A picture of another size is cut off, or laid on paper.
                    canvas = CImage(kWidth, kCanvasHeight, kPaper);
                    DrawImage(canvas, 0, 0, loaded);
                    message = "loaded " + file;
                } else {
                    message = error;
                    std::fprintf(stderr, "glowfield-paint: %s\n", error.c_str());
                }
            }
        }
        size = std::clamp(size + g_input.WheelY(), 0, kMaxSize);

        // The canvas with what is being drawn on it, then the bar.
        view = canvas;
        DrawShape(view, tool, corners, pointer, size, colour);
        if (typing) {
            DrawText(view, caret.x, caret.y, typed.c_str(), colour);
            const std::int32_t x = caret.x + TextWidth(typed.c_str());
            FillBox(view, {x, caret.y}, {x, caret.y + kTextLineHeight - 1}, kCursor);
        }
        DrawImage(0, 0, view);
        if (pointerSeen && onCanvas && (tool == Tool::kBrush || tool == Tool::kLine))
            DrawCircle(pointer.x, pointer.y, size, kCursor);

        FillRect(0, kCanvasHeight, kWidth, kHeight, kBar);
        DrawHelp(helpFont, 4, kWidth - 4);
        const std::int32_t statusY = kCanvasHeight + 3 + kTextLineHeight + 2;
        FillRect(4, statusY, 16, statusY + 7, colour);
        DrawRect(3, statusY - 1, 16, statusY + 7, kHelpText);
        char status[64];
        std::snprintf(status, sizeof status, "%-9s  size %-2d  ",
                      kToolNames[static_cast<int>(tool)], static_cast<int>(size));
        DrawText(22, statusY, (status + message).c_str(), kStatusText);

        g_screen.Present();
        g_input.WaitForNextFrame(60);
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
