// Gamepads driven through SDL2's virtual joystick: buttons, axes and their
// dead zone, players, plugging and unplugging while the game runs, all seen
// through g_input.Update() as a game sees them.

#include <glowfield/gamepad.h>

#include <glowfield/input.h>
#include <glowfield/sdl.h>

#include "tests/kit/virtual_pad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A pad of SDL2's standard layout, plugged in on construction.
class VirtualPad {
public:
    VirtualPad() : joystick_(testsupport::PlugVirtualPad("Glowfield test pad"))
    {
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Button(CGamepads::Button b, bool down)
    {
        EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0), 0) << SDL_GetError();
    }
    void Axis(CGamepads::Axis a, Sint16 value)
    {
        EXPECT_EQ(SDL_JoystickSetVirtualAxis(joystick_, a, value), 0) << SDL_GetError();
    }
    SDL_JoystickID Instance() const { return SDL_JoystickInstanceID(joystick_); }
    void Unplug()
    {
        if (joystick_ == nullptr)
            return;
        EXPECT_TRUE(testsupport::UnplugVirtualPad(joystick_)) << SDL_GetError();
        joystick_ = nullptr;
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override { g_sdl.Init(SDL_INIT_VIDEO); }
    void TearDown() override { g_sdl.Quit(); }

    static void PushButton(SDL_JoystickID which, CGamepads::Button b, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = which;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

TEST_F(GamepadTest, PressIsSeenByExactlyOneUpdate)
{
    g_gamepads.Count();
    VirtualPad pad;
    g_input.Update();
    ASSERT_TRUE(g_gamepads.Connected(0));
    EXPECT_EQ(g_gamepads.Count(), 1);

    struct Step {
        bool down; // the button's state before the Update
        bool held, pressed, released;
    };
    const Step steps[] = {
        {true, true, true, false},   {true, true, false, false},   {true, true, false, false},
        {false, false, false, true}, {false, false, false, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        pad.Button(CGamepads::kA, s.down);
        g_input.Update();
        EXPECT_EQ(g_gamepads.ButtonHeld(0, CGamepads::kA), s.held) << "update " << n;
        EXPECT_EQ(g_gamepads.ButtonPressed(0, CGamepads::kA), s.pressed) << "update " << n;
        EXPECT_EQ(g_gamepads.ButtonReleased(0, CGamepads::kA), s.released) << "update " << n;
        EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kB)) << "update " << n;
        EXPECT_FALSE(g_gamepads.ButtonHeld(1, CGamepads::kA)) << "update " << n;
        ++n;
    }
    // The first and the last button, and out of range nothing.
    pad.Button(CGamepads::kDpadRight, true);
    g_input.Update();
    EXPECT_TRUE(g_gamepads.ButtonPressed(0, CGamepads::kDpadRight));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kA));
    pad.Button(CGamepads::kA, true);
    g_input.Update();
    EXPECT_TRUE(g_gamepads.ButtonPressed(0, CGamepads::kA));
    EXPECT_TRUE(g_gamepads.ButtonHeld(0, CGamepads::kDpadRight));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kButtonCount));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, static_cast<CGamepads::Button>(99)));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, static_cast<CGamepads::Button>(-1)));
}

TEST_F(GamepadTest, PressAndReleaseWithinOneFrameAreBothSeen)
{
    g_gamepads.Count();
    VirtualPad pad;
    g_input.Update();
    PushButton(pad.Instance(), CGamepads::kStart, true);
    PushButton(pad.Instance(), CGamepads::kStart, false);
    g_input.Update();
    EXPECT_TRUE(g_gamepads.ButtonPressed(0, CGamepads::kStart));
    EXPECT_TRUE(g_gamepads.ButtonReleased(0, CGamepads::kStart));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kStart));
    // A second down without an up is no new press.
    PushButton(pad.Instance(), CGamepads::kX, true);
    g_input.Update();
    PushButton(pad.Instance(), CGamepads::kX, true);
    g_input.Update();
    EXPECT_TRUE(g_gamepads.ButtonHeld(0, CGamepads::kX));
    EXPECT_FALSE(g_gamepads.ButtonPressed(0, CGamepads::kX));
    // The events of a pad not taken (a fifth one, a joystick without a
    // layout) go nowhere.
    PushButton(pad.Instance() + 1000, CGamepads::kB, true);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = pad.Instance() + 1000;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 32767;
    ASSERT_EQ(SDL_PushEvent(&axis), 1);
    g_input.Update();
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kB));
    EXPECT_EQ(g_gamepads.AxisValue(0, CGamepads::kLeftX), 0.0f);
}

TEST_F(GamepadTest, UnpluggedPadReleasesItsButtonsInTheNextUpdate)
{
    g_gamepads.Count();
    VirtualPad pad;
    g_input.Update();
    pad.Button(CGamepads::kB, true);
    pad.Axis(CGamepads::kLeftX, 32767);
    g_input.Update();
    ASSERT_TRUE(g_gamepads.ButtonHeld(0, CGamepads::kB));
    ASSERT_EQ(g_gamepads.AxisValue(0, CGamepads::kLeftX), 1.0f);
    const SDL_JoystickID id = pad.Instance();
    ASSERT_NE(SDL_GameControllerFromInstanceID(id), nullptr);
    pad.Unplug();
    g_input.Update();
    EXPECT_FALSE(g_gamepads.Connected(0));
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "its controller left open";
    EXPECT_TRUE(g_gamepads.ButtonReleased(0, CGamepads::kB));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kB));
    EXPECT_EQ(g_gamepads.AxisValue(0, CGamepads::kLeftX), 0.0f);
    g_input.Update();
    EXPECT_FALSE(g_gamepads.ButtonReleased(0, CGamepads::kB));
    EXPECT_EQ(g_gamepads.Count(), 0);
}

TEST_F(GamepadTest, PlayersKeepTheirPlacesAndANewPadTakesTheFreeOne)
{
    g_gamepads.Count();
    VirtualPad first;
    VirtualPad second;
    g_input.Update();
    ASSERT_EQ(g_gamepads.Count(), 2);
    second.Button(CGamepads::kY, true);
    g_input.Update();
    EXPECT_TRUE(g_gamepads.ButtonHeld(1, CGamepads::kY));
    EXPECT_FALSE(g_gamepads.ButtonHeld(0, CGamepads::kY));
    first.Unplug();
    g_input.Update();
    EXPECT_FALSE(g_gamepads.Connected(0));
    EXPECT_TRUE(g_gamepads.Connected(1));
    EXPECT_TRUE(g_gamepads.ButtonHeld(1, CGamepads::kY));
    VirtualPad third;
    third.Button(CGamepads::kA, true);
    g_input.Update();
    EXPECT_TRUE(g_gamepads.Connected(0));
    EXPECT_TRUE(g_gamepads.ButtonHeld(0, CGamepads::kA)) << "down when it came";
    EXPECT_FALSE(g_gamepads.ButtonPressed(0, CGamepads::kA));
    EXPECT_TRUE(g_gamepads.ButtonHeld(1, CGamepads::kY));
}

TEST_F(GamepadTest, PadPluggedInBeforeTheFirstAskHoldsWithoutAPress)
{
    // SDL2's joystick support comes up for the virtual pad; the game's
    // gamepad support is not started yet.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    VirtualPad pad;
    pad.Button(CGamepads::kLeftShoulder, true);
    SDL_JoystickUpdate();
    EXPECT_TRUE(g_gamepads.Connected(0));
    EXPECT_TRUE(g_gamepads.ButtonHeld(0, CGamepads::kLeftShoulder));
    EXPECT_FALSE(g_gamepads.ButtonPressed(0, CGamepads::kLeftShoulder));
    // SDL2 announces it again: still one pad.
    g_input.Update();
    g_input.Update();
    EXPECT_EQ(g_gamepads.Count(), 1);
    EXPECT_TRUE(g_gamepads.ButtonHeld(0, CGamepads::kLeftShoulder));
    EXPECT_FALSE(g_gamepads.ButtonPressed(0, CGamepads::kLeftShoulder));
    // Opened again for the second announcement and closed again: unplugged,
    // it leaves no controller open.
    const SDL_JoystickID id = pad.Instance();
    pad.Unplug();
    g_input.Update();
    EXPECT_EQ(g_gamepads.Count(), 0);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "a controller left open";
}

TEST_F(GamepadTest, AxesHaveADeadZoneAndStillReachTheirEnds)
{
    g_gamepads.Count();
    VirtualPad pad;
    g_input.Update();
    // The virtual pad's triggers run over the whole 16-bit range, which
    // SDL2 maps onto the trigger's 0 .. 32767: -32768 is at rest, and
    // -32568 gives 100 (within one step).
    struct Case {
        float deadZone;
        CGamepads::Axis axis;
        Sint16 raw;
        float want;
    };
    const Case cases[] = {
        {0.2f, CGamepads::kLeftX, 0, 0.0f},
        {0.2f, CGamepads::kLeftX, 6000, 0.0f}, // 0.18: inside
        {0.2f, CGamepads::kLeftY, -6000, 0.0f},
        {0.2f, CGamepads::kLeftX, 32767, 1.0f},
        {0.2f, CGamepads::kLeftX, -32768, -1.0f},
        {0.2f, CGamepads::kRightY, 16384, (16384 / 32767.0f - 0.2f) / 0.8f},
        {0.2f, CGamepads::kRightX, -16384, -(16384 / 32767.0f - 0.2f) / 0.8f},
        {0.2f, CGamepads::kRightTrigger, 32767, 1.0f},
        {0.2f, CGamepads::kRightTrigger, -32768, 0.0f},
        {0.0f, CGamepads::kLeftTrigger, -32568, 100 / 32767.0f},
        {-1.0f, CGamepads::kLeftTrigger, -32568, 100 / 32767.0f}, // clamped to 0
        {5.0f, CGamepads::kLeftX, 31000, 0.0f},                   // clamped to 0.95
        {5.0f, CGamepads::kLeftX, 32767, 1.0f},
        {std::nanf(""), CGamepads::kLeftX, 6000, 0.0f}, // back to 0.2
    };
    for (const Case& c : cases) {
        g_gamepads.SetDeadZone(c.deadZone);
        pad.Axis(c.axis, c.raw);
        g_input.Update();
        EXPECT_NEAR(g_gamepads.AxisValue(0, c.axis), c.want, 1.0f / 32767)
            << "axis " << c.axis << " at " << c.raw << ", dead zone " << c.deadZone;
    }
    EXPECT_FLOAT_EQ(g_gamepads.DeadZone(), 0.2f);
    EXPECT_EQ(g_gamepads.AxisValue(0, static_cast<CGamepads::Axis>(6)), 0.0f);
}

} // namespace
