#include "tests/harness/x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

int IgnoreErrors(::Display*, XErrorEvent*)
{
    return 0;
}

std::string Utf8Property(::Display* display, ::Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 8)
            out.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return out;
}

bool Viewable(::Display* display, ::Window window)
{
    XWindowAttributes attrs;
    return XGetWindowAttributes(display, window, &attrs) != 0 && attrs.map_state == IsViewable;
}

std::vector<::Window> Children(::Display* display, ::Window parent)
{
    ::Window root = 0;
    ::Window up = 0;
    ::Window* kids = nullptr;
    unsigned int n = 0;
    std::vector<::Window> out;
    if (XQueryTree(display, parent, &root, &up, &kids, &n) != 0 && kids != nullptr) {
        out.assign(kids, kids + n);
        XFree(kids);
    }
    return out;
}

int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = ShiftOf(mask);
    const unsigned long max = mask >> shift;
    const unsigned long v = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>(max == 255 ? v : (v * 255 + max / 2) / max);
}

} // namespace

X11Connection::X11Connection(const std::string& display)
{
    XSetErrorHandler(IgnoreErrors);
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr)
        throw std::runtime_error("cannot open X display " + display);
}

X11Connection::~X11Connection()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

std::string WindowTitle(const X11Connection& conn, WindowId window)
{
    ::Display* display = conn.Get();
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    std::string title = Utf8Property(display, window, netName);
    if (title.empty())
        title = Utf8Property(display, window, XA_WM_NAME);
    return title;
}

std::optional<WindowId> WaitForWindow(const X11Connection& conn, const std::string& title,
                                      std::chrono::milliseconds timeout)
{
    ::Display* display = conn.Get();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (::Window top : Children(display, DefaultRootWindow(display))) {
            std::vector<::Window> candidates{top};
            for (::Window w : Children(display, top))
                candidates.push_back(w);
            for (::Window w : candidates)
                if (WindowTitle(conn, w) == title && Viewable(display, w))
                    return w;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<std::pair<int, int>> WindowSize(const X11Connection& conn, WindowId window)
{
    ::Display* display = conn.Get();
    XWindowAttributes attrs;
    if (XGetWindowAttributes(display, window, &attrs) == 0)
        return std::nullopt;
    return std::make_pair(attrs.width, attrs.height);
}

std::optional<WindowImage> CaptureWindow(const X11Connection& conn, WindowId window)
{
    ::Display* display = conn.Get();
    XWindowAttributes attrs;
    if (XGetWindowAttributes(display, window, &attrs) == 0 || attrs.map_state != IsViewable)
        return std::nullopt;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attrs.width),
                              static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;

    WindowImage out;
    out.width = image->width;
    out.height = image->height;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const unsigned long rm = image->red_mask;
    const unsigned long gm = image->green_mask;
    const unsigned long bm = image->blue_mask;
    std::size_t i = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.pixels[i++] = Channel(p, rm) << 16 | Channel(p, gm) << 8 | Channel(p, bm);
        }
    }
    XDestroyImage(image);
    return out;
}

WindowCapture WaitForWindowImage(const X11Connection& conn, const std::string& title,
                                 const std::function<bool(const WindowImage&)>& accept,
                                 std::chrono::milliseconds timeout)
{
    WindowCapture result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto window = WaitForWindow(conn, title, std::chrono::milliseconds(0))) {
            if (auto image = CaptureWindow(conn, *window)) {
                result.window = *window;
                result.image = std::move(image);
                if (accept(*result.image)) {
                    result.accepted = true;
                    return result;
                }
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool SendCloseRequest(const X11Connection& conn, WindowId window)
{
    ::Display* display = conn.Get();
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    const Status ok = XSendEvent(display, window, False, NoEventMask, &ev);
    XSync(display, False);
    return ok != 0;
}

bool MovePointer(const X11Connection& conn, WindowId window, int x, int y)
{
    ::Display* display = conn.Get();
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    return true;
}

bool BindSpareKey(const X11Connection& conn, const std::string& name)
{
    Display* display = conn.Get();
    const KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol)
        return false;
    if (XKeysymToKeycode(display, sym) != 0)
        return true;
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (map == nullptr)
        return false;
    int spare = 0;
    for (int code = high; code >= low && spare == 0; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            if (map[(code - low) * perCode + i] != NoSymbol)
                empty = false;
        if (empty)
            spare = code;
    }
    XFree(map);
    if (spare == 0)
        return false;
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(display, spare, 2, both, 1);
    XSync(display, False);
    return XKeysymToKeycode(display, sym) != 0;
}

WindowId ScreenRootWindow(const X11Connection& conn)
{
    return DefaultRootWindow(conn.Get());
}

} // namespace testsupport
