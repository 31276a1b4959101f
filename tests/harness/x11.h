#pragma once

// Looking at and talking to a program's window through a real X server
// (Xlib): find a top-level window by title, read its pixels back, send it the
// close request a window manager sends, move the pointer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib's display type, declared here so that including this header does not
// bring in Xlib's macros (None, Bool, Status...), which break GoogleTest.
struct _XDisplay;

namespace testsupport {

// An X window id (Xlib's Window).
using WindowId = unsigned long;

// One Xlib connection. X errors (a window that vanished while we looked at it)
// are recorded instead of ending the process.
class X11Connection {
public:
    // Throws std::runtime_error if the display cannot be opened.
    explicit X11Connection(const std::string& display);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // The Xlib Display*, for direct Xlib calls.
    _XDisplay* Get() const { return display_; }

private:
    _XDisplay* display_ = nullptr;
};

// The first mapped window whose title (_NET_WM_NAME, else WM_NAME) is exactly
// `title`, searched among the root's children and one level below (for a
// reparenting window manager). Polls until found or the bound runs out.
std::optional<WindowId> WaitForWindow(const X11Connection& conn, const std::string& title,
                                      std::chrono::milliseconds timeout);

// The window's title, empty if it has none or is gone.
std::string WindowTitle(const X11Connection& conn, WindowId window);

struct WindowImage {
    int width = 0;
    int height = 0;
    // 0xRRGGBB per pixel, row after row from the top.
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The window's contents as the X server has them (XGetImage of the whole
// window). std::nullopt if the window is gone or not viewable.
std::optional<WindowImage> CaptureWindow(const X11Connection& conn, WindowId window);

// SDL2 replaces its X window by a new one when it makes an OpenGL renderer
// for it, so a window found early in a run may be destroyed a moment later.
// This polls: finds the window by title afresh each time, captures it and
// hands the image to `accept`, until `accept` returns true (the result names
// that window and image) or the bound runs out (then `accepted` is false and
// `image` holds the last capture, if any).
struct WindowCapture {
    bool accepted = false;
    WindowId window = 0;
    std::optional<WindowImage> image;
};
WindowCapture WaitForWindowImage(const X11Connection& conn, const std::string& title,
                                 const std::function<bool(const WindowImage&)>& accept,
                                 std::chrono::milliseconds timeout);

// The window's size, std::nullopt if it is gone.
std::optional<std::pair<int, int>> WindowSize(const X11Connection& conn, WindowId window);

// A WM_PROTOCOLS client message with WM_DELETE_WINDOW, as a window manager
// sends when the user closes the window. False if it could not be sent.
bool SendCloseRequest(const X11Connection& conn, WindowId window);

// The root window of the screen: giving it the keyboard takes the keyboard
// from every other window.
WindowId ScreenRootWindow(const X11Connection& conn);

// Binds the keysym named `name` ("eacute") to a key code that has none, for
// good, so that xdotool types it as an ordinary key. (For a keysym missing
// from the keymap xdotool binds a spare key only for the one keystroke, and a
// busy client can read the keystroke after the binding is gone.) True when
// the keysym is on the keymap afterwards.
bool BindSpareKey(const X11Connection& conn, const std::string& name);

// Moves the pointer to (x, y) inside the window (core XWarpPointer: needs no
// extension). For clicks, tests run xdotool, which drives the pointer through
// the XTest extension of Xvfb, or send the button events themselves
// (reliability::SendButton).
bool MovePointer(const X11Connection& conn, WindowId window, int x, int y);

} // namespace testsupport
