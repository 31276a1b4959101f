#pragma once

// Input scripts: the text files that GLOWFIELD_RECORD writes and
// GLOWFIELD_REPLAY reads. One line a thing, each stamped with its frame (the
// number of frames presented before the CInput::Update that takes it):
//
//     # comments and blank lines are skipped
//     seed 1234                        g_random's seed, before any framed line
//     12 key down A                    by its name in CInput (kKeyA)
//     12 key down A code q repeat      a key code other than the US one
//     13 key up A
//     14 text "h\xC3\xA9 ok\n"         UTF-8; escapes \\ \" \n \r \t \xHH
//     15 motion 100 20                 buffer pixels
//     15 button down left 100 20       left, right, middle or a number
//     16 button up left 100 20
//     17 wheel 0 -1                    x, y: up and right positive
//     18 focus lost                    or gained
//     19 quit
//     expect 20 pong-20.png            the 20th frame presented, exactly
//     expect 30 b.png tolerance 2 pixels 10
//
// Gamepads, by player place (0 .. 3), buttons and axes by SDL2's names:
//
//     0 pad 0 present held start       there when the game first asked
//     5 pad 1 added held a axis leftx -32768   plugged in; what was down
//     6 pad 1 button down dpup         a b x y back guide start leftstick
//     7 pad 1 button up dpup             rightstick leftshoulder
//                                        rightshoulder dpup dpdown dpleft
//                                        dpright
//     8 pad 1 axis lefty 32767         leftx lefty rightx righty lefttrigger
//                                        righttrigger: -32768 ... 32767
//     9 pad 1 removed
//
// A pad plugged in takes the lowest free place; the other lines name a pad
// that is connected; present lines come before every other pad line.
//
// A check's picture is named relative to the script's folder. Frames never
// go back from one line to the next; nothing follows a quit line.

#include <glowfield/gamepad.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace script {

struct Event {
    std::uint64_t frame;
    SDL_Event event;
};

// What happened to a gamepad, by its player's place.
struct PadEvent {
    enum Kind : int { kAdded, kPresent, kRemoved, kButtonDown, kButtonUp, kAxis };
    Kind kind;
    int player;
    int control;        // the button or the axis
    std::int16_t value; // the axis' value
    // Added or present: the buttons already down and where the axes are.
    std::uint32_t held;
    std::int16_t axes[CGamepads::kAxisCount];
};

struct PadLine {
    std::uint64_t frame;
    PadEvent pad;
};

struct Check {
    std::uint64_t frame;
    std::string picture;  // as written in the script
    int tolerance;        // per channel
    std::int64_t allowed; // pixels that may differ beyond it
    int line;
};

struct Script {
    std::uint32_t seed;
    std::vector<Event> events;
    std::vector<PadLine> pads;
    std::vector<Check> checks;
    std::uint64_t lastFrame; // of any line; 0 for none
    bool quits;              // ends with a quit line
};

// Reads a whole script. On a fault returns false with one line in `error`:
// "<name>:<line>: <what>", naming what it read only in printable ASCII.
bool Parse(const std::string& text, const std::string& name, Script& script, std::string& error);

// The line of an event that CInput::Update takes, without its frame and
// newline ("key down A"); "" for an event it ignores.
std::string Format(const SDL_Event& event);

// The line of a gamepad's event, without its frame and newline
// ("pad 0 button down a").
std::string Format(const PadEvent& pad);

// SDL2's names of the buttons and axes ("a", "leftx").
const char* PadButtonName(int button);
const char* PadAxisName(int axis);

// Text as a quoted script string: UTF-8 as it is, with the escapes above
// for quotes, backslashes, control characters and bytes that are not UTF-8.
std::string Quote(const std::string& text);

// A key's name ("A", "Left", "Keypad0"), or "" for a key without one.
const char* KeyName(std::int32_t key);
// The key code a key gives on a US layout without Shift.
std::int32_t UsKeyCode(std::int32_t key);

} // namespace script
