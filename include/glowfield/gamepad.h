#pragma once

#include <cstdint>

union SDL_Event;
struct _SDL_GameController;

// Gamepads, through SDL2's game controller API, by player: the first pad
// plugged in is player 0, the next player 1, and so on up to kMaxPlayers.
// A pad that is unplugged frees its player's place, which the next pad
// plugged in takes (the lowest free place first).
//
//   if (g_gamepads.ButtonPressed(0, CGamepads::kA)) Jump();
//   const float x = g_gamepads.AxisValue(0, CGamepads::kLeftX); // -1 .. 1
//
// Refreshed by g_input.Update(), with the keyboard's frame rules: a button
// that goes down is pressed in exactly one Update(), held until it goes up,
// and released in the Update() that sees it go up. A pad unplugged while a
// button is held releases that button in the next Update().
//
// Nothing starts until a game first asks: the first call starts SDL2's game
// controller support and takes the pads plugged in then, with their buttons
// already down counted as held, not pressed; a pad plugged in later comes in
// the same way, in the Update() that sees it arrive. Without gamepad support (SDL2
// built without it), or with no pad, every player reads as not connected:
// no buttons, axes at 0.
//
// A session recorded with GLOWFIELD_RECORD keeps what the pads did; its
// replay plays that back in place of the pads plugged in then
// (docs/testing-games.md).
class CGamepads {
public:
    static constexpr int kMaxPlayers = 4;

    // SDL2's standard layout (an Xbox pad's names; kA is the bottom face
    // button on any pad SDL2 knows).
    enum Button : int {
        kA,
        kB,
        kX,
        kY,
        kBack,
        kGuide,
        kStart,
        kLeftStick,
        kRightStick,
        kLeftShoulder,
        kRightShoulder,
        kDpadUp,
        kDpadDown,
        kDpadLeft,
        kDpadRight,
        kButtonCount
    };
    // Sticks from -1 (left, up) to +1 (right, down); triggers from 0 to 1.
    enum Axis : int { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kAxisCount };

    bool Connected(int player);
    // Players connected now.
    int Count();

    // False for a player out of range or not connected, or a button out of
    // range.
    bool ButtonHeld(int player, Button button);
    bool ButtonPressed(int player, Button button);
    bool ButtonReleased(int player, Button button);

    // The axis with the dead zone applied: a value within the dead zone of
    // rest is 0, and the rest of the range is stretched so that the axis
    // still reaches 1 at its end (each axis on its own). 0 for a player out
    // of range or not connected.
    float AxisValue(int player, Axis axis);
    // The dead zone, as a fraction of the axis' range: 0.2 at the start;
    // clamped to 0 .. 0.95 (NaN counts as the start value).
    void SetDeadZone(float fraction);
    float DeadZone() const { return deadZone; }

    // For CInput::Update(): starts a frame, and takes one event.
    void BeginUpdate();
    void HandleEvent(const SDL_Event& event);

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t instance = -1;
        std::uint32_t held = 0;
        std::uint32_t pressed = 0;
        std::uint32_t released = 0;
        std::int16_t axes[kAxisCount] = {};
    };
    void Start();
    void Add(std::int32_t deviceIndex, bool present);
    void Remove(std::int32_t instance);
    Pad* Find(std::int32_t instance);
    const Pad* Player(int player);
    // A real pad taken, written into a recording.
    void Plugged(const Pad& pad, bool present);
    // What a pad's events do, real or replayed; each is written into a
    // recording.
    void Unplug(Pad& pad);
    void SetButton(Pad& pad, int button, bool down);
    void SetAxis(Pad& pad, int axis, std::int16_t value);
    // A replay's pad lines due now.
    void TakeReplayed(bool starting);

    Pad pads[kMaxPlayers];
    float deadZone = 0.2f;
    bool started = false;
};

extern CGamepads g_gamepads;
