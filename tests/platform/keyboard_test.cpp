// Keys, text, wheel and the middle button, through SDL2's real event queue on
// the dummy driver (which adds no events of its own).
#include <glowfield/input.h>

#include "tests/kit/sdl_events.h"
#include <glowfield/sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testsupport::ButtonEvent;
using testsupport::KeyDown;
using testsupport::KeyEvent;
using testsupport::KeyRepeat;
using testsupport::KeyUp;
using testsupport::MotionEvent;
using testsupport::OfType;
using testsupport::TextEvent;
using testsupport::WheelEvent;

SDL_Event FocusLost()
{
    return testsupport::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

using KeyboardTest = testsupport::InputQueueTest;

// Whether the text is well-formed UTF-8, decoded code point by code point:
// no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int more = 0;
        unsigned long cp = 0;
        unsigned long least = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, cp = b & 0x1Fu, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, cp = b & 0x0Fu, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, cp = b & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(more) >= s.size() - i)
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (c & 0x3Fu);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

struct KeyState {
    bool held, pressed, released;
};

void ExpectKey(int key, KeyState want)
{
    EXPECT_EQ(g_input.KeyHeld(key), want.held);
    EXPECT_EQ(g_input.KeyPressed(key), want.pressed);
    EXPECT_EQ(g_input.KeyReleased(key), want.released);
}

TEST_F(KeyboardTest, KeyEdgesFrameByFrame)
{
    const int a = CInput::kKeyA;
    const struct {
        const char* what;
        std::vector<std::vector<SDL_Event>> frames;
        KeyState last;
    } cases[] = {
        {"press", {{KeyDown(a)}}, {true, true, false}},
        {"held in the next frame", {{KeyDown(a)}, {}}, {true, false, false}},
        {"release", {{KeyDown(a)}, {KeyUp(a)}}, {false, false, true}},
        {"released, then nothing", {{KeyDown(a)}, {KeyUp(a)}, {}}, {false, false, false}},
        {"tap within one frame", {{KeyDown(a), KeyUp(a)}}, {false, true, true}},
        {"repeats are no press",
         {{KeyDown(a)}, {KeyRepeat(a), KeyRepeat(a)}},
         {true, false, false}},
        {"a repeat alone says held", {{KeyRepeat(a)}}, {true, false, false}},
        {"up and down again in one frame",
         {{KeyDown(a)}, {KeyUp(a), KeyDown(a)}},
         {true, true, true}},
        {"focus lost releases", {{KeyDown(a)}, {FocusLost()}}, {false, false, true}},
        {"focus lost in the press's frame", {{KeyDown(a), FocusLost()}}, {false, true, true}},
        {"focus lost with nothing held", {{FocusLost()}}, {false, false, false}},
        {"a release without a press", {{KeyUp(a)}}, {false, false, true}},
        {"another key", {{KeyDown(CInput::kKeyB), KeyUp(CInput::kKeyC)}}, {false, false, false}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        g_input = CInput();
        for (const auto& frame : t.frames)
            Update(frame);
        ExpectKey(a, t.last);
    }
}

// Each time a key went down in the frame counts, however many times it went
// up between; repeats do not, and the next frame starts from none.
TEST_F(KeyboardTest, PressCountsEveryTimeAKeyWentDownInTheFrame)
{
    const int a = CInput::kKeyA;
    const struct {
        const char* what;
        std::vector<std::vector<SDL_Event>> frames;
        int count;
    } cases[] = {
        {"nothing", {{}}, 0},
        {"one press", {{KeyDown(a)}}, 1},
        {"held in the next frame", {{KeyDown(a)}, {}}, 0},
        {"two taps within one frame", {{KeyDown(a), KeyUp(a), KeyDown(a), KeyUp(a)}}, 2},
        {"three presses, still held",
         {{KeyDown(a), KeyUp(a), KeyDown(a), KeyUp(a), KeyDown(a)}},
         3},
        {"repeats are no press", {{KeyDown(a), KeyRepeat(a), KeyRepeat(a)}}, 1},
        {"a repeat alone", {{KeyRepeat(a)}}, 0},
        {"up and down again in the next frame",
         {{KeyDown(a), KeyUp(a)}, {KeyUp(a), KeyDown(a)}},
         1},
        {"pressed again after focus lost", {{KeyDown(a), FocusLost(), KeyDown(a)}}, 2},
        {"released only", {{KeyDown(a)}, {KeyUp(a)}}, 0},
        {"other keys", {{KeyDown(CInput::kKeyB), KeyUp(CInput::kKeyB), KeyDown(CInput::kKeyB)}}, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        g_input = CInput();
        for (const auto& frame : t.frames)
            Update(frame);
        EXPECT_EQ(g_input.KeyPressCount(a), t.count);
        EXPECT_EQ(g_input.KeyPressed(a), t.count > 0);
    }
}

// More presses in one frame than the count holds stop at 255, for each key
// on its own; keys outside the table never count.
TEST_F(KeyboardTest, PressCountsStopAt255)
{
    const int first = 1;
    const int last = CInput::kKeyCount - 1;
    std::vector<SDL_Event> taps;
    for (int i = 0; i < 300; ++i) {
        taps.push_back(KeyDown(last));
        taps.push_back(KeyUp(last));
    }
    for (int i = 0; i < 255; ++i) {
        taps.push_back(KeyDown(first));
        taps.push_back(KeyUp(first));
    }
    taps.push_back(KeyDown(CInput::kKeySpace));
    taps.push_back(KeyDown(0));
    taps.push_back(KeyDown(CInput::kKeyCount));
    Update(taps);
    EXPECT_EQ(g_input.KeyPressCount(last), 255);
    EXPECT_EQ(g_input.KeyPressCount(first), 255);
    EXPECT_EQ(g_input.KeyPressCount(CInput::kKeySpace), 1);
    for (const int key : {0, -1, CInput::kKeyCount, INT_MAX, INT_MIN})
        EXPECT_EQ(g_input.KeyPressCount(key), 0) << key;
    Update({});
    EXPECT_EQ(g_input.KeyPressCount(last), 0);
    EXPECT_EQ(g_input.KeyPressCount(first), 0);
    EXPECT_EQ(g_input.KeyPressCount(CInput::kKeySpace), 0);
}

TEST_F(KeyboardTest, KeysByCodeFollowTheLayout)
{
    // On a French layout the key where A is types 'q'... and the other way.
    Update({KeyDown(CInput::kKeyA, 'q'), KeyDown(CInput::kKeyQ, 'a'),
            KeyDown(CInput::kKeyLeft, SDLK_LEFT)});
    EXPECT_TRUE(g_input.KeyCodePressed('q'));
    EXPECT_TRUE(g_input.KeyCodeHeld('q'));
    EXPECT_TRUE(g_input.KeyCodeHeld('a'));
    EXPECT_TRUE(g_input.KeyCodeHeld(SDLK_LEFT));
    EXPECT_FALSE(g_input.KeyCodeHeld('z'));
    EXPECT_TRUE(g_input.KeyHeld(CInput::kKeyA));
    Update({KeyUp(CInput::kKeyA, 'q')});
    EXPECT_FALSE(g_input.KeyCodeHeld('q'));
    EXPECT_TRUE(g_input.KeyCodeReleased('q'));
    EXPECT_FALSE(g_input.KeyCodePressed('q'));
    EXPECT_FALSE(g_input.KeyCodeReleased('a'));
    EXPECT_TRUE(g_input.KeyCodeHeld('a'));
    // A repeat is no new press: a held key keeps the code it went down with,
    // even if the layout changed since; a repeat of a key that was not held
    // (it went down while another window had the keyboard) says what it is.
    Update({KeyEvent(SDL_KEYDOWN, CInput::kKeyQ, 'z', 1),
            KeyEvent(SDL_KEYDOWN, CInput::kKeyW, 'y', 1)});
    EXPECT_EQ(g_input.KeyCode(CInput::kKeyQ), 'a');
    EXPECT_FALSE(g_input.KeyCodeHeld('z'));
    EXPECT_EQ(g_input.KeyCode(CInput::kKeyW), 'y');
    EXPECT_TRUE(g_input.KeyCodeHeld('y'));
}

TEST_F(KeyboardTest, UnknownKeysAndKeysBeyondTheTableAreNeverHeld)
{
    Update({KeyDown(0, 'x'), KeyDown(CInput::kKeyCount, 'y'), KeyDown(100000, 'z'),
            KeyDown(-5, 'w'), KeyDown(INT_MAX, 'v')});
    for (const int key : {0, -5, -1, CInput::kKeyCount, 100000, INT_MAX, INT_MIN})
        ExpectKey(key, {false, false, false});
    for (const SDL_Keycode code : {'x', 'y', 'z', 'w', 'v'})
        EXPECT_FALSE(g_input.KeyCodeHeld(code)) << code;
    // Known keys still work beside them.
    Update({KeyDown(CInput::kKeyCount - 1), KeyUp(0)});
    ExpectKey(CInput::kKeyCount - 1, {true, true, false});
}

// Losing the keyboard releases every held key, in each word of the sets,
// the last key of the table included, and leaves the other keys alone.
TEST_F(KeyboardTest, FocusLostReleasesHeldKeysAcrossTheWholeTable)
{
    std::vector<int> held;
    for (int k = 1; k < CInput::kKeyCount; k += 61)
        held.push_back(k);
    held.push_back(CInput::kKeyCount - 1);
    std::vector<SDL_Event> down;
    for (const int k : held)
        down.push_back(KeyDown(k, 0x10000 + k));
    Update(down);
    Update({FocusLost()});
    for (const int k : held) {
        SCOPED_TRACE(k);
        ExpectKey(k, {false, false, true});
        EXPECT_TRUE(g_input.KeyCodeReleased(0x10000 + k));
        EXPECT_FALSE(g_input.KeyCodeHeld(0x10000 + k));
    }
    for (const int k : {2, 63, 64, 65, 300, CInput::kKeyCount - 2})
        ExpectKey(k, {false, false, false});
}

// The queries read each key of the table from its own place and never look
// past the table: here every key of it went down, up and down again in one
// frame, giving the key code -1, so every set holds every key.
TEST_F(KeyboardTest, QueriesReadEachKeyOfTheTableAndNothingPastIt)
{
    std::vector<SDL_Event> taps;
    for (int k = 1; k < CInput::kKeyCount; ++k) {
        taps.push_back(KeyDown(k, -1));
        taps.push_back(KeyUp(k, -1));
        taps.push_back(KeyDown(k, -1));
    }
    Update(taps);
    for (int key = 1; key < CInput::kKeyCount; ++key) {
        SCOPED_TRACE(key);
        ExpectKey(key, {true, true, true});
        EXPECT_EQ(g_input.KeyPressCount(key), 2);
        EXPECT_EQ(g_input.KeyCode(key), -1);
    }
    EXPECT_TRUE(g_input.KeyCodeHeld(-1));
    EXPECT_TRUE(g_input.KeyCodePressed(-1));
    EXPECT_TRUE(g_input.KeyCodeReleased(-1));
    for (const int key : {0, CInput::kKeyCount, CInput::kKeyCount + 1, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(key);
        ExpectKey(key, {false, false, false});
        EXPECT_EQ(g_input.KeyPressCount(key), 0);
        EXPECT_EQ(g_input.KeyCode(key), 0);
    }
}

// Every key of the table down at once (far more than any keyboard sends),
// then all up.
TEST_F(KeyboardTest, EveryKeyAtOnce)
{
    std::vector<SDL_Event> down;
    for (int k = 1; k < CInput::kKeyCount; ++k)
        down.push_back(KeyDown(k, 0x10000 + k));
    Update(down);
    for (int k = 1; k < CInput::kKeyCount; ++k) {
        ASSERT_TRUE(g_input.KeyPressed(k) && g_input.KeyHeld(k)) << k;
        ASSERT_TRUE(g_input.KeyCodeHeld(0x10000 + k)) << k;
    }
    std::vector<SDL_Event> up;
    for (int k = 1; k < CInput::kKeyCount; ++k)
        up.push_back(KeyUp(k));
    Update(up);
    for (int k = 1; k < CInput::kKeyCount; ++k)
        ASSERT_TRUE(!g_input.KeyHeld(k) && g_input.KeyReleased(k)) << k;
}

// SDL2's queue holds at most this many events.
constexpr int kQueueLimit = 65535;

// A queue full of key events, repeats and unknown keys among them, with a
// button press and a quit request: one update takes them all, and ends.
TEST_F(KeyboardTest, AFloodOfKeysInOneFrame)
{
    std::vector<bool> held(CInput::kKeyCount, false), pressed(held), released(held);
    int pushed = 0;
    auto push = [&](SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << "event " << pushed << ": " << SDL_GetError();
        ++pushed;
    };
    push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4));
    for (int i = 0; pushed < kQueueLimit - 1; ++i) {
        const int key = (i * 7919) % 700; // some beyond the table
        const int kind = i % 3;
        if (kind == 0) {
            push(KeyDown(key));
        } else if (kind == 1) {
            push(KeyRepeat(key));
        } else {
            push(KeyUp(key));
        }
        if (key <= 0 || key >= CInput::kKeyCount)
            continue;
        const auto k = static_cast<std::size_t>(key);
        if (kind == 2) {
            held[k] = false;
            released[k] = true;
        } else {
            pressed[k] = pressed[k] || kind == 0;
            held[k] = true;
        }
    }
    push(OfType(SDL_QUIT));
    g_input.Update();
    EXPECT_TRUE(g_input.quit);
    EXPECT_EQ(g_input.buttons, CInput::kLeftButton);
    EXPECT_EQ(g_input.pressed, CInput::kLeftButton);
    EXPECT_EQ(g_input.mouseX, 3);
    EXPECT_EQ(g_input.mouseY, 4);
    for (int k = 1; k < CInput::kKeyCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        ASSERT_EQ(g_input.KeyHeld(k), held[i]) << k;
        ASSERT_EQ(g_input.KeyPressed(k), pressed[i]) << k;
        ASSERT_EQ(g_input.KeyReleased(k), released[i]) << k;
    }
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
}

std::string Fffd()
{
    return "\xEF\xBF\xBD";
}

TEST_F(KeyboardTest, TextTypedIsValidUtf8)
{
    const struct {
        const char* what;
        std::vector<std::string> events;
        std::string want;
    } cases[] = {
        {"nothing", {}, ""},
        {"a letter", {"a"}, "a"},
        {"several events in order", {"H", "\xC3\xA9", "!"}, "H\xC3\xA9!"},
        {"four bytes", {"\xF0\x9F\x98\x80"}, "\xF0\x9F\x98\x80"},
        {"a stray byte",
         {"a\xFF"
          "b"},
         "a" + Fffd() + "b"},
        {"a continuation alone", {"\x80"}, Fffd()},
        {"cut short at the end", {"a\xC3"}, "a" + Fffd()},
        {"cut short before a letter",
         {"\xE2\x82"
          "A"},
         Fffd() + "A"},
        {"cut short at the event's end", {"\xE2\x82", "\xAC"}, Fffd() + Fffd()},
        {"overlong", {"\xE0\x80\x80"}, Fffd() + Fffd() + Fffd()},
        {"overlong two bytes", {"\xC0\xAF"}, Fffd() + Fffd()},
        {"a surrogate", {"\xED\xA0\x80"}, Fffd() + Fffd() + Fffd()},
        {"above U+10FFFF", {"\xF4\x90\x80\x80"}, Fffd() + Fffd() + Fffd() + Fffd()},
        {"the largest code point", {"\xF4\x8F\xBF\xBF"}, "\xF4\x8F\xBF\xBF"},
        {"no terminating zero", {std::string(32, 'x')}, std::string(32, 'x')},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        std::vector<SDL_Event> batch;
        for (const std::string& s : t.events)
            batch.push_back(TextEvent(s));
        Update(batch);
        EXPECT_EQ(std::string(g_input.TextTyped()), t.want);
        EXPECT_TRUE(IsUtf8(g_input.TextTyped()));
    }
    // Gone with the next update.
    Update({});
    EXPECT_STREQ(g_input.TextTyped(), "");
}

TEST_F(KeyboardTest, TextBeyondTheBoundIsDroppedWholeAndLeavesNoHole)
{
    std::vector<SDL_Event> batch(1000, TextEvent("\xC3\xA9"));
    batch.push_back(TextEvent("a"));
    Update(batch);
    const std::string text = g_input.TextTyped();
    // 127 whole characters of two bytes fit before the terminating zero.
    EXPECT_EQ(text.size(), 254u);
    EXPECT_TRUE(IsUtf8(text));
    EXPECT_EQ(text.find('a'), std::string::npos);

    // One-byte characters fill all 256 bytes but the terminating zero.
    Update(std::vector<SDL_Event>(300, TextEvent("x")));
    EXPECT_EQ(std::string(g_input.TextTyped()), std::string(255, 'x'));
}

// A queue full of text events of every byte value: whatever comes out is
// valid UTF-8 within the bound, and the quit request behind them is seen.
TEST_F(KeyboardTest, AFloodOfTextInOneFrame)
{
    unsigned state = 12345;
    for (int i = 0; i < kQueueLimit - 1; ++i) {
        std::string bytes;
        for (int k = 0; k < 1 + i % 31; ++k) {
            state = state * 1103515245u + 12345u;
            bytes.push_back(static_cast<char>(1 + (state >> 16) % 255));
        }
        SDL_Event e = TextEvent(bytes);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << i;
    }
    SDL_Event quit = OfType(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    g_input.Update();
    EXPECT_TRUE(g_input.QuitRequested());
    const std::string text = g_input.TextTyped();
    EXPECT_TRUE(IsUtf8(text));
    EXPECT_LE(text.size(), static_cast<std::size_t>(CInput::kTextCapacity - 1));
    EXPECT_GT(text.size(), static_cast<std::size_t>(CInput::kTextCapacity - 5));
}

TEST_F(KeyboardTest, TextTypedStartsTextInput)
{
    SDL_StopTextInput();
    ASSERT_FALSE(SDL_IsTextInputActive());
    g_input.TextTyped();
    EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(KeyboardTest, WheelSteps)
{
    const struct {
        const char* what;
        std::vector<SDL_Event> batch;
        int x, y;
    } cases[] = {
        {"none", {}, 0, 0},
        {"up", {WheelEvent(0, 1)}, 0, 1},
        {"down twice", {WheelEvent(0, -1), WheelEvent(0, -1)}, 0, -2},
        {"both ways",
         {WheelEvent(0, 1), WheelEvent(0, -1), WheelEvent(-1, 0), WheelEvent(1, 0),
          WheelEvent(1, 0)},
         1,
         0},
        {"flipped", {WheelEvent(2, 3, SDL_MOUSEWHEEL_FLIPPED)}, -2, -3},
        {"stops at the ends",
         {WheelEvent(INT_MAX, INT_MIN), WheelEvent(INT_MAX, INT_MIN)},
         INT_MAX,
         INT_MIN},
        {"flipped smallest", {WheelEvent(INT_MIN, 0, SDL_MOUSEWHEEL_FLIPPED)}, INT_MAX, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        Update(t.batch);
        EXPECT_EQ(g_input.WheelX(), t.x);
        EXPECT_EQ(g_input.WheelY(), t.y);
    }
}

TEST_F(KeyboardTest, MiddleButtonBesideTheOthers)
{
    const Uint8 middle = SDL_BUTTON_MIDDLE;
    // The press moves the position and changes no bit of the three sets;
    // motion after it still moves the position.
    Update({ButtonEvent(SDL_MOUSEBUTTONDOWN, middle, 5, 6), MotionEvent(7, 8)});
    EXPECT_EQ(g_input.buttons, 0);
    EXPECT_EQ(g_input.pressed, 0);
    EXPECT_EQ(g_input.released, 0);
    EXPECT_EQ(g_input.mouseX, 7);
    EXPECT_EQ(g_input.mouseY, 8);
    EXPECT_TRUE(g_input.ButtonPressed(CInput::kMiddleButton));
    EXPECT_TRUE(g_input.ButtonHeld(CInput::kMiddleButton));
    EXPECT_FALSE(g_input.ButtonHeld(CInput::kLeftButton | CInput::kRightButton));

    Update({ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)});
    EXPECT_TRUE(g_input.ButtonHeld(CInput::kMiddleButton));
    EXPECT_FALSE(g_input.ButtonPressed(CInput::kMiddleButton));
    EXPECT_TRUE(g_input.ButtonPressed(CInput::kLeftButton));
    EXPECT_TRUE(g_input.ButtonHeld(CInput::kLeftButton | CInput::kMiddleButton));

    Update({ButtonEvent(SDL_MOUSEBUTTONUP, middle, 9, 9)});
    EXPECT_TRUE(g_input.ButtonReleased(CInput::kMiddleButton));
    EXPECT_FALSE(g_input.ButtonHeld(CInput::kMiddleButton));
    EXPECT_TRUE(g_input.ButtonHeld(CInput::kLeftButton));
    EXPECT_EQ(g_input.released, 0);
    EXPECT_EQ(g_input.buttons, CInput::kLeftButton);
}

// Keys, text and the wheel leave the position rule alone: after a left press
// motion is still ignored for the rest of the update.
TEST_F(KeyboardTest, KeysLeaveTheButtonsAndThePositionAlone)
{
    Update({MotionEvent(10, 10), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20),
            KeyDown(4), TextEvent("a"), WheelEvent(0, 1), KeyUp(4), MotionEvent(30, 30)});
    EXPECT_EQ(g_input.buttons, 1);
    EXPECT_EQ(g_input.pressed, 1);
    EXPECT_EQ(g_input.released, 0);
    EXPECT_EQ(g_input.mouseX, 20);
    EXPECT_EQ(g_input.mouseY, 20);
}

TEST(KeyConstants, AreSdlScancodes)
{
    const struct {
        std::int32_t ours;
        SDL_Scancode sdl;
    } keys[] = {
        {CInput::kKeyA, SDL_SCANCODE_A},
        {CInput::kKeyB, SDL_SCANCODE_B},
        {CInput::kKeyC, SDL_SCANCODE_C},
        {CInput::kKeyD, SDL_SCANCODE_D},
        {CInput::kKeyE, SDL_SCANCODE_E},
        {CInput::kKeyF, SDL_SCANCODE_F},
        {CInput::kKeyG, SDL_SCANCODE_G},
        {CInput::kKeyH, SDL_SCANCODE_H},
        {CInput::kKeyI, SDL_SCANCODE_I},
        {CInput::kKeyJ, SDL_SCANCODE_J},
        {CInput::kKeyK, SDL_SCANCODE_K},
        {CInput::kKeyL, SDL_SCANCODE_L},
        {CInput::kKeyM, SDL_SCANCODE_M},
        {CInput::kKeyN, SDL_SCANCODE_N},
        {CInput::kKeyO, SDL_SCANCODE_O},
        {CInput::kKeyP, SDL_SCANCODE_P},
        {CInput::kKeyQ, SDL_SCANCODE_Q},
        {CInput::kKeyR, SDL_SCANCODE_R},
        {CInput::kKeyS, SDL_SCANCODE_S},
        {CInput::kKeyT, SDL_SCANCODE_T},
        {CInput::kKeyU, SDL_SCANCODE_U},
        {CInput::kKeyV, SDL_SCANCODE_V},
        {CInput::kKeyW, SDL_SCANCODE_W},
        {CInput::kKeyX, SDL_SCANCODE_X},
        {CInput::kKeyY, SDL_SCANCODE_Y},
        {CInput::kKeyZ, SDL_SCANCODE_Z},
        {CInput::kKey1, SDL_SCANCODE_1},
        {CInput::kKey2, SDL_SCANCODE_2},
        {CInput::kKey3, SDL_SCANCODE_3},
        {CInput::kKey4, SDL_SCANCODE_4},
        {CInput::kKey5, SDL_SCANCODE_5},
        {CInput::kKey6, SDL_SCANCODE_6},
        {CInput::kKey7, SDL_SCANCODE_7},
        {CInput::kKey8, SDL_SCANCODE_8},
        {CInput::kKey9, SDL_SCANCODE_9},
        {CInput::kKey0, SDL_SCANCODE_0},
        {CInput::kKeyReturn, SDL_SCANCODE_RETURN},
        {CInput::kKeyEscape, SDL_SCANCODE_ESCAPE},
        {CInput::kKeyBackspace, SDL_SCANCODE_BACKSPACE},
        {CInput::kKeyTab, SDL_SCANCODE_TAB},
        {CInput::kKeySpace, SDL_SCANCODE_SPACE},
        {CInput::kKeyMinus, SDL_SCANCODE_MINUS},
        {CInput::kKeyEquals, SDL_SCANCODE_EQUALS},
        {CInput::kKeyLeftBracket, SDL_SCANCODE_LEFTBRACKET},
        {CInput::kKeyRightBracket, SDL_SCANCODE_RIGHTBRACKET},
        {CInput::kKeyBackslash, SDL_SCANCODE_BACKSLASH},
        {CInput::kKeySemicolon, SDL_SCANCODE_SEMICOLON},
        {CInput::kKeyApostrophe, SDL_SCANCODE_APOSTROPHE},
        {CInput::kKeyGrave, SDL_SCANCODE_GRAVE},
        {CInput::kKeyComma, SDL_SCANCODE_COMMA},
        {CInput::kKeyPeriod, SDL_SCANCODE_PERIOD},
        {CInput::kKeySlash, SDL_SCANCODE_SLASH},
        {CInput::kKeyCapsLock, SDL_SCANCODE_CAPSLOCK},
        {CInput::kKeyF1, SDL_SCANCODE_F1},
        {CInput::kKeyF12, SDL_SCANCODE_F12},
        {CInput::kKeyPrintScreen, SDL_SCANCODE_PRINTSCREEN},
        {CInput::kKeyScrollLock, SDL_SCANCODE_SCROLLLOCK},
        {CInput::kKeyPause, SDL_SCANCODE_PAUSE},
        {CInput::kKeyInsert, SDL_SCANCODE_INSERT},
        {CInput::kKeyHome, SDL_SCANCODE_HOME},
        {CInput::kKeyPageUp, SDL_SCANCODE_PAGEUP},
        {CInput::kKeyDelete, SDL_SCANCODE_DELETE},
        {CInput::kKeyEnd, SDL_SCANCODE_END},
        {CInput::kKeyPageDown, SDL_SCANCODE_PAGEDOWN},
        {CInput::kKeyRight, SDL_SCANCODE_RIGHT},
        {CInput::kKeyLeft, SDL_SCANCODE_LEFT},
        {CInput::kKeyDown, SDL_SCANCODE_DOWN},
        {CInput::kKeyUp, SDL_SCANCODE_UP},
        {CInput::kKeyKeypadMinus, SDL_SCANCODE_KP_MINUS},
        {CInput::kKeyKeypadPlus, SDL_SCANCODE_KP_PLUS},
        {CInput::kKeyKeypadEnter, SDL_SCANCODE_KP_ENTER},
        {CInput::kKeyKeypad1, SDL_SCANCODE_KP_1},
        {CInput::kKeyKeypad9, SDL_SCANCODE_KP_9},
        {CInput::kKeyKeypad0, SDL_SCANCODE_KP_0},
        {CInput::kKeyLeftCtrl, SDL_SCANCODE_LCTRL},
        {CInput::kKeyLeftShift, SDL_SCANCODE_LSHIFT},
        {CInput::kKeyLeftAlt, SDL_SCANCODE_LALT},
        {CInput::kKeyLeftGui, SDL_SCANCODE_LGUI},
        {CInput::kKeyRightCtrl, SDL_SCANCODE_RCTRL},
        {CInput::kKeyRightShift, SDL_SCANCODE_RSHIFT},
        {CInput::kKeyRightAlt, SDL_SCANCODE_RALT},
        {CInput::kKeyRightGui, SDL_SCANCODE_RGUI},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.ours, static_cast<std::int32_t>(k.sdl)) << SDL_GetScancodeName(k.sdl);
    EXPECT_LE(static_cast<int>(SDL_NUM_SCANCODES), CInput::kKeyCount);
}

} // namespace
