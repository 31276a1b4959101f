// A small game for the replay tests: each frame it prints what it read of
// the input, the time and g_random, and draws that into its picture, so a
// test can see which events arrived at which frame, and in which order. Arguments, in any order:
//   rate N     WaitForNextFrame(N) after each frame (60 without)
//   seed N     g_random.Seed(N) at the start
//   frames N   ends by itself after N frames
//   stall      never presents a frame
//   stubborn   goes on past a quit request (Escape still ends it)
//   nobuffer   presents without a frame buffer, drawing nothing
//   pads N     first asks for gamepads before the Update of frame N, and
//              prints every player's pad then (asked=) and after every
//              Update from then on (pads=)
//   drive      plugs in SDL2 virtual pads and works them, frame by frame
//              (one is plugged in before the first ask)
#include <glowfield/glowfield.h>

#include "tests/kit/virtual_pad.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Every player's pad: connected, held, pressed and released buttons (bits
// in hexadecimal) and the axes as AxisValue gives them.
std::string Pads()
{
    std::string all;
    for (int p = 0; p < CGamepads::kMaxPlayers; ++p) {
        unsigned held = 0, pressed = 0, released = 0;
        for (int b = 0; b < CGamepads::kButtonCount; ++b) {
            const auto button = static_cast<CGamepads::Button>(b);
            held |= g_gamepads.ButtonHeld(p, button) ? 1u << b : 0u;
            pressed |= g_gamepads.ButtonPressed(p, button) ? 1u << b : 0u;
            released |= g_gamepads.ButtonReleased(p, button) ? 1u << b : 0u;
        }
        char pad[64];
        std::snprintf(pad, sizeof pad, "%d:%x:%x:%x", g_gamepads.Connected(p) ? 1 : 0, held,
                      pressed, released);
        all += (p == 0 ? "" : "/") + std::string(pad);
        for (int a = 0; a < CGamepads::kAxisCount; ++a) {
            char axis[32];
            std::snprintf(axis, sizeof axis, ":%a",
                          double{g_gamepads.AxisValue(p, static_cast<CGamepads::Axis>(a))});
            all += axis;
        }
    }
    return all;
}

// An SDL2 virtual joystick with the game controller layout.
class Pad {
public:
    Pad() : joystick_(testsupport::PlugVirtualPad("Glowfield probe pad"))
    {
        if (joystick_ == nullptr) {
            std::fprintf(stderr, "probe: no virtual pad: %s\n", SDL_GetError());
            std::exit(3);
        }
    }
    void Button(CGamepads::Button b, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void Axis(CGamepads::Axis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
    void Unplug() { testsupport::UnplugVirtualPad(joystick_); }

private:
    SDL_Joystick* joystick_ = nullptr;
};

// What the pads do before the Update of frame n.
void Drive(long n, std::unique_ptr<Pad>& first, std::unique_ptr<Pad>& second,
           std::unique_ptr<Pad>& third)
{
    switch (n) {
    case -1:
        // Before the game asks: found held, not pressed, when it does.
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        first = std::make_unique<Pad>();
        first->Button(CGamepads::kStart, true);
        first->Axis(CGamepads::kLeftX, 20000);
        SDL_JoystickUpdate();
        break;
    case 3:
        first->Button(CGamepads::kA, true);
        first->Axis(CGamepads::kLeftY, -32768);
        break;
    case 4:
        first->Button(CGamepads::kA, false);
        first->Button(CGamepads::kStart, false);
        second = std::make_unique<Pad>();
        second->Button(CGamepads::kB, true);
        break;
    case 5:
        second->Button(CGamepads::kB, false);
        second->Axis(CGamepads::kRightTrigger, 32767);
        // One of the buttons beyond CGamepads' fifteen: not the game's.
        second->Button(static_cast<CGamepads::Button>(SDL_CONTROLLER_BUTTON_MISC1), true);
        break;
    case 6:
        first->Button(CGamepads::kX, true);
        second->Axis(CGamepads::kRightX, 5000); // within the dead zone
        break;
    case 7:
        first->Unplug(); // X still held
        break;
    case 8:
        third = std::make_unique<Pad>(); // takes the first player's place
        break;
    case 9:
        third->Button(CGamepads::kDpadUp, true);
        second->Axis(CGamepads::kLeftY, 32767);
        break;
    case 10:
        third->Button(CGamepads::kDpadUp, false);
        break;
    case 11:
        second->Unplug();
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    std::uint32_t rate = 60;
    long frames = -1;
    bool stall = false;
    bool stubborn = false;
    bool buffer = true;
    long padsFrom = -1;
    bool drive = false;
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
        else if (std::strcmp(argv[i], "pads") == 0 && more)
            padsFrom = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "drive") == 0)
            drive = true;
    }

    g_screen.Init("Glowfield replay probe", 64, 48);
    if (buffer)
        g_screen.CreateBuffer();
    g_input.StartTimer();
    std::unique_ptr<Pad> first, second, third;
    if (drive)
        Drive(-1, first, second, third);
    for (long n = 0; (stubborn || !g_input.QuitRequested()) && n != frames; ++n) {
        if (drive)
            Drive(n, first, second, third);
        const std::string asked = n == padsFrom ? Pads() : "-";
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
                    "repeats=%s delta=%d,%d moved=%d held3=%d asked=%s pads=%s\n",
                    n, double{g_input.ElapsedMs()}, double{g_input.LastFrameMs()},
                    static_cast<unsigned>(random), Keys(&CInput::KeyHeld).c_str(),
                    Keys(&CInput::KeyPressed).c_str(), Keys(&CInput::KeyReleased).c_str(),
                    text.empty() ? "-" : text.c_str(), g_input.mouseX, g_input.mouseY,
                    g_input.buttons, g_input.ButtonHeld(CInput::kMiddleButton) ? 1 : 0,
                    g_input.WheelX(), g_input.WheelY(), g_input.QuitRequested() ? 1 : 0,
                    events.empty() ? "-" : events.c_str(), repeats.empty() ? "-" : repeats.c_str(),
                    g_input.MouseDeltaX(), g_input.MouseDeltaY(), g_input.MouseMoved() ? 1 : 0,
                    heldBits, asked.c_str(), padsFrom >= 0 && n >= padsFrom ? Pads().c_str() : "-");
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
