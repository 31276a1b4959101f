#pragma once

// Mouse buttons through the X server: the ButtonPress/ButtonRelease events a
// real pointer would give the window, sent to it with XSendEvent, thousands of
// times in a soak without starting a process for each (xdotool, through XTest,
// is what the example tests use). Motion comes from testsupport::MovePointer,
// a real pointer warp.

#include "tests/harness/x11.h"

namespace reliability {

// Press (or release) X button `button` (1 left, 2 middle, 3 right) at (x, y)
// in window coordinates. False if the event could not be sent.
bool SendButton(const testsupport::X11Connection& conn, testsupport::WindowId window, int x, int y,
                unsigned button, bool press);

} // namespace reliability
