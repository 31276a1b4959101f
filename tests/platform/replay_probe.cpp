// A small game for the replay tests: each frame it prints what it read of
// the input, the time and g_random, and draws that into its picture, so a
// test can see which events arrived at which frame, and in which order. Arguments, in any order:
//   rate N     WaitForNextFrame(N) after each frame (60 without)
//   seed N     g_random.Seed(N) at the start
//   frames N   ends by itself after N frames
//   stall      never presents a frame
//   stubborn   goes on past a quit request (Escape still ends it)
//   nobuffer   presents without a frame buffer, drawing nothing
#include <glowfield/glowfield.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Keys(bool (CInput::*query)(std::int32_t) const)
{
    std::string keys;
    for (int k = 0; k < CInput::kKeyCount; ++k)
        if ((g_input.*query)(k))
            keys += (keys.empty() ? "" : ",") + std::to_string(k);
    return keys.empty() ? "-" : keys;
}

} // namespace

int main(int argc, char* argv[])
{
    std::uint32_t rate = 60;
    long frames = -1;
    bool stall = false;
    bool stubborn = false;
    bool buffer = true;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "rate") == 0 && more)
            rate = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (std::strcmp(argv[i], "seed") == 0 && more)
            g_random.Seed(static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10)));
        else if (std::strcmp(argv[i], "frames") == 0 && more)
            frames = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "stall") == 0)
            stall = true;
        else if (std::strcmp(argv[i], "stubborn") == 0)
            stubborn = true;
        else if (std::strcmp(argv[i], "nobuffer") == 0)
            buffer = false;
    }

    g_screen.Init("Glowfield replay probe", 64, 48);
    if (buffer)
        g_screen.CreateBuffer();
    g_input.StartTimer();
    for (long n = 0; (stubborn || !g_input.QuitRequested()) && n != frames; ++n) {
        g_input.Update();
        if (g_input.KeyPressed(CInput::kKeyEscape))
            break;
        if (stall) {
            --n;
            continue;
        }
        std::string text;
        for (const char* t = g_input.TextTyped(); *t != '\0'; ++t) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*t));
            text += hex;
        }
        // The ordered events: k<key>[r] (down, r for a repeat), t<hex>, d<bit>@x,y
        // (button down), u<bit>@x,y (up), m@x,y (motion).
        std::string events;
        for (const CInput::Event& e : g_input.Events()) {
            std::string one;
            switch (e.type) {
            case CInput::Event::kKeyDown:
                one = "k" + std::to_string(e.key) + (e.repeat ? "r" : "");
                break;
            case CInput::Event::kText:
                one = "t";
                for (const char* t = e.text; *t != '\0'; ++t) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*t));
                    one += hex;
                }
                break;
            case CInput::Event::kButtonDown:
            case CInput::Event::kButtonUp:
                one = (e.type == CInput::Event::kButtonDown ? "d" : "u") +
                      std::to_string(e.button) + "@" + std::to_string(e.x) + "," +
                      std::to_string(e.y);
                break;
            case CInput::Event::kMotion:
                one = "m@" + std::to_string(e.x) + "," + std::to_string(e.y);
                break;
            }
            events += (events.empty() ? "" : ";") + one;
        }
        std::string repeats;
        for (int k = 0; k < CInput::kKeyCount; ++k)
            if (g_input.KeyRepeatCount(k) != 0)
                repeats += (repeats.empty() ? "" : ",") + std::to_string(k) + "x" +
                           std::to_string(g_input.KeyRepeatCount(k));
        int heldBits = 0;
        for (const std::uint8_t bit :
             {CInput::kLeftButton, CInput::kRightButton, CInput::kMiddleButton})
            heldBits |= g_input.ButtonHeld(bit) ? bit : 0;
        const std::uint32_t random = g_random.Next();
        std::printf("f=%ld ms=%a last=%a rand=%u held=%s pressed=%s released=%s text=%s "
                    "mouse=%d,%d buttons=%d middle=%d wheel=%d,%d quit=%d events=%s "
                    "repeats=%s delta=%d,%d moved=%d held3=%d\n",
                    n, double{g_input.ElapsedMs()}, double{g_input.LastFrameMs()},
                    static_cast<unsigned>(random), Keys(&CInput::KeyHeld).c_str(),
                    Keys(&CInput::KeyPressed).c_str(), Keys(&CInput::KeyReleased).c_str(),
                    text.empty() ? "-" : text.c_str(), g_input.mouseX, g_input.mouseY,
                    g_input.buttons, g_input.ButtonHeld(CInput::kMiddleButton) ? 1 : 0,
                    g_input.WheelX(), g_input.WheelY(), g_input.QuitRequested() ? 1 : 0,
                    events.empty() ? "-" : events.c_str(), repeats.empty() ? "-" : repeats.c_str(),
                    g_input.MouseDeltaX(), g_input.MouseDeltaY(), g_input.MouseMoved() ? 1 : 0,
                    heldBits);
        std::fflush(stdout);

        // The picture: the frame's number in grey, the pointer as a dot and
        // the random number's low bits as a colour along the top row.
        if (!buffer) {
            g_screen.Present();
            continue;
        }
        g_screen.Clear(CColor(static_cast<std::uint8_t>(n * 8), 0, 0, 255));
        FillRect(0, 0, 64, 1, CColor(random));
        if (g_input.mouseX >= 0 && g_input.mouseX < 64 && g_input.mouseY >= 0 &&
            g_input.mouseY < 48)
            g_screen.SetPixel(g_input.mouseX, g_input.mouseY, CColor(255, 255, 255, 255));
        g_screen.Present();
        g_input.WaitForNextFrame(rate);
    }
    g_screen.Shutdown();
    return 0;
}
