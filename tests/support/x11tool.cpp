// Command-line access to the X11 helpers for shell scripts. Uses $DISPLAY.
//
//   glowfield_x11tool wait-window TITLE TIMEOUT_MS   prints the window id (decimal)
//   glowfield_x11tool wait-picture TITLE TIMEOUT_MS  waits until a window of that
//                                                    title shows the reference
//                                                    picture; prints its id
//   glowfield_x11tool capture WID FILE               raw RGB bytes, row after row
//   glowfield_x11tool size WID                       prints "WIDTH HEIGHT"
//   glowfield_x11tool close WID                      sends WM_DELETE_WINDOW
//   glowfield_x11tool move WID X Y                   moves the pointer into the window
//
// SDL2 replaces its first X window when it makes an OpenGL renderer, so an id
// from wait-window taken right at start may go stale: prefer wait-picture.
//
// Exit status: 0 done, 1 failed (no such window, timeout), 2 usage error.

#include "tests/support/reference.h"
#include "tests/support/x11.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: glowfield_x11tool wait-window TITLE TIMEOUT_MS\n"
                         "       glowfield_x11tool wait-picture TITLE TIMEOUT_MS\n"
                         "       glowfield_x11tool capture WID FILE\n"
                         "       glowfield_x11tool size WID\n"
                         "       glowfield_x11tool close WID\n"
                         "       glowfield_x11tool move WID X Y\n");
    return 2;
}

bool ParseWindow(const char* text, testsupport::WindowId& out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0' || v == 0)
        return false;
    out = v;
    return true;
}

int Run(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string cmd = argv[1];
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "glowfield_x11tool: DISPLAY is not set\n");
        return 1;
    }
    testsupport::X11Connection conn(display);
    const testsupport::X11Connection& d = conn;

    if (cmd == "wait-window" && argc == 4) {
        const long ms = std::strtol(argv[3], nullptr, 10);
        const auto w = testsupport::WaitForWindow(d, argv[2], std::chrono::milliseconds(ms));
        if (!w) {
            std::fprintf(stderr, "glowfield_x11tool: no window titled \"%s\" within %ld ms\n",
                         argv[2], ms);
            return 1;
        }
        std::printf("%lu\n", static_cast<unsigned long>(*w));
        return 0;
    }

    if (cmd == "wait-picture" && argc == 4) {
        const long ms = std::strtol(argv[3], nullptr, 10);
        std::string last = "no window";
        const auto found = testsupport::WaitForWindowImage(
            d, argv[2],
            [&](const testsupport::WindowImage& image) {
                last = testsupport::DescribeDifferences(image.pixels, image.width, image.height);
                return last.empty();
            },
            std::chrono::milliseconds(ms));
        if (!found.accepted) {
            std::fprintf(stderr, "glowfield_x11tool: no reference picture within %ld ms: %s\n", ms,
                         last.c_str());
            return 1;
        }
        std::printf("%lu\n", found.window);
        return 0;
    }

    testsupport::WindowId w = 0;
    if (argc < 3 || !ParseWindow(argv[2], w))
        return Usage();

    if (cmd == "capture" && argc == 4) {
        const auto image = testsupport::CaptureWindow(d, w);
        if (!image) {
            std::fprintf(stderr, "glowfield_x11tool: cannot capture window %s\n", argv[2]);
            return 1;
        }
        FILE* f = std::fopen(argv[3], "wb");
        if (f == nullptr) {
            std::perror(argv[3]);
            return 1;
        }
        for (std::uint32_t p : image->pixels) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                          static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
        return std::fclose(f) == 0 ? 0 : 1;
    }
    if (cmd == "size" && argc == 3) {
        const auto size = testsupport::WindowSize(d, w);
        if (!size)
            return 1;
        std::printf("%d %d\n", size->first, size->second);
        return 0;
    }
    if (cmd == "close" && argc == 3)
        return testsupport::SendCloseRequest(d, w) ? 0 : 1;
    if (cmd == "move" && argc == 5)
        return testsupport::MovePointer(d, w, std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
    return Usage();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glowfield_x11tool: %s\n", e.what());
        return 1;
    }
}
