// The ordered events of one Update(), key repeats, the pointer's movement and
// buttons released by focus loss, through SDL2's real event queue on the
// dummy driver (which adds no events of its own).
#include <glowfield/input.h>

#include <glowfield/sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

SDL_Event Key(Uint32 type, int scancode, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    const std::int32_t value = scancode;
    std::memcpy(&e.key.keysym.scancode, &value, sizeof value);
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event Down(int scancode)
{
    return Key(SDL_KEYDOWN, scancode);
}
SDL_Event Repeat(int scancode)
{
    return Key(SDL_KEYDOWN, scancode, 1);
}
SDL_Event Up(int scancode)
{
    return Key(SDL_KEYUP, scancode);
}
SDL_Event Text(const std::string& bytes)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, bytes.data(), std::min(bytes.size(), sizeof e.text.text - 1));
    return e;
}
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Press(int x, int y)
{
    return Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
}
SDL_Event Release(int x, int y)
{
    return Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}
SDL_Event Motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Window(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sdl.Init(SDL_INIT_VIDEO);
        g_input = CInput();
    }
    void TearDown() override { g_sdl.Quit(); }

    static void Update(std::vector<SDL_Event> batch)
    {
        for (SDL_Event& e : batch)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        g_input.Update();
    }
};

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
        {"d, then Backspace", {Text("d"), Down(backspace), Up(backspace)}, "abc|"},
        {"Backspace, then e", {Down(backspace), Up(backspace), Text("e")}, "abe|"},
        {"Backspace held: a press and two repeats",
         {Down(backspace), Repeat(backspace), Repeat(backspace)},
         "|"},
        {"Left, x, Delete", {Down(CInput::kKeyLeft), Text("x"), Down(CInput::kKeyDelete)}, "abx|"},
        {"Home, two characters in one event, End, !",
         {Down(CInput::kKeyHome), Text("\xC3\xA9z"), Down(CInput::kKeyEnd), Text("!")},
         "\xC3\xA9zabc!|"},
        {"Right at the end, then Return: no character",
         {Down(CInput::kKeyRight), Down(CInput::kKeyReturn)},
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
    Update({Text("a\xC3\xA9\xFF"), Text("\xF0\x9F\x99\x82")});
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
    Update({Motion(300, 200), Press(300, 200), Motion(350, 200), Motion(400, 200),
            Release(400, 200), Motion(600, 400),
            Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 601, 401),
            Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 602, 402)});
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
    Update({Down(a), Repeat(a), Repeat(a), Repeat(a)});
    EXPECT_EQ(g_input.KeyPressCount(a), 1);
    EXPECT_EQ(g_input.KeyRepeatCount(a), 3);
    std::string flags;
    for (const CInput::Event& e : g_input.Events()) {
        EXPECT_EQ(e.key, a);
        flags += e.repeat ? "r" : "p";
    }
    EXPECT_EQ(flags, "prrr");

    Update({Repeat(a)});
    EXPECT_FALSE(g_input.KeyPressed(a));
    EXPECT_EQ(g_input.KeyRepeatCount(a), 1);
    Update({Up(a)});
    EXPECT_EQ(g_input.KeyRepeatCount(a), 0);

    // The count stops at 255; the queries are safe past the table.
    Update(std::vector<SDL_Event>(300, Repeat(a)));
    EXPECT_EQ(g_input.KeyRepeatCount(a), 255);
    EXPECT_EQ(g_input.KeyRepeatCount(-1), 0);
    EXPECT_EQ(g_input.KeyRepeatCount(CInput::kKeyCount), 0);
}

TEST_F(EventsTest, FocusLossReleasesHeldButtonsForTheMembers)
{
    Update({Press(5, 5), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5)});
    ASSERT_TRUE(g_input.ButtonHeld(CInput::kLeftButton | CInput::kMiddleButton));
    Update({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(g_input.ButtonReleased(CInput::kLeftButton));
    EXPECT_TRUE(g_input.ButtonReleased(CInput::kMiddleButton));
    EXPECT_FALSE(g_input.ButtonHeld(CInput::kLeftButton | CInput::kMiddleButton));
    // The fields follow the button events alone.
    EXPECT_EQ(g_input.buttons, CInput::kLeftButton);
    EXPECT_EQ(g_input.released, 0);

    Update({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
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
        {"two moves add up", {Motion(10, 5), Motion(30, -5)}, 30, -5, true},
        {"also after a press", {Press(30, -5), Motion(40, 0)}, 10, 5, true},
        {"there and back", {Motion(50, 50), Motion(40, 0)}, 0, 0, true},
        {"to where it was", {Motion(40, 0)}, 0, 0, false},
        {"a press alone moves nothing", {Press(0, 0)}, 0, 0, false},
        {"far outside", {Motion(INT_MIN, INT_MAX)}, INT_MIN, INT_MAX, true},
        {"and back: the difference saturates", {Motion(INT_MAX, INT_MIN)}, INT_MAX, INT_MIN, true},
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
        batch.push_back(i % 2 == 0 ? Text("x") : Key(SDL_KEYDOWN, 600 + i % 7));
    batch.push_back(Down(CInput::kKeyB));
    batch.push_back(Motion(-70000, 90000));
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

    Update({Text("y")});
    EXPECT_FALSE(g_input.EventsDropped());
    EXPECT_EQ(g_input.Events().size(), 1);
}

} // namespace
