#pragma once

#include <cstdint>

// Input state, refreshed from SDL2's event queue by Update() once a frame.
class CInput {
public:
    // Bit values of the button sets.
    static constexpr std::uint8_t kLeftButton = 1;
    static constexpr std::uint8_t kRightButton = 2;

    std::uint8_t buttons;  // held down now
    std::uint8_t pressed;  // went down during the latest Update()
    std::uint8_t released; // went up during the latest Update()
    std::int32_t mouseX;
    std::int32_t mouseY;
    bool quit;                // set by the first quit request, never cleared
    std::uint64_t timerStart; // performance-counter value at the latest StartTimer()

    // No buttons, position (0, 0), no quit request, a mark of zero.
    CInput();

    // Drains every pending event into the fields above.
    void Update();
    bool QuitRequested() const { return quit; }

    // Stopwatch on SDL2's performance counter. Readings never move the mark:
    // each measures from the latest StartTimer(), or from a mark of zero in
    // the global instance before the first one.
    void StartTimer();
    float ElapsedMs() const;
    // Blocks the thread for `ms` milliseconds; no events are handled meanwhile.
    void Delay(std::uint32_t ms);
};

extern CInput g_input;
