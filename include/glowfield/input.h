#pragma once

#include <glowfield/clock.h>

#include <cstddef>
#include <cstdint>

// Input state, refreshed from SDL2's event queue by Update() once a frame.
class CInput {
public:
    // Bit values of the button sets. Left and right live in `buttons`,
    // `pressed` and `released`; the middle button only in what ButtonHeld()
    // and friends read, so a middle click leaves those three as they always
    // were (it moves the pointer but does not hold the position like a left
    // or right press does).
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
    // The pointer in frame-buffer pixels (in a scaled or resized window, the
    // pixel the picture shows under it: CScreen::WindowToBuffer), not
    // clamped: 0 <= mouseX < g_screen.width and 0 <= mouseY <
    // g_screen.height exactly while it is over the picture. Over the black
    // bars, or dragged past the window's edge with a button held, it reads
    // past the buffer's edge on that side (negative left and above, width or
    // height and more right and below); an event the program pushes itself
    // may hold any value. Check it before using it as an index.
    std::int32_t mouseX;
    std::int32_t mouseY;
    bool quit;                // set by the first quit request, never cleared
    std::uint64_t timerStart; // performance-counter value at the latest StartTimer()

    // No buttons, keys, text or wheel, position (0, 0), no quit request, a
    // mark of zero.
    CInput();

    // Drains every pending event: into the fields above and into what the
    // members below read.
    void Update();
    bool QuitRequested() const { return quit; }

    // Any button by its bit: kLeftButton, kRightButton or kMiddleButton
    // (several OR-ed together: any of them). Unlike the three fields above,
    // these see the window lose the focus: buttons held then are released,
    // as the next Update() reports, since their own release may never come.
    bool ButtonHeld(std::uint8_t bits) const { return (buttonsHeld & bits) != 0; }
    bool ButtonPressed(std::uint8_t bits) const { return (buttonsPressed & bits) != 0; }
    bool ButtonReleased(std::uint8_t bits) const { return (buttonsReleased & bits) != 0; }

    // How far the pointer moved during the latest Update(), in buffer
    // pixels, from where it was before it to where the last motion left it
    // (this follows every motion, also after a press, when mouseX and mouseY
    // stay put). MouseMoved() is true when any motion changed the position,
    // also one that ended where it began.
    std::int32_t MouseDeltaX() const { return deltaX; }
    std::int32_t MouseDeltaY() const { return deltaY; }
    bool MouseMoved() const { return moved; }

    // One thing that happened during the latest Update(), in the order it
    // happened: what a text field or a stroke needs when several things come
    // in one frame (a character typed, then Backspace; a release, then a
    // move).
    struct Event {
        enum Type : std::uint8_t {
            kKeyDown,    // `key` went down, or the OS repeated it (`repeat`)
            kText,       // one character typed, in `text`
            kButtonDown, // `button` went down at (x, y)
            kButtonUp,   // `button` went up at (x, y)
            kMotion,     // the pointer moved to (x, y)
        };
        Type type;
        bool repeat;         // kKeyDown: the OS typing the held key again
        std::uint8_t button; // kButtonDown, kButtonUp: kLeftButton, kRightButton or kMiddleButton
        std::int32_t key;    // kKeyDown: kKeyBackspace, kKeyLeft, ...
        std::int32_t x;      // kButtonDown, kButtonUp, kMotion: buffer pixels, as SDL2
        std::int32_t y;      //   reports them (see mouseX)
        char text[5];        // kText: one character of valid UTF-8, zero-terminated
    };
    // The events of one Update(), for a range-for:
    //   for (const CInput::Event& e : g_input.Events()) ...
    struct EventList {
        const Event* first;
        const Event* last;
        const Event* begin() const { return first; }
        const Event* end() const { return last; }
        int size() const { return static_cast<int>(last - first); }
    };
    // Most events the list of one Update() keeps. Beyond them the rest are
    // left out of the list (EventsDropped() says so), but still reach the
    // fields and every other member.
    static constexpr int kEventCapacity = 1024;
    EventList Events() const { return EventList{events, events + eventCount}; }
    bool EventsDropped() const { return eventsDropped; }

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
    // How many times the OS repeated the key, held down, during the latest
    // Update(): what Backspace, the arrows or a menu act on, beside the one
    // press (the repeat delay and rate are the user's settings). Stops at 255.
    int KeyRepeatCount(std::int32_t key) const
    {
        return key < 0 || key >= kKeyCount ? 0 : keyRepeats[key];
    }
    // The key code the key gave when it last went down (0 before that).
    std::int32_t KeyCode(std::int32_t key) const
    {
        return key < 0 || key >= kKeyCount ? 0 : keyCodes[key];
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
    void WaitForNextFrame(std::uint32_t framesPerSecond)
    {
        clock.WaitForNextFrame(framesPerSecond);
    }
    // Milliseconds between the two latest WaitForNextFrame() calls (0 before
    // the second).
    float LastFrameMs() const { return clock.LastFrameMs(); }

private:
    std::uint8_t buttonsHeld;     // all three buttons, with focus loss as a release
    std::uint8_t buttonsPressed;  // during the latest Update()
    std::uint8_t buttonsReleased; // during the latest Update()
    std::int32_t pointerX;        // where the latest motion left the pointer
    std::int32_t pointerY;
    std::int32_t deltaX; // of the latest Update()
    std::int32_t deltaY;
    bool moved;
    std::int32_t wheelX; // wheel steps of the latest Update()
    std::int32_t wheelY;
    // One bit per key: held now, went down, went up during the latest Update().
    std::uint64_t keysHeld[kKeyCount / 64];
    std::uint64_t keysPressed[kKeyCount / 64];
    std::uint64_t keysReleased[kKeyCount / 64];
    // Times each key went down during the latest Update(), up to 255.
    std::uint8_t keyPresses[kKeyCount];
    // Times the OS repeated each key during the latest Update(), up to 255.
    std::uint8_t keyRepeats[kKeyCount];
    // The key code each key gave when it last went down.
    std::int32_t keyCodes[kKeyCount];
    char text[kTextCapacity]; // UTF-8, zero-terminated
    std::int32_t textLength;
    bool textStarted;
    Event events[kEventCapacity]; // of the latest Update(), in order
    std::int32_t eventCount;
    bool eventsDropped;
    CClock clock; // the pause and the frame pacing; the stopwatch's mark is timerStart

    static bool Bit(const std::uint64_t* set, std::int32_t key)
    {
        if (key < 0 || key >= kKeyCount)
            return false;
        const auto k = static_cast<std::uint32_t>(key);
        return (set[k / 64] >> (k % 64) & 1u) != 0;
    }
    bool AnyKeyWithCode(const std::uint64_t* set, std::int32_t code) const;
    Event* AddEvent(Event::Type type);
    void AddButton(Event::Type type, std::uint8_t bit, std::int32_t x, std::int32_t y);
    void AddText(const char* text, std::size_t size);

public:
#include <glowfield/keys.h>
};

extern CInput g_input;
