#include "tests/harness/fullscreen_wm.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <map>
#include <stdexcept>

namespace testsupport {

namespace {

bool g_otherManager = false;

int NoteOtherManager(Display* /*display*/, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        g_otherManager = true;
    return 0;
}

struct Geometry {
    int x, y;
    unsigned w, h;
};

} // namespace

FullscreenWindowManager::FullscreenWindowManager(const std::string& display) : display_(display)
{
    thread_ = std::thread([this] { Run(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!ready_ || !error_.empty()) {
        stop_ = true;
        thread_.join();
        throw std::runtime_error(error_.empty() ? "window manager did not start" : error_);
    }
}

FullscreenWindowManager::~FullscreenWindowManager()
{
    stop_ = true;
    thread_.join();
}

void FullscreenWindowManager::Run()
{
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr) {
        error_ = "cannot open display " + display_;
        ready_ = true;
        return;
    }
    const Window root = XDefaultRootWindow(d);
    const int screenW = XDisplayWidth(d, XDefaultScreen(d));
    const int screenH = XDisplayHeight(d, XDefaultScreen(d));
    g_otherManager = false;
    XSetErrorHandler(NoteOtherManager);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (g_otherManager) {
        error_ = "another window manager runs on " + display_;
        XCloseDisplay(d);
        ready_ = true;
        return;
    }
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    const Atom names[] = {state, fullscreen};
    XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(names), 2);
    XSync(d, False);
    ready_ = true;

    std::map<Window, Geometry> before; // of each fullscreen window
    const int fd = XConnectionNumber(d);
    while (!stop_) {
        if (XPending(d) == 0) {
            pollfd in = {fd, POLLIN, 0};
            poll(&in, 1, 10);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest) {
            XMapWindow(d, e.xmaprequest.window);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            if (before.count(r.window) != 0)
                continue; // fullscreen windows stay as they are
            XWindowChanges changes{};
            changes.x = r.x;
            changes.y = r.y;
            changes.width = r.width;
            changes.height = r.height;
            changes.border_width = r.border_width;
            changes.sibling = r.above;
            changes.stack_mode = r.detail;
            XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &changes);
        } else if (e.type == ClientMessage && e.xclient.message_type == state &&
                   (static_cast<Atom>(e.xclient.data.l[1]) == fullscreen ||
                    static_cast<Atom>(e.xclient.data.l[2]) == fullscreen)) {
            const Window w = e.xclient.window;
            const long action = e.xclient.data.l[0]; // 0 remove, 1 add, 2 toggle
            const bool on = action == 1 || (action == 2 && before.count(w) == 0);
            if (on && before.count(w) == 0) {
                Window rootReturn = 0;
                Geometry g{};
                unsigned border = 0;
                unsigned depth = 0;
                XGetGeometry(d, w, &rootReturn, &g.x, &g.y, &g.w, &g.h, &border, &depth);
                before[w] = g;
                XMoveResizeWindow(d, w, 0, 0, static_cast<unsigned>(screenW),
                                  static_cast<unsigned>(screenH));
                XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&fullscreen), 1);
            } else if (!on && before.count(w) != 0) {
                const Geometry g = before[w];
                before.erase(w);
                XMoveResizeWindow(d, w, g.x, g.y, g.w, g.h);
                XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
            }
        }
        XFlush(d);
    }
    XCloseDisplay(d);
}

} // namespace testsupport
