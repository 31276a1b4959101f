// Built against the Windows zip's sdk and run beside the zip's files: it
// leans on the C++ and GCC runtimes (strings, an exception unwound through a
// call, a thread and a thread-local), so its picture shows that they are in
// the program. Eight stripes, 40 pixels wide, until the window is closed.
#include <glowfield/glowfield.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kStripe = 40;

thread_local int t_stripe = -1;

std::uint8_t Level(int value)
{
    return static_cast<std::uint8_t>(value);
}

[[noreturn]] void Fail(const std::string& red)
{
    throw std::runtime_error(red);
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    std::vector<CColor> stripes;
    for (const char digit : std::string("01234567")) {
        const int i = digit - '0';
        stripes.emplace_back(Level(30 * i), Level(255 - 30 * i), Level(3 * i * i), Level(255));
    }
    // The third stripe's red comes back through the exception's message.
    try {
        Fail("200");
    } catch (const std::exception& e) {
        stripes[2] = CColor(Level(std::stoi(e.what())), 0, 0, 255);
    }
    // The sixth is set by another thread, from its own thread-local index.
    t_stripe = 0;
    std::thread worker([&stripes] {
        t_stripe = 5;
        stripes[static_cast<std::size_t>(t_stripe)] = CColor(0, 0, 200, 255);
    });
    worker.join();
    if (t_stripe != 0)
        return 2;

    g_screen.Init("Glowfield zip program", kWidth, kHeight);
    g_screen.CreateBuffer();
    while (!g_input.QuitRequested()) {
        g_input.Update();
        for (int i = 0; i < 8; ++i)
            FillRect(i * kStripe, 0, (i + 1) * kStripe, kHeight,
                     stripes[static_cast<std::size_t>(i)]);
        g_screen.Present();
        g_input.Delay(16);
    }
    g_screen.Shutdown();
    return 0;
}
