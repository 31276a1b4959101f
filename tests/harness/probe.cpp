// Reaches what the program itself never calls, one command after another as
// the arguments give them, so a test can run it under the shim and match what
// it prints with the SDL2 calls underneath:
//   screen         CScreen::Init of a 64 x 48 window, no frame buffer
//   clear R G B A  CScreen::Clear with that colour (red first)
//   present        CScreen::Present
//   shutdown       CScreen::Shutdown
//   timer          CSDL::Init with the timer subsystem alone
//   quit           CSDL::Quit
//   start          CInput::StartTimer, then prints "mark <timerStart>"
//   read           prints "reading <CInput::ElapsedMs as a hex float>" (exact)
//   delay N        CInput::Delay(N)
//   scaled W H S   CScreen::Init of a W x H buffer at scale S
//   resizable W H S  the same, resizable
//   buffer         CScreen::CreateBuffer
//   pace N         CInput::WaitForNextFrame(N), then prints "frame <LastFrameMs
//                  as a hex float>"
//   text           prints "text <CInput::TextTyped>"
//   fullscreen B   CScreen::SetFullscreen(B), then prints "fullscreen <result>
//                  <Fullscreen()>"
//   vsync B        CScreen::SetVSync(B), then prints "vsync <result>"
#include <glowfield/color.h>
#include <glowfield/input.h>
#include <glowfield/screen.h>
#include <glowfield/sdl.h>

#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The next argument as a number; ends the probe when there is none.
unsigned long Number(int& i, int argc, char* argv[])
{
    if (i + 1 >= argc) {
        std::fprintf(stderr, "probe: %s needs a number\n", argv[i]);
        std::exit(2);
    }
    return std::strtoul(argv[++i], nullptr, 10);
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* command = argv[i];
        if (std::strcmp(command, "screen") == 0) {
            g_screen.Init("Glowfield probe", 64, 48);
        } else if (std::strcmp(command, "clear") == 0) {
            std::uint8_t rgba[4];
            for (std::uint8_t& c : rgba)
                c = static_cast<std::uint8_t>(Number(i, argc, argv));
            g_screen.Clear(CColor(rgba[0], rgba[1], rgba[2], rgba[3]));
        } else if (std::strcmp(command, "present") == 0) {
            g_screen.Present();
        } else if (std::strcmp(command, "shutdown") == 0) {
            g_screen.Shutdown();
        } else if (std::strcmp(command, "timer") == 0) {
            g_sdl.Init(SDL_INIT_TIMER);
        } else if (std::strcmp(command, "quit") == 0) {
            g_sdl.Quit();
        } else if (std::strcmp(command, "start") == 0) {
            g_input.StartTimer();
            std::printf("mark %" PRIu64 "\n", g_input.timerStart);
        } else if (std::strcmp(command, "read") == 0) {
            std::printf("reading %a\n", static_cast<double>(g_input.ElapsedMs()));
        } else if (std::strcmp(command, "scaled") == 0 || std::strcmp(command, "resizable") == 0) {
            const bool resizable = std::strcmp(command, "resizable") == 0;
            const auto w = static_cast<std::int32_t>(Number(i, argc, argv));
            const auto h = static_cast<std::int32_t>(Number(i, argc, argv));
            const auto s =
                static_cast<std::int32_t>(std::strtol(argv[i + 1 < argc ? ++i : i], nullptr, 10));
            g_screen.Init("Glowfield probe", w, h, s, resizable ? CScreen::kResizable : 0);
        } else if (std::strcmp(command, "buffer") == 0) {
            g_screen.CreateBuffer();
        } else if (std::strcmp(command, "pace") == 0) {
            g_input.WaitForNextFrame(static_cast<std::uint32_t>(Number(i, argc, argv)));
            std::printf("frame %a\n", static_cast<double>(g_input.LastFrameMs()));
        } else if (std::strcmp(command, "text") == 0) {
            std::printf("text %s\n", g_input.TextTyped());
        } else if (std::strcmp(command, "fullscreen") == 0) {
            const bool result = g_screen.SetFullscreen(Number(i, argc, argv) != 0);
            std::printf("fullscreen %d %d\n", result ? 1 : 0, g_screen.Fullscreen() ? 1 : 0);
        } else if (std::strcmp(command, "vsync") == 0) {
            std::printf("vsync %d\n", g_screen.SetVSync(Number(i, argc, argv) != 0) ? 1 : 0);
        } else if (std::strcmp(command, "delay") == 0) {
            g_input.Delay(static_cast<std::uint32_t>(Number(i, argc, argv)));
        } else {
            std::fprintf(stderr, "probe: unknown command %s\n", command);
            return 2;
        }
    }
    return 0;
}
