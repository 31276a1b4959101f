#include <glowfield/input.h>

#include <glowfield/sdl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Events go through SDL2's real queue; the dummy driver adds none of its own.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { g_sdl.Init(SDL_INIT_VIDEO); }
    void TearDown() override { g_sdl.Quit(); }

    static SDL_Event Motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Down(Uint8 button, int x, int y)
    {
        return Button(SDL_MOUSEBUTTONDOWN, button, x, y);
    }
    static SDL_Event Up(Uint8 button, int x, int y)
    {
        return Button(SDL_MOUSEBUTTONUP, button, x, y);
    }
    static SDL_Event OfType(Uint32 type)
    {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    // Queues a batch and runs one update over it.
    static void Update(std::vector<SDL_Event> batch)
    {
        for (SDL_Event& e : batch)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        g_input.Update();
    }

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
    Update({Motion(10, 10), Down(SDL_BUTTON_LEFT, 20, 20), Motion(30, 30)});
    ExpectState(1, 1, 0, 20, 20, false);
    // Next update: motion is followed again while the button stays held.
    Update({Motion(40, 40)});
    ExpectState(1, 0, 0, 40, 40, false);
}

TEST_F(InputTest, ButtonBits)
{
    const struct {
        const char* what;
        std::vector<SDL_Event> batch;
        int buttons, pressed, released, x, y;
    } cases[] = {
        {"right press", {Down(SDL_BUTTON_RIGHT, 3, 4)}, 2, 2, 0, 3, 4},
        {"both pressed",
         {Down(SDL_BUTTON_LEFT, 1, 1), Down(SDL_BUTTON_RIGHT, 2, 2)},
         3,
         3,
         0,
         2,
         2},
        {"left press and release",
         {Down(SDL_BUTTON_LEFT, 5, 5), Up(SDL_BUTTON_LEFT, 9, 9), Motion(11, 11)},
         0,
         1,
         1,
         5,
         5},
        {"release without press leaves position",
         {Motion(6, 6), Up(SDL_BUTTON_RIGHT, 9, 9)},
         0,
         0,
         2,
         6,
         6},
        {"middle press moves the position only",
         {Down(SDL_BUTTON_MIDDLE, 5, 6), Motion(7, 8)},
         0,
         0,
         0,
         7,
         8},
        {"middle press then nothing", {Down(SDL_BUTTON_MIDDLE, 5, 6)}, 0, 0, 0, 5, 6},
        {"extra buttons change no bit",
         {Down(SDL_BUTTON_X1, 1, 2), Up(SDL_BUTTON_X2, 3, 4), Down(SDL_BUTTON_MIDDLE, 1, 2)},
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
    Update({Down(SDL_BUTTON_LEFT, 1, 1), Down(SDL_BUTTON_RIGHT, 2, 2)});
    ExpectState(3, 3, 0, 2, 2, false);
    Update({Up(SDL_BUTTON_LEFT, 4, 4)});
    ExpectState(2, 0, 1, 2, 2, false);
    Update({});
    ExpectState(2, 0, 0, 2, 2, false);
    Update({Up(SDL_BUTTON_RIGHT, 5, 5), Motion(6, 7)});
    ExpectState(0, 0, 2, 6, 7, false);
}

TEST_F(InputTest, QuitInTheMiddleOfABatchStaysSet)
{
    Update({Motion(1, 2), OfType(SDL_QUIT), Down(SDL_BUTTON_LEFT, 3, 4)});
    ExpectState(1, 1, 0, 3, 4, true);
    Update({});
    ExpectState(1, 0, 0, 3, 4, true);
    Update({Up(SDL_BUTTON_LEFT, 0, 0), Motion(9, 9)});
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
    Update({OfType(SDL_QUIT), Motion(1, 2), OfType(SDL_QUIT), OfType(SDL_QUIT)});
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
        SDL_Event e = Motion(i % 600, i / 600);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << "event " << i << ": " << SDL_GetError();
    }
    SDL_Event quit = OfType(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    // Full indeed: SDL2 takes no more.
    SDL_Event extra = Motion(1, 1);
    ASSERT_NE(SDL_PushEvent(&extra), 1);

    g_input.Update();
    // The last motion was event 65533: (65533 % 600, 65533 / 600).
    ExpectState(0, 0, 0, 133, 109, true);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
}

} // namespace
