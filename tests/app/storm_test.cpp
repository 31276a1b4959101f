// An event storm: between two frames SDL2's event queue is filled to its
// limit with mouse motion and button events, frame after frame. The program's
// own main (app/main.cpp, linked in here under another name) runs against the
// real SDL2 on a private Xvfb. The test sits between the program and SDL2 at
// two calls, through the linker's --wrap (the calls still reach SDL2):
//   SDL_RenderPresent: the frame boundary. Before forwarding it checks the
//     input state the last CInput::Update left and the frame buffer; after
//     forwarding it fills the queue for the next CInput::Update.
//   SDL_PollEvent: records every event the program takes from the queue.
// The expected input state is worked out here from the events the program
// was handed, by the rules of CInput::Update, independently of its code.

#include "tests/harness/files.h"
#include "tests/harness/reliability.h"
#include "tests/harness/xvfb.h"
#include "tests/kit/reference.h"
#include <glowfield/input.h>
#include <glowfield/screen.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// app/main.cpp, compiled for this test with main renamed.
int GlowfieldProgramMain(int argc, char* argv[]);

extern "C" {
void __real_SDL_RenderPresent(SDL_Renderer* renderer);
int __real_SDL_PollEvent(SDL_Event* event);
void __wrap_SDL_RenderPresent(SDL_Renderer* renderer);
int __wrap_SDL_PollEvent(SDL_Event* event);
}

namespace {

// SDL2's queue holds at most this many events (SDL_MAX_QUEUED_EVENTS).
constexpr int kQueueLimit = 65535;
constexpr int kStormFrames = 60;
// Marks the events this test pushed, so that the window system's own events
// (the window appearing, the pointer entering it) can be told apart.
constexpr Uint32 kStormMouse = 0x53544f52;

// What CInput::Update must leave behind.
struct InputState {
    std::uint8_t buttons = 0;
    std::uint8_t pressed = 0;
    std::uint8_t released = 0;
    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    bool quit = false;

    bool operator==(const InputState& o) const
    {
        return buttons == o.buttons && pressed == o.pressed && released == o.released &&
               mouseX == o.mouseX && mouseY == o.mouseY && quit == o.quit;
    }
};

std::string Describe(const InputState& s)
{
    std::ostringstream out;
    out << "buttons " << int(s.buttons) << " pressed " << int(s.pressed) << " released "
        << int(s.released) << " at (" << s.mouseX << ", " << s.mouseY << ")"
        << (s.quit ? " quit" : "");
    return out.str();
}

InputState Observed()
{
    InputState s;
    s.buttons = g_input.buttons;
    s.pressed = g_input.pressed;
    s.released = g_input.released;
    s.mouseX = g_input.mouseX;
    s.mouseY = g_input.mouseY;
    s.quit = g_input.quit;
    return s;
}

// Left is bit 1, right is bit 2; any other button has no bit.
std::uint8_t BitOf(Uint8 button)
{
    return button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
}

// What one update must leave, worked out field by field over the whole batch
// rather than by replaying it event by event: the position is that of the
// last event allowed to set it (any press, or motion before the first press
// of the left or right button), each held bit is decided by the last press or
// release of its button, the edges collect every press and release, and a
// quit request anywhere sets the flag for good.
InputState Expected(const InputState& before, const std::vector<SDL_Event>& events)
{
    InputState s = before;
    s.pressed = 0;
    s.released = 0;
    s.quit = before.quit || std::any_of(events.begin(), events.end(),
                                        [](const SDL_Event& e) { return e.type == SDL_QUIT; });

    const auto isDown = [](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN; };
    const auto isUp = [](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONUP; };
    std::size_t firstPress = events.size();
    for (std::size_t i = 0; i < events.size(); ++i)
        if (isDown(events[i]) && BitOf(events[i].button.button) != 0) {
            firstPress = i;
            break;
        }
    for (std::size_t i = events.size(); i-- > 0;) {
        const SDL_Event& e = events[i];
        if (isDown(e)) {
            s.mouseX = e.button.x;
            s.mouseY = e.button.y;
            break;
        }
        if (e.type == SDL_MOUSEMOTION && i < firstPress) {
            s.mouseX = e.motion.x;
            s.mouseY = e.motion.y;
            break;
        }
    }

    for (const std::uint8_t bit : {std::uint8_t{1}, std::uint8_t{2}}) {
        const auto ofBit = [bit](const SDL_Event& e) { return BitOf(e.button.button) == bit; };
        bool last = (before.buttons & bit) != 0;
        for (const SDL_Event& e : events) {
            if (!(isDown(e) || isUp(e)) || !ofBit(e))
                continue;
            if (isDown(e))
                s.pressed = static_cast<std::uint8_t>(s.pressed | bit);
            else
                s.released = static_cast<std::uint8_t>(s.released | bit);
            last = isDown(e);
        }
        s.buttons = static_cast<std::uint8_t>(last ? s.buttons | bit : s.buttons & ~bit);
    }
    return s;
}

bool SameEvent(const SDL_Event& a, const SDL_Event& b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case SDL_MOUSEMOTION:
        return a.motion.which == b.motion.which && a.motion.x == b.motion.x &&
               a.motion.y == b.motion.y && a.motion.xrel == b.motion.xrel &&
               a.motion.yrel == b.motion.yrel && a.motion.state == b.motion.state;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return a.button.which == b.button.which && a.button.button == b.button.button &&
               a.button.state == b.button.state && a.button.x == b.button.x &&
               a.button.y == b.button.y;
    default:
        return true;
    }
}

bool Pushed(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        return e.motion.which == kStormMouse;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.which == kStormMouse;
    case SDL_QUIT:
        return true; // nothing but this test asks to quit here
    default:
        return false;
    }
}

// xorshift64*: the same storms on every run.
struct Random {
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    std::uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545f4914f6cdd1dull;
    }
    std::int32_t Coordinate()
    {
        const std::uint64_t r = Next();
        switch (r % 16) {
        case 0:
            return std::numeric_limits<std::int32_t>::min();
        case 1:
            return std::numeric_limits<std::int32_t>::max();
        case 2:
            return -static_cast<std::int32_t>((r >> 8) % 100000);
        default:
            return static_cast<std::int32_t>((r >> 8) % 600);
        }
    }
};

SDL_Event StormEvent(Random& random, std::uint32_t serial)
{
    SDL_Event e{};
    const std::uint64_t r = random.Next();
    // Mostly motion, as from a real mouse, with presses and releases of
    // every button, the ones without a bit included.
    if (r % 8 < 5) {
        e.type = SDL_MOUSEMOTION;
        e.motion.which = kStormMouse;
        e.motion.x = random.Coordinate();
        e.motion.y = random.Coordinate();
        e.motion.xrel = static_cast<Sint32>(serial);
        e.motion.yrel = -static_cast<Sint32>(serial);
    } else {
        static const Uint8 kButtons[] = {
            SDL_BUTTON_LEFT,   SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_RIGHT,
            SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,   SDL_BUTTON_X2,    255};
        const bool down = (r >> 3) % 2 == 0;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = kStormMouse;
        e.button.button = kButtons[(r >> 4) % 8];
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = random.Coordinate();
        e.button.y = random.Coordinate();
    }
    return e;
}

struct Storm {
    Random random;
    std::uint32_t serial = 0;
    int presents = 0;
    std::vector<std::uint32_t> reference;
    std::vector<SDL_Event> pushed;
    std::vector<SDL_Event> taken;
    InputState before; // the state the storm was pushed onto
    std::int64_t eventsPushed = 0;
    std::int64_t eventsTaken = 0;
    std::int64_t foreignEvents = 0;
    int fullQueues = 0;
    std::vector<std::string> failures;
    // Set when the run can no longer end as it should; the polling wrapper
    // then hands the program a quit request, so a fault ends the test at
    // once instead of at CTest's timeout.
    bool abandoned = false;
    bool quitPending = false;
    int framesAbandoned = 0;
    std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(120);

    void Fail(const std::string& what)
    {
        if (failures.size() < 20)
            failures.push_back("after frame " + std::to_string(presents) + ": " + what);
    }

    // The update that followed the last storm, as the program saw it.
    void CheckUpdate()
    {
        std::size_t next = 0;
        for (const SDL_Event& e : taken) {
            if (!Pushed(e)) {
                ++foreignEvents;
                continue;
            }
            if (next >= pushed.size() || !SameEvent(e, pushed[next])) {
                Fail("event " + std::to_string(next) + " of the storm came back changed or " +
                     "out of order");
                break;
            }
            ++next;
        }
        if (next != pushed.size())
            Fail(std::to_string(pushed.size() - next) + " of " + std::to_string(pushed.size()) +
                 " events were not handled in the update after they were queued");
        eventsTaken += static_cast<std::int64_t>(next);

        const InputState want = Expected(before, taken);
        const InputState got = Observed();
        if (!(got == want))
            Fail("input state is " + Describe(got) + ", expected " + Describe(want));
    }

    void CheckPicture()
    {
        const std::size_t count = reference.size();
        for (std::size_t i = 0; i < count; ++i) {
            if ((g_screen.pixels[i].Packed() & 0xffffffu) != reference[i] ||
                g_screen.pixels[i].a != 255) {
                Fail("pixel " + std::to_string(i) + " differs from the reference picture");
                return;
            }
        }
    }

    // Fills the queue to its limit. In the last storm a quit request sits in
    // the middle; everything after it must still be handled.
    void Fill(bool last)
    {
        pushed.clear();
        taken.clear();
        before = Observed();
        for (int i = 0; i < kQueueLimit + 1; ++i) {
            SDL_Event e{};
            if (last && i == kQueueLimit / 2)
                e.type = SDL_QUIT;
            else
                e = StormEvent(random, ++serial);
            if (SDL_PushEvent(&e) != 1)
                break;
            pushed.push_back(e);
        }
        eventsPushed += static_cast<std::int64_t>(pushed.size());
        const int queued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (queued == kQueueLimit)
            ++fullQueues;
        else
            Fail("queue holds " + std::to_string(queued) + " events after the storm, not " +
                 std::to_string(kQueueLimit) + " (" + SDL_GetError() + ")");
    }
};

Storm* g_storm = nullptr;

} // namespace

extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer)
{
    Storm& s = *g_storm;
    if (s.presents > 0)
        s.CheckUpdate();
    if (s.presents >= kStormFrames && !s.abandoned) {
        s.Fail("a frame after the last storm: its quit request was not handled");
        s.abandoned = true;
    } else if (std::chrono::steady_clock::now() > s.deadline && !s.abandoned) {
        s.Fail("not done within two minutes");
        s.abandoned = true;
    }
    if (s.abandoned) {
        // One quit request for the next update; a program that ignores even
        // that is ended here.
        s.quitPending = true;
        if (++s.framesAbandoned > 100) {
            for (const std::string& f : s.failures)
                std::fprintf(stderr, "%s\n", f.c_str());
            std::fprintf(stderr, "the program does not stop on a quit request\n");
            std::_Exit(1);
        }
    }
    s.CheckPicture();
    __real_SDL_RenderPresent(renderer);
    ++s.presents;
    if (s.presents <= kStormFrames)
        s.Fill(s.presents == kStormFrames);
}

extern "C" int __wrap_SDL_PollEvent(SDL_Event* event)
{
    if (g_storm != nullptr && g_storm->abandoned) {
        if (!g_storm->quitPending)
            return 0;
        g_storm->quitPending = false;
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return 1;
    }
    const int got = __real_SDL_PollEvent(event);
    if (got != 0 && g_storm != nullptr)
        g_storm->taken.push_back(*event);
    return got;
}

namespace {

TEST(EventStorm, FullQueueEveryFrameLeavesExactInputStateAndLosesNoFrame)
{
    testsupport::TempDir dir;
    testsupport::XvfbServer xvfb;
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    Storm storm;
    storm.reference = testsupport::ReferencePicture();
    storm.pushed.reserve(kQueueLimit + 1);
    storm.taken.reserve(2 * kQueueLimit);
    g_storm = &storm;

    char name[] = "glowfield";
    char* argv[] = {name, nullptr};
    const int status = GlowfieldProgramMain(1, argv);
    // The last storm's update ended the loop; no present follows it.
    storm.CheckUpdate();
    g_storm = nullptr;

    reliability::Figure("storm_frames", storm.presents);
    reliability::Figure("storm_full_queues", storm.fullQueues);
    reliability::Figure("storm_events_pushed", storm.eventsPushed);
    reliability::Figure("storm_events_handled", storm.eventsTaken);
    reliability::Figure("storm_window_system_events", storm.foreignEvents);

    EXPECT_EQ(status, 0);
    // One frame before the first storm, one after each but the last, whose
    // quit request ends the loop.
    EXPECT_EQ(storm.presents, kStormFrames);
    EXPECT_EQ(storm.fullQueues, kStormFrames);
    EXPECT_EQ(storm.eventsTaken, storm.eventsPushed);
    EXPECT_TRUE(g_input.QuitRequested());
    for (const std::string& f : storm.failures)
        ADD_FAILURE() << f;
}

} // namespace
