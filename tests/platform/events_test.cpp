// The ordered events of one Update(), key repeats, the pointer's movement and
// buttons released by focus loss, through SDL2's real event queue on the
// dummy driver (which adds no events of its own).
#include <glowfield/input.h>

#include "tests/kit/sdl_events.h"
#include <glowfield/sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::ButtonDown;
using testsupport::ButtonUp;
using testsupport::KeyDown;
using testsupport::KeyEvent;
using testsupport::KeyRepeat;
using testsupport::KeyUp;
using testsupport::MotionEvent;
using testsupport::TextEvent;
using testsupport::WindowEvent;

using EventsTest = testsupport::InputQueueTest;

// A one-line text field as a program keeps one: characters go in at the
// caret, Backspace and Delete take one out, the arrows, Home and End move
// the caret, repeats act as presses. The caret shows as '|'.
std::string Edit(std::string field, std::size_t caret)
{
    for (const CInput::Event& e : g_input.Events()) {
        if (e.type == CInput::Event::kText) {
            field.insert(caret, e.text);
            caret += std::strlen(e.text);
        } else if (e.type == CInput::Event::kKeyDown) {
            if (e.key == CInput::kKeyBackspace && caret > 0)
                field.erase(--caret, 1);
            else if (e.key == CInput::kKeyDelete && caret < field.size())
                field.erase(caret, 1);
            else if (e.key == CInput::kKeyLeft && caret > 0)
                --caret;
            else if (e.key == CInput::kKeyRight && caret < field.size())
                ++caret;
            else if (e.key == CInput::kKeyHome)
                caret = 0;
            else if (e.key == CInput::kKeyEnd)
                caret = field.size();
        }
    }
    return field.insert(caret, "|");
}

// Typed text and the editing keys, in one frame, in the order they came.
TEST_F(EventsTest, EditsApplyInTheOrderTheyWereTyped)
{
    const int backspace = CInput::kKeyBackspace;
    const struct {
        const char* what;
        std::vector<SDL_Event> batch;
        const char* field;
    } cases[] = {
        {"d, then Backspace", {TextEvent("d"), KeyDown(backspace), KeyUp(backspace)}, "abc|"},
        {"Backspace, then e", {KeyDown(backspace), KeyUp(backspace), TextEvent("e")}, "abe|"},
        {"Backspace held: a press and two repeats",
         {KeyDown(backspace), KeyRepeat(backspace), KeyRepeat(backspace)},
         "|"},
        {"Left, x, Delete",
         {KeyDown(CInput::kKeyLeft), TextEvent("x"), KeyDown(CInput::kKeyDelete)},
         "abx|"},
        {"Home, two characters in one event, End, !",
         {KeyDown(CInput::kKeyHome), TextEvent("\xC3\xA9z"), KeyDown(CInput::kKeyEnd),
          TextEvent("!")},
         "\xC3\xA9zabc!|"},
        {"Right at the end, then Return: no character",
         {KeyDown(CInput::kKeyRight), KeyDown(CInput::kKeyReturn)},
         "abc|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_input = CInput();
        Update(c.batch);
        EXPECT_EQ(Edit("abc", 3), c.field);
    }
}

TEST_F(EventsTest, EachCharacterIsAnEventOfItsOwnInValidUtf8)
{
    // A bad byte comes out as U+FFFD, as TextTyped() has it.
    Update({TextEvent("a\xC3\xA9\xFF"), TextEvent("\xF0\x9F\x99\x82")});
    std::vector<std::string> characters;
    for (const CInput::Event& e : g_input.Events()) {
        ASSERT_EQ(e.type, CInput::Event::kText);
        characters.push_back(e.text);
    }
    EXPECT_EQ(characters,
              (std::vector<std::string>{"a", "\xC3\xA9", "\xEF\xBF\xBD", "\xF0\x9F\x99\x82"}));
    EXPECT_EQ(std::string(g_input.TextTyped()), "a\xC3\xA9\xEF\xBF\xBD\xF0\x9F\x99\x82");
}

// A drag from (300, 200) to (400, 200), the release there and a move away,
// in one frame: the list has the release where it happened, while the
// fields keep their own rule.
TEST_F(EventsTest, ButtonsAndMotionCarryTheirPositions)
{
    Update({MotionEvent(300, 200), ButtonDown(SDL_BUTTON_LEFT, 300, 200), MotionEvent(350, 200),
            MotionEvent(400, 200), ButtonUp(SDL_BUTTON_LEFT, 400, 200), MotionEvent(600, 400),
            ButtonDown(SDL_BUTTON_MIDDLE, 601, 401), ButtonDown(SDL_BUTTON_X1, 602, 402)});
    std::string seen;
    for (const CInput::Event& e : g_input.Events()) {
        const char* kind = e.type == CInput::Event::kMotion       ? "move"
                           : e.type == CInput::Event::kButtonDown ? "down"
                           : e.type == CInput::Event::kButtonUp   ? "up"
                                                                  : "other";
        seen += std::string(kind) + std::to_string(e.button) + "(" + std::to_string(e.x) + "," +
                std::to_string(e.y) + ") ";
    }
    // The X1 button has no bit, and no event.
    EXPECT_EQ(seen, "move0(300,200) down1(300,200) move0(350,200) move0(400,200) "
                    "up1(400,200) move0(600,400) down4(601,401) ");
    // Every press takes its position, and no motion after the left one.
    EXPECT_EQ(g_input.mouseX, 602);
    EXPECT_EQ(g_input.mouseY, 402);
    EXPECT_EQ(g_input.pressed, 1);
    EXPECT_EQ(g_input.released, 1);
    EXPECT_EQ(g_input.buttons, 0);
    EXPECT_FALSE(g_input.EventsDropped());

    Update({});
    EXPECT_EQ(g_input.Events().size(), 0);
}

TEST_F(EventsTest, RepeatsAreCountedBesideThePresses)
{
    const int a = CInput::kKeyA;
    Update({KeyDown(a), KeyRepeat(a), KeyRepeat(a), KeyRepeat(a)});
    EXPECT_EQ(g_input.KeyPressCount(a), 1);
    EXPECT_EQ(g_input.KeyRepeatCount(a), 3);
    std::string flags;
    for (const CInput::Event& e : g_input.Events()) {
        EXPECT_EQ(e.key, a);
        flags += e.repeat ? "r" : "p";
    }
    EXPECT_EQ(flags, "prrr");

    Update({KeyRepeat(a)});
    EXPECT_FALSE(g_input.KeyPressed(a));
    EXPECT_EQ(g_input.KeyRepeatCount(a), 1);
    Update({KeyUp(a)});
    EXPECT_EQ(g_input.KeyRepeatCount(a), 0);

    // The count stops at 255; the queries are safe past the table.
    Update(std::vector<SDL_Event>(300, KeyRepeat(a)));
    EXPECT_EQ(g_input.KeyRepeatCount(a), 255);
    EXPECT_EQ(g_input.KeyRepeatCount(-1), 0);
    EXPECT_EQ(g_input.KeyRepeatCount(CInput::kKeyCount), 0);
}

TEST_F(EventsTest, FocusLossReleasesHeldButtonsForTheMembers)
{
    Update({ButtonDown(SDL_BUTTON_LEFT, 5, 5), ButtonDown(SDL_BUTTON_MIDDLE, 5, 5)});
    ASSERT_TRUE(g_input.ButtonHeld(CInput::kLeftButton | CInput::kMiddleButton));
    Update({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(g_input.ButtonReleased(CInput::kLeftButton));
    EXPECT_TRUE(g_input.ButtonReleased(CInput::kMiddleButton));
    EXPECT_FALSE(g_input.ButtonHeld(CInput::kLeftButton | CInput::kMiddleButton));
    // The fields follow the button events alone.
    EXPECT_EQ(g_input.buttons, CInput::kLeftButton);
    EXPECT_EQ(g_input.released, 0);

    Update({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(g_input.ButtonReleased(CInput::kLeftButton));
    EXPECT_FALSE(g_input.ButtonHeld(CInput::kLeftButton));
}

TEST_F(EventsTest, MovementOfTheFrame)
{
    const struct {
        const char* what;
        std::vector<SDL_Event> batch;
        int dx, dy;
        bool moved;
    } cases[] = {
        {"nothing", {}, 0, 0, false},
        {"two moves add up", {MotionEvent(10, 5), MotionEvent(30, -5)}, 30, -5, true},
        {"also after a press",
         {ButtonDown(SDL_BUTTON_LEFT, 30, -5), MotionEvent(40, 0)},
         10,
         5,
         true},
        {"there and back", {MotionEvent(50, 50), MotionEvent(40, 0)}, 0, 0, true},
        {"to where it was", {MotionEvent(40, 0)}, 0, 0, false},
        {"a press alone moves nothing", {ButtonDown(SDL_BUTTON_LEFT, 0, 0)}, 0, 0, false},
        {"far outside", {MotionEvent(INT_MIN, INT_MAX)}, INT_MIN, INT_MAX, true},
        {"and back: the difference saturates",
         {MotionEvent(INT_MAX, INT_MIN)},
         INT_MAX,
         INT_MIN,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Update(c.batch);
        EXPECT_EQ(g_input.MouseDeltaX(), c.dx);
        EXPECT_EQ(g_input.MouseDeltaY(), c.dy);
        EXPECT_EQ(g_input.MouseMoved(), c.moved);
    }
}

// More events than the list holds: the first kEventCapacity stay in order,
// the rest are said to be dropped, and every other member still sees them.
TEST_F(EventsTest, AFloodKeepsTheFirstEventsAndSaysTheRestWereDropped)
{
    constexpr int kQueueLimit = 65535;
    std::vector<SDL_Event> batch;
    for (int i = 0; i < kQueueLimit - 3; ++i)
        batch.push_back(i % 2 == 0 ? TextEvent("x") : KeyEvent(SDL_KEYDOWN, 600 + i % 7));
    batch.push_back(KeyDown(CInput::kKeyB));
    batch.push_back(MotionEvent(-70000, 90000));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    batch.push_back(quit);
    Update(batch);
    ASSERT_EQ(g_input.Events().size(), CInput::kEventCapacity);
    EXPECT_TRUE(g_input.EventsDropped());
    // Keys beyond the table are no events.
    for (const CInput::Event& e : g_input.Events())
        ASSERT_EQ(std::string(e.text), "x");
    EXPECT_TRUE(g_input.KeyPressed(CInput::kKeyB));
    EXPECT_EQ(g_input.mouseX, -70000);
    EXPECT_TRUE(g_input.QuitRequested());

    Update({TextEvent("y")});
    EXPECT_FALSE(g_input.EventsDropped());
    EXPECT_EQ(g_input.Events().size(), 1);
}

} // namespace
