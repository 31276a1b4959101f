// A window for the input tests: shows a width x height frame buffer at a
// scale, every pixel a colour of its own, and after each Update() that saw
// anything writes one line to the log file it is given:
//   u=<n> held=<keys> pressed=<keys> released=<keys> codes=<key codes pressed>
//   text=<hex bytes> wheel=<x>,<y> middle=<held><pressed><released>
//   mouse=<x>,<y> repeats=<key repeats SDL2 delivered so far>
//   order=<the frame's events: t text, k<key> a key down, r after it a
//   repeat, d/u<bit> a button down/up, m a move> rep=<KeyRepeatCount, all keys>
//   field=<hex of a text field edited by those events> held3=<ButtonHeld bits>
//   rel3=<ButtonReleased bits> fs=<the latest SetFullscreen's result><Fullscreen()>
//   settings=<SetIcon's and SetVSync's results, after F10>
// F11 turns fullscreen on and off; F10 sets an icon, a new title (with
// " (icon)" after it), hides the cursor and turns vsync on.
// The field starts as "abcdefghijklmnopqrstuvwxyz0123456789": characters go
// in at its end, Backspace takes one back.
// Usage: glowfield_input_window <log> <width> <height> <scale> [resizable] [slow]
// (slow: two frames a second, so that quick input lands in one frame)
#include <glowfield/glowfield.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int g_repeats = 0;

// Counts the repeats SDL2 sends, so a test knows the OS did repeat a key
// that the input state must not count as pressed again.
int CountRepeats(void* /*data*/, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && event->key.repeat != 0)
        ++g_repeats;
    return 0;
}

// Never black, so the picture can be told from the bars around it.
CColor PixelColour(int x, int y)
{
    return CColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                  static_cast<std::uint8_t>(0x80 | ((x * 7 + y * 13) & 0x7F)), 255);
}

std::string Keys(bool (CInput::*test)(std::int32_t) const)
{
    std::string out;
    for (int k = 0; k < CInput::kKeyCount; ++k)
        if ((g_input.*test)(k))
            out += (out.empty() ? "" : ",") + std::to_string(k);
    return out.empty() ? "-" : out;
}

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (const char c : bytes) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(c));
        hex += byte;
    }
    return hex;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s log width height scale [resizable]\n", argv[0]);
        return 2;
    }
    std::FILE* log = std::fopen(argv[1], "w");
    if (log == nullptr)
        return 2;
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int scale = std::atoi(argv[4]);
    bool resizable = false;
    std::uint32_t rate = 200;
    for (int i = 5; i < argc; ++i) {
        resizable = resizable || std::strcmp(argv[i], "resizable") == 0;
        if (std::strcmp(argv[i], "slow") == 0)
            rate = 2;
    }
    std::string field = "abcdefghijklmnopqrstuvwxyz0123456789";
    bool fullscreenSet = false;
    std::string settings = "-";

    g_screen.Init("Glowfield input", width, height, scale, resizable ? CScreen::kResizable : 0);
    g_screen.CreateBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            g_screen.SetPixel(x, y, PixelColour(x, y));
    SDL_AddEventWatch(CountRepeats, nullptr);

    int lastX = g_input.mouseX;
    int lastY = g_input.mouseY;
    for (long n = 0; !g_input.QuitRequested(); ++n) {
        g_screen.Present();
        g_input.WaitForNextFrame(rate);
        g_input.Update();
        std::string order;
        int repeats = 0;
        for (const CInput::Event& e : g_input.Events()) {
            if (!order.empty())
                order += ",";
            switch (e.type) {
            case CInput::Event::kText:
                order += "t";
                field += e.text;
                break;
            case CInput::Event::kKeyDown:
                order += "k" + std::to_string(e.key) + (e.repeat ? "r" : "");
                if (e.key == CInput::kKeyBackspace && !field.empty())
                    field.pop_back();
                break;
            case CInput::Event::kButtonDown:
            case CInput::Event::kButtonUp:
                order +=
                    (e.type == CInput::Event::kButtonDown ? "d" : "u") + std::to_string(e.button);
                break;
            case CInput::Event::kMotion:
                order += "m";
                break;
            }
        }
        for (int k = 0; k < CInput::kKeyCount; ++k)
            repeats += g_input.KeyRepeatCount(k);
        if (g_input.KeyPressed(CInput::kKeyF11))
            fullscreenSet = g_screen.SetFullscreen(!g_screen.Fullscreen());
        if (g_input.KeyPressed(CInput::kKeyF10)) {
            const CImage icon(32, 32, CColor(255, 0, 0));
            settings = std::string(g_screen.SetIcon(icon) ? "1" : "0") +
                       (g_screen.SetVSync(true) ? "1" : "0");
            g_screen.SetTitle("Glowfield input (icon)");
            g_screen.ShowCursor(false);
        }
        int held = 0;
        int let = 0;
        for (const std::uint8_t bit :
             {CInput::kLeftButton, CInput::kRightButton, CInput::kMiddleButton}) {
            held |= g_input.ButtonHeld(bit) ? bit : 0;
            let |= g_input.ButtonReleased(bit) ? bit : 0;
        }
        const std::string text = g_input.TextTyped();
        const std::string pressed = Keys(&CInput::KeyPressed);
        const std::string released = Keys(&CInput::KeyReleased);
        const bool middle = g_input.ButtonPressed(CInput::kMiddleButton) ||
                            g_input.ButtonReleased(CInput::kMiddleButton);
        if (pressed == "-" && released == "-" && text.empty() && g_input.WheelX() == 0 &&
            g_input.WheelY() == 0 && !middle && g_input.mouseX == lastX &&
            g_input.mouseY == lastY && n != 0 && order.empty() && let == 0)
            continue;
        lastX = g_input.mouseX;
        lastY = g_input.mouseY;
        std::string codes;
        for (int k = 0; k < CInput::kKeyCount; ++k)
            if (g_input.KeyPressed(k))
                codes += (codes.empty() ? "" : ",") + std::to_string(g_input.KeyCode(k));
        const std::string hex = Hex(text);
        std::fprintf(
            log,
            "u=%ld held=%s pressed=%s released=%s codes=%s text=%s wheel=%d,%d "
            "middle=%d%d%d mouse=%d,%d repeats=%d order=%s rep=%d field=%s held3=%d "
            "rel3=%d fs=%d%d settings=%s\n",
            n, Keys(&CInput::KeyHeld).c_str(), pressed.c_str(), released.c_str(),
            codes.empty() ? "-" : codes.c_str(), hex.empty() ? "-" : hex.c_str(), g_input.WheelX(),
            g_input.WheelY(), g_input.ButtonHeld(CInput::kMiddleButton) ? 1 : 0,
            g_input.ButtonPressed(CInput::kMiddleButton) ? 1 : 0,
            g_input.ButtonReleased(CInput::kMiddleButton) ? 1 : 0, g_input.mouseX, g_input.mouseY,
            g_repeats, order.empty() ? "-" : order.c_str(), repeats, Hex(field).c_str(), held, let,
            fullscreenSet ? 1 : 0, g_screen.Fullscreen() ? 1 : 0, settings.c_str());
        std::fflush(log);
    }
    g_screen.Shutdown();
    std::fclose(log);
    return 0;
}
