#pragma once

#include <cstdint>

// Input state, refreshed from SDL2's event queue by Update() once a frame.
class CInput {
public:
    // Bit values of the button sets. Left and right live in `buttons`,
    // `pressed` and `released`; the middle button in the `extra...` sets
    // beside them, so a middle click leaves those three as they always were
    // (it moves the pointer but does not hold the position like a left or
    // right press does). ButtonHeld() and friends read both.
    static constexpr std::uint8_t kLeftButton = 1;
    static constexpr std::uint8_t kRightButton = 2;
    static constexpr std::uint8_t kMiddleButton = 4;

    // The keys, named after what they show on a US keyboard: kKeyA ... kKeyZ,
    // kKey0 ... kKey9, kKeySpace, kKeyReturn, kKeyEscape, kKeyLeft, ... (the
    // whole list, at the end of the class, is in <glowfield/keys.h>).

    // Most bytes of text one Update() keeps, its terminating zero included.
    static constexpr int kTextCapacity = 256;
    // Keys are numbered 0 .. kKeyCount - 1; others are never held.
    static constexpr int kKeyCount = 512;

    std::uint8_t buttons;  // left and right held down now
    std::uint8_t pressed;  // left and right that went down during the latest Update()
    std::uint8_t released; // left and right that went up during the latest Update()
    // The pointer in frame-buffer pixels, as SDL2 reports it, not clamped:
    // 0 <= mouseX < g_screen.width and 0 <= mouseY < g_screen.height only
    // while it is over the picture. Over the black bars of a scaled or
    // resized window, or dragged past the window's edge with a button held,
    // either may be negative or past the last pixel, and an event the
    // program pushes itself passes any value through. Check it before using
    // it as an index.
    std::int32_t mouseX;
    std::int32_t mouseY;
    bool quit;                // set by the first quit request, never cleared
    std::uint64_t timerStart; // performance-counter value at the latest StartTimer()

    // The rest is read through the members below.
    std::uint8_t extraButtons;  // kMiddleButton held down now
    std::uint8_t extraPressed;  // kMiddleButton went down during the latest Update()
    std::uint8_t extraReleased; // kMiddleButton went up during the latest Update()
    std::int32_t wheelX;        // wheel steps of the latest Update()
    std::int32_t wheelY;
    // One bit per key: held now, went down, went up during the latest Update().
    std::uint64_t keysHeld[kKeyCount / 64];
    std::uint64_t keysPressed[kKeyCount / 64];
    std::uint64_t keysReleased[kKeyCount / 64];
    // Times each key went down during the latest Update(), up to 255.
    std::uint8_t keyPresses[kKeyCount];
    // The key code each key gave when it last went down.
    std::int32_t keyCodes[kKeyCount];
    char text[kTextCapacity]; // UTF-8, zero-terminated
    std::int32_t textLength;
    bool textStarted;
    // The pacing of WaitForNextFrame(): the next frame's deadline, the end of
    // the last frame, both in performance-counter counts, and its length.
    std::uint64_t frameDeadline;
    std::uint64_t frameEnd;
    float frameMs;
    bool framePaced; // WaitForNextFrame() has run before

    // No buttons, keys, text or wheel, position (0, 0), no quit request, a
    // mark of zero.
    CInput();

    // Drains every pending event into the fields above.
    void Update();
    bool QuitRequested() const { return quit; }

    // Any button by its bit: kLeftButton, kRightButton or kMiddleButton
    // (several OR-ed together: any of them).
    bool ButtonHeld(std::uint8_t bits) const { return ((buttons | extraButtons) & bits) != 0; }
    bool ButtonPressed(std::uint8_t bits) const { return ((pressed | extraPressed) & bits) != 0; }
    bool ButtonReleased(std::uint8_t bits) const
    {
        return ((released | extraReleased) & bits) != 0;
    }

    // Wheel steps during the latest Update(): WheelY() above zero for a turn
    // away from the user (scrolling up), WheelX() above zero to the right.
    std::int32_t WheelX() const { return wheelX; }
    std::int32_t WheelY() const { return wheelY; }

    // A key by its place on the keyboard (kKeyW is where W is on a US
    // keyboard, whatever the user's layout prints on it): held now, went down
    // during the latest Update(), went up during it. A key the OS repeats
    // while it is held down is not pressed again. Keys held while the window
    // loses the keyboard count as released then.
    bool KeyHeld(std::int32_t key) const { return Bit(keysHeld, key); }
    bool KeyPressed(std::int32_t key) const { return Bit(keysPressed, key); }
    bool KeyReleased(std::int32_t key) const { return Bit(keysReleased, key); }
    // How many times the key went down during the latest Update(): two when
    // it was pressed, let go and pressed again before the frame read it (a
    // quick double Backspace), so that what acts once a press can act for
    // each. 0 exactly when KeyPressed() is false; repeats do not count, and
    // the count stops at 255.
    int KeyPressCount(std::int32_t key) const
    {
        return key < 0 || key >= kKeyCount ? 0 : keyPresses[key];
    }

    // A key by what it means on the user's layout: its key code, the
    // character it types without Shift ('a', '1', ' ', '\r' for Return,
    // '\x1B' for Escape), or SDL2's SDLK_ value for keys without one.
    bool KeyCodeHeld(std::int32_t code) const { return AnyKeyWithCode(keysHeld, code); }
    bool KeyCodePressed(std::int32_t code) const { return AnyKeyWithCode(keysPressed, code); }
    bool KeyCodeReleased(std::int32_t code) const { return AnyKeyWithCode(keysReleased, code); }

    // The text typed during the latest Update(), as valid UTF-8 ("" when
    // none): what a text field adds, with Shift and the layout applied.
    // Bytes that are not UTF-8 come out as U+FFFD; text beyond
    // kTextCapacity - 1 bytes in one Update() is dropped, whole characters
    // at a time. The first call makes sure SDL2 delivers text.
    const char* TextTyped();

    // Stopwatch on SDL2's performance counter. Readings never move the mark:
    // each measures from the latest StartTimer(), or from a mark of zero in
    // the global instance before the first one.
    void StartTimer();
    float ElapsedMs() const;
    // Blocks the thread for `ms` milliseconds; no events are handled meanwhile.
    void Delay(std::uint32_t ms);

    // Call once a frame, after Present(): waits until the frame has lasted
    // 1 / framesPerSecond seconds since the previous call (0: no wait, only
    // measure). Deadlines follow one another at exact intervals, so late
    // wake-ups do not add up; a loop that falls behind starts afresh.
    void WaitForNextFrame(std::uint32_t framesPerSecond);
    // Milliseconds between the two latest WaitForNextFrame() calls (0 before
    // the second).
    float LastFrameMs() const { return frameMs; }

private:
    static bool Bit(const std::uint64_t* set, std::int32_t key)
    {
        if (key < 0 || key >= kKeyCount)
            return false;
        const auto k = static_cast<std::uint32_t>(key);
        return (set[k / 64] >> (k % 64) & 1u) != 0;
    }
    bool AnyKeyWithCode(const std::uint64_t* set, std::int32_t code) const;

public:
#include <glowfield/keys.h>
};

extern CInput g_input;
