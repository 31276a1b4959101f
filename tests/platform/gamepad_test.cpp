// Gamepad support without a pad: nothing starts before a game asks, and
// every player reads as not connected. (The cases with pads, on SDL2's
// virtual joystick, are in gamepad_pad_test.cpp.)

#include <glowfield/gamepad.h>

#include <glowfield/input.h>
#include <glowfield/sdl.h>

#include <gtest/gtest.h>

namespace {

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override { g_sdl.Init(SDL_INIT_VIDEO); }
    void TearDown() override { g_sdl.Quit(); }
};

TEST_F(GamepadTest, NothingStartsUntilAGameAsks)
{
    g_input.Update();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(g_gamepads.Count(), 0);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    for (int p = -1; p <= CGamepads::kMaxPlayers; ++p) {
        EXPECT_FALSE(g_gamepads.Connected(p)) << "player " << p;
        EXPECT_FALSE(g_gamepads.ButtonHeld(p, CGamepads::kA)) << "player " << p;
        EXPECT_EQ(g_gamepads.AxisValue(p, CGamepads::kLeftX), 0.0f) << "player " << p;
    }
}

} // namespace
