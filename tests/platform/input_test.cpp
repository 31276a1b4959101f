#include <glowfield/input.h>

#include "tests/kit/sdl_events.h"
#include <glowfield/sdl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::ButtonDown;
using testsupport::ButtonEvent;
using testsupport::ButtonUp;
using testsupport::MotionEvent;
using testsupport::OfType;

class InputTest : public testsupport::InputQueueTest {
protected:
    // g_input as the program finds it, not a fresh one.
    void SetUp() override { g_sdl.Init(SDL_INIT_VIDEO); }

    static void ExpectState(int buttons, int pressed, int released, int x, int y, bool quit)
    {
        EXPECT_EQ(g_input.buttons, buttons);
        EXPECT_EQ(g_input.pressed, pressed);
        EXPECT_EQ(g_input.released, released);
        EXPECT_EQ(g_input.mouseX, x);
        EXPECT_EQ(g_input.mouseY, y);
        EXPECT_EQ(g_input.quit, quit);
        EXPECT_EQ(g_input.QuitRequested(), quit);
    }
};

TEST_F(InputTest, StartsClear)
{
    ExpectState(0, 0, 0, 0, 0, false);
    EXPECT_EQ(g_input.timerStart, 0u);
}

TEST_F(InputTest, EmptyQueueClearsOnlyTheEdges)
{
    g_input.buttons = 3;
    g_input.pressed = 1;
    g_input.released = 2;
    g_input.mouseX = 7;
    g_input.mouseY = 8;
    Update({});
    ExpectState(3, 0, 0, 7, 8, false);
}

TEST_F(InputTest, PositionStaysAtThePressForTheRestOfTheUpdate)
{
    Update({MotionEvent(10, 10), ButtonDown(SDL_BUTTON_LEFT, 20, 20), MotionEvent(30, 30)});
    ExpectState(1, 1, 0, 20, 20, false);
    // Next update: motion is followed again while the button stays held.
    Update({MotionEvent(40, 40)});
    ExpectState(1, 0, 0, 40, 40, false);
}

TEST_F(InputTest, ButtonBits)
{
    const struct {
        const char* what;
        std::vector<SDL_Event> batch;
        int buttons, pressed, released, x, y;
    } cases[] = {
        {"right press", {ButtonDown(SDL_BUTTON_RIGHT, 3, 4)}, 2, 2, 0, 3, 4},
        {"both pressed",
         {ButtonDown(SDL_BUTTON_LEFT, 1, 1), ButtonDown(SDL_BUTTON_RIGHT, 2, 2)},
         3,
         3,
         0,
         2,
         2},
        {"left press and release",
         {ButtonDown(SDL_BUTTON_LEFT, 5, 5), ButtonUp(SDL_BUTTON_LEFT, 9, 9), MotionEvent(11, 11)},
         0,
         1,
         1,
         5,
         5},
        {"release without press leaves position",
         {MotionEvent(6, 6), ButtonUp(SDL_BUTTON_RIGHT, 9, 9)},
         0,
         0,
         2,
         6,
         6},
        {"middle press moves the position only",
         {ButtonDown(SDL_BUTTON_MIDDLE, 5, 6), MotionEvent(7, 8)},
         0,
         0,
         0,
         7,
         8},
        {"middle press then nothing", {ButtonDown(SDL_BUTTON_MIDDLE, 5, 6)}, 0, 0, 0, 5, 6},
        {"extra buttons change no bit",
         {ButtonDown(SDL_BUTTON_X1, 1, 2), ButtonUp(SDL_BUTTON_X2, 3, 4),
          ButtonDown(SDL_BUTTON_MIDDLE, 1, 2)},
         0,
         0,
         0,
         1,
         2},
    };
    for (const auto& t : cases) {
        g_input = CInput();
        Update(t.batch);
        SCOPED_TRACE(t.what);
        ExpectState(t.buttons, t.pressed, t.released, t.x, t.y, false);
    }
}

TEST_F(InputTest, ButtonsPersistAndReleaseClearsOnlyItsBit)
{
    Update({ButtonDown(SDL_BUTTON_LEFT, 1, 1), ButtonDown(SDL_BUTTON_RIGHT, 2, 2)});
    ExpectState(3, 3, 0, 2, 2, false);
    Update({ButtonUp(SDL_BUTTON_LEFT, 4, 4)});
    ExpectState(2, 0, 1, 2, 2, false);
    Update({});
    ExpectState(2, 0, 0, 2, 2, false);
    Update({ButtonUp(SDL_BUTTON_RIGHT, 5, 5), MotionEvent(6, 7)});
    ExpectState(0, 0, 2, 6, 7, false);
}

TEST_F(InputTest, QuitInTheMiddleOfABatchStaysSet)
{
    Update({MotionEvent(1, 2), OfType(SDL_QUIT), ButtonDown(SDL_BUTTON_LEFT, 3, 4)});
    ExpectState(1, 1, 0, 3, 4, true);
    Update({});
    ExpectState(1, 0, 0, 3, 4, true);
    Update({ButtonUp(SDL_BUTTON_LEFT, 0, 0), MotionEvent(9, 9)});
    ExpectState(0, 0, 1, 9, 9, true);
}

TEST_F(InputTest, OtherEventsAreIgnored)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.x = 5;
    wheel.wheel.y = 6;
    Update({key, wheel, OfType(SDL_USEREVENT), OfType(SDL_WINDOWEVENT)});
    ExpectState(0, 0, 0, 0, 0, false);
}

// A second request must not clear the first, in the same update or later.
TEST_F(InputTest, QuitStaysSetThroughFurtherQuitEvents)
{
    Update({OfType(SDL_QUIT), OfType(SDL_QUIT)});
    ExpectState(0, 0, 0, 0, 0, true);
    Update({OfType(SDL_QUIT)});
    ExpectState(0, 0, 0, 0, 0, true);
    Update({OfType(SDL_QUIT), MotionEvent(1, 2), OfType(SDL_QUIT), OfType(SDL_QUIT)});
    ExpectState(0, 0, 0, 1, 2, true);
    Update({});
    ExpectState(0, 0, 0, 1, 2, true);
}

// SDL2's queue holds at most this many events.
constexpr int kQueueLimit = 65535;

// One update takes everything, however full the queue: a quit request in the
// very last slot, behind a queue full of motion, is still seen.
TEST_F(InputTest, DrainsAFullQueueInOneUpdate)
{
    for (int i = 0; i < kQueueLimit - 1; ++i) {
        SDL_Event e = MotionEvent(i % 600, i / 600);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << "event " << i << ": " << SDL_GetError();
    }
    SDL_Event quit = OfType(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    // Full indeed: SDL2 takes no more.
    SDL_Event extra = MotionEvent(1, 1);
    ASSERT_NE(SDL_PushEvent(&extra), 1);

    g_input.Update();
    // The last motion was event 65533: (65533 % 600, 65533 / 600).
    ExpectState(0, 0, 0, 133, 109, true);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
}

} // namespace
