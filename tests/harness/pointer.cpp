#include "tests/harness/pointer.h"

#include <X11/Xlib.h>

namespace reliability {

bool SendButton(const testsupport::X11Connection& conn, testsupport::WindowId window, int x, int y,
                unsigned button, bool press)
{
    ::Display* display = conn.Get();
    XEvent ev{};
    ev.xbutton.type = press ? ButtonPress : ButtonRelease;
    ev.xbutton.display = display;
    ev.xbutton.window = window;
    ev.xbutton.root = DefaultRootWindow(display);
    ev.xbutton.subwindow = 0;
    ev.xbutton.time = CurrentTime;
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.same_screen = True;
    ev.xbutton.button = button;
    // While a button is down X reports it in the state of the next events.
    ev.xbutton.state = press ? 0U : (static_cast<unsigned int>(Button1Mask) << (button - 1));
    const long mask = press ? ButtonPressMask : ButtonReleaseMask;
    const Status ok = XSendEvent(display, window, True, mask, &ev);
    XFlush(display);
    return ok != 0;
}

} // namespace reliability
