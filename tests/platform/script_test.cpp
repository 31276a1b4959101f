// Input scripts as text: every event CInput takes, written as a line and
// read back the same; every malformed line refused with one line naming
// the file and the line.
#include "platform/script.h"

#include "tests/kit/sdl_events.h"
#include <glowfield/input.h>
#include <glowfield/random.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ButtonEvent;
using testsupport::KeyEvent;
using testsupport::MotionEvent;
using testsupport::OfType;
using testsupport::TextEvent;
using testsupport::WheelEvent;
using testsupport::WindowEvent;

// The fields CInput::Update reads of each kind of event.
void ExpectSameEvent(const SDL_Event& want, const SDL_Event& got)
{
    // The type says which member of the SDL_Event union is valid, so a mismatch ends the
    // comparison before the wrong member is read.
    ASSERT_EQ(got.type, want.type);
    switch (want.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        EXPECT_EQ(got.key.keysym.scancode, want.key.keysym.scancode);
        EXPECT_EQ(got.key.keysym.sym, want.key.keysym.sym);
        EXPECT_EQ(got.key.repeat, want.key.repeat);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        EXPECT_EQ(got.button.button, want.button.button);
        EXPECT_EQ(got.button.x, want.button.x);
        EXPECT_EQ(got.button.y, want.button.y);
        break;
    case SDL_MOUSEMOTION:
        EXPECT_EQ(got.motion.x, want.motion.x);
        EXPECT_EQ(got.motion.y, want.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        EXPECT_EQ(got.wheel.x, want.wheel.x);
        EXPECT_EQ(got.wheel.y, want.wheel.y);
        // The same x and y mean opposite turns under NORMAL and FLIPPED, so the counts alone would
        // not prove the events equal.
        EXPECT_EQ(got.wheel.direction, want.wheel.direction);
        break;
    case SDL_TEXTINPUT:
        EXPECT_STREQ(got.text.text, want.text.text);
        break;
    case SDL_WINDOWEVENT:
        EXPECT_EQ(got.window.event, want.window.event);
        break;
    // SDL_QUIT ends up here: it carries nothing to compare beyond its type.
    default:
        break;
    }
}

// Parses text that is expected to be good, under the name s.txt that Parse puts in front of its
// errors. A failure is recorded with that error but does not stop the test, since ASSERT can't be
// used in a function that returns a value. The caller then gets whatever s holds, so check the
// size of a list before indexing into it.
script::Script Parsed(const std::string& text)
{
    script::Script s;
    std::string error;
    EXPECT_TRUE(script::Parse(text, "s.txt", s, error)) << error;
    return s;
}

// One event with the line Format should write and the event Parse should make of that line. event
// and replayed differ in just two cases, where writing settles the event into the form CInput acts
// on: the flipped wheel comes back as a normal one with its signs turned, and an invalid byte in
// text comes back as U+FFFD.
struct RoundTrip {
    const char* what;
    SDL_Event event;
    const char* line;
    SDL_Event replayed; // what the line gives back
};

// Each event as its line, and the line read back as the event CInput sees.
TEST(Script, EveryEventUpdateTakesIsWrittenAndReadBack)
{
    // A key line gives a code only where it differs from the key's US code: A with 'a' is "key
    // down A", A with 'q' is "key down A code q". Codes such as 0xE9 and 7 are written in
    // hexadecimal, and so is the double quote, as 0x22, since a bare one opens a string. Key 300
    // has no name and is written by number; its code, 0x4000012C, is SDL2's bit 30 over 300
    // (0x12C), so it needs no code part either.
    const RoundTrip cases[] = {
        {"quit", OfType(SDL_QUIT), "quit", OfType(SDL_QUIT)},
        {"motion", MotionEvent(-3, 700), "motion -3 700", MotionEvent(-3, 700)},
        {"left down", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6),
         "button down left 5 6", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6)},
        {"right up", ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0), "button up right 0 0",
         ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0)},
        {"middle", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2),
         "button down middle 1 2", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2)},
        {"a side button by number", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2),
         "button down 4 1 2", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2)},
        {"wheel", WheelEvent(0, -2, SDL_MOUSEWHEEL_NORMAL), "wheel 0 -2",
         WheelEvent(0, -2, SDL_MOUSEWHEEL_NORMAL)},
        {"flipped wheel, as CInput counts it", WheelEvent(1, 3, SDL_MOUSEWHEEL_FLIPPED),
         "wheel -1 -3", WheelEvent(-1, -3, SDL_MOUSEWHEEL_NORMAL)},
        {"key with its US code", KeyEvent(SDL_KEYDOWN, CInput::kKeyA, 'a'), "key down A",
         KeyEvent(SDL_KEYDOWN, CInput::kKeyA, 'a')},
        {"key of another layout", KeyEvent(SDL_KEYDOWN, CInput::kKeyA, 'q'), "key down A code q",
         KeyEvent(SDL_KEYDOWN, CInput::kKeyA, 'q')},
        {"a repeat", KeyEvent(SDL_KEYDOWN, CInput::kKeyLeft, SDLK_LEFT, 1), "key down Left repeat",
         KeyEvent(SDL_KEYDOWN, CInput::kKeyLeft, SDLK_LEFT, 1)},
        {"key up", KeyEvent(SDL_KEYUP, CInput::kKeyReturn, SDLK_RETURN), "key up Return",
         KeyEvent(SDL_KEYUP, CInput::kKeyReturn, SDLK_RETURN)},
        {"punctuation", KeyEvent(SDL_KEYDOWN, CInput::kKeySlash, '/'), "key down Slash",
         KeyEvent(SDL_KEYDOWN, CInput::kKeySlash, '/')},
        {"a code in hexadecimal", KeyEvent(SDL_KEYDOWN, CInput::kKeyE, 0xE9),
         "key down E code 0xE9", KeyEvent(SDL_KEYDOWN, CInput::kKeyE, 0xE9)},
        {"a code of one hexadecimal digit", KeyEvent(SDL_KEYDOWN, CInput::kKeyA, 7),
         "key down A code 0x7", KeyEvent(SDL_KEYDOWN, CInput::kKeyA, 7)},
        {"a quote as a code", KeyEvent(SDL_KEYDOWN, CInput::kKeyApostrophe, '"'),
         "key down Apostrophe code 0x22", KeyEvent(SDL_KEYDOWN, CInput::kKeyApostrophe, '"')},
        {"a key without a name", KeyEvent(SDL_KEYDOWN, 300, 0x4000012C), "key down #300",
         KeyEvent(SDL_KEYDOWN, 300, 0x4000012C)},
        {"text", TextEvent("hi"), "text \"hi\"", TextEvent("hi")},
        {"text beyond ASCII, quotes and controls", TextEvent("\xC3\xA9\"\\\n\t\x01"),
         "text \"\xC3\xA9\\\"\\\\\\n\\t\\x01\"", TextEvent("\xC3\xA9\"\\\n\t\x01")},
        {"text that is not UTF-8, as CInput reads it", TextEvent("a\xFF"), "text \"a\xEF\xBF\xBD\"",
         TextEvent("a\xEF\xBF\xBD")},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "focus lost",
         WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "focus gained",
         WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(script::Format(c.event), c.line);
        // Format writes the event alone, without a frame, so the frame number is put in front
        // here. Frame 7 is not the default 0, which shows that it was read from the line.
        const script::Script s = Parsed("7 " + std::string(c.line) + "\n");
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].frame, 7u);
        // Compared with replayed, not with event, because of the cases where the two differ.
        ExpectSameEvent(c.replayed, s.events[0].event);
    }
}

// Builds the expected pad event, with defaults for what a kind does not use. held is a mask with
// bit n set for button n, and axes lists values from axis 0 upward: {0, 1} leaves leftx at 0 and
// sets lefty to 1. The loop copies without a bound check, so axes must not be longer than the
// event's own array.
script::PadEvent Pad(script::PadEvent::Kind kind, int player, int control = 0,
                     std::int16_t value = 0, std::uint32_t held = 0,
                     std::vector<std::int16_t> axes = {})
{
    // Value initialisation zeroes every axis first, so those beyond the end of a short list
    // compare as 0.
    script::PadEvent e{};
    e.kind = kind;
    e.player = player;
    e.control = control;
    e.value = value;
    e.held = held;
    for (std::size_t a = 0; a < axes.size(); ++a)
        e.axes[a] = axes[a];
    return e;
}

// Compares all fields whatever the kind is. A line must therefore leave at zero what it does not
// mention: "pad 0 button down a" has to come back with value 0, nothing held and all axes at 0.
void ExpectSamePad(const script::PadEvent& want, const script::PadEvent& got)
{
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.player, want.player);
    EXPECT_EQ(got.control, want.control);
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.held, want.held);
    for (int a = 0; a < CGamepads::kAxisCount; ++a)
        EXPECT_EQ(got.axes[a], want.axes[a]) << "axis " << a;
}

// Each thing a pad does as its line, read back the same, after the lines
// that plug in the pads it needs.
TEST(Script, PadLinesAreWrittenAndReadBack)
{
    using E = script::PadEvent;
    // A line can be valid only after others, since Parse refuses a button, axis or removal for a
    // pad that is not connected and lets a new pad take the lowest free place alone. before holds
    // those earlier lines: pad 3 can be added only once 0, 1 and 2 are there.
    struct Case {
        const char* before;
        script::PadEvent pad;
        const char* line;
    };
    const char* one = "0 pad 0 added\n";
    // For a pad that arrives, each held button gets a "held" of its own and axes at 0 are left
    // out: {-32768, 0, 0, 0, 0, 32767} writes leftx and righttrigger and nothing between. An axis
    // event does write 0, as in "pad 0 axis righty 0", because there the return to rest is the
    // news. The values cover both ends of the 16-bit range.
    const Case cases[] = {
        {"", Pad(E::kAdded, 0), "pad 0 added"},
        {"", Pad(E::kPresent, 0), "pad 0 present"},
        {"", Pad(E::kAdded, 0, 0, 0, 1u << CGamepads::kA | 1u << CGamepads::kDpadRight),
         "pad 0 added held a held dpright"},
        {"", Pad(E::kPresent, 0, 0, 0, 1u << CGamepads::kStart, {-32768, 0, 0, 0, 0, 32767}),
         "pad 0 present held start axis leftx -32768 axis righttrigger 32767"},
        {"0 pad 0 added\n0 pad 1 added\n0 pad 2 added\n", Pad(E::kAdded, 3, 0, 0, 0, {0, 1}),
         "pad 3 added axis lefty 1"},
        {one, Pad(E::kRemoved, 0), "pad 0 removed"},
        {one, Pad(E::kButtonDown, 0, CGamepads::kA), "pad 0 button down a"},
        {"0 pad 0 added\n0 pad 1 added\n", Pad(E::kButtonUp, 1, CGamepads::kLeftShoulder),
         "pad 1 button up leftshoulder"},
        {one, Pad(E::kAxis, 0, CGamepads::kLeftX, -32768), "pad 0 axis leftx -32768"},
        {one, Pad(E::kAxis, 0, CGamepads::kRightTrigger, 32767), "pad 0 axis righttrigger 32767"},
        {one, Pad(E::kAxis, 0, CGamepads::kRightY, 0), "pad 0 axis righty 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(script::Format(c.pad), c.line);
        // The lines in before are all at frame 0, so frame 7 keeps the order of frames that Parse
        // insists on.
        const script::Script s = Parsed(std::string(c.before) + "7 " + c.line + "\n");
        ASSERT_FALSE(s.pads.empty());
        // The line under test is the last one, after the pads that before plugged in.
        EXPECT_EQ(s.pads.back().frame, 7u);
        ExpectSamePad(c.pad, s.pads.back().pad);
        // Pad lines go to a list of their own and never into events, yet they still move
        // lastFrame.
        EXPECT_TRUE(s.events.empty());
        EXPECT_EQ(s.lastFrame, 7u);
    }
}

// The names are SDL2's own, for every button and axis CGamepads has.
TEST(Script, PadNamesAreSDL2s)
{
    // The casts hold only while CGamepads numbers its buttons and axes as SDL2's enums do. A
    // difference in numbering shows up here as a wrong name.
    for (int b = 0; b < CGamepads::kButtonCount; ++b)
        EXPECT_STREQ(script::PadButtonName(b),
                     SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)))
            << b;
    for (int a = 0; a < CGamepads::kAxisCount; ++a)
        EXPECT_STREQ(script::PadAxisName(a),
                     SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)))
            << a;
    // One past the end and -1 are the nearest numbers out of range. The answer must be an empty
    // string rather than null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(script::PadButtonName(CGamepads::kButtonCount), "");
    EXPECT_STREQ(script::PadButtonName(-1), "");
    EXPECT_STREQ(script::PadAxisName(CGamepads::kAxisCount), "");
    EXPECT_STREQ(script::PadAxisName(-1), "");
}

// A pad unplugged frees its place for the next; pad lines keep their own
// order beside the other events of their frames.
TEST(Script, PadPlacesAcrossAScript)
{
    // Both pads are there from frame 2. At frame 3 pad 0 goes and a new pad takes place 0 at once,
    // though pad 1 is still connected. At frame 4 both places are freed, so frame 5 fills them
    // again from 0 upward.
    const script::Script s = Parsed("2 pad 0 present\n"
                                    "2 pad 1 present held b\n"
                                    "3 key down A\n"
                                    "3 pad 0 removed\n"
                                    "3 pad 0 added\n"
                                    "4 pad 1 removed\n"
                                    "4 pad 0 removed\n"
                                    "5 pad 0 added\n"
                                    "5 pad 1 added\n");
    // Nine lines: the one key line goes to events and the other eight to pads.
    ASSERT_EQ(s.pads.size(), 8u);
    ASSERT_EQ(s.events.size(), 1u);
    const std::vector<std::pair<std::uint64_t, std::string>> want = {
        {2, "pad 0 present"}, {2, "pad 1 present held b"}, {3, "pad 0 removed"}, {3, "pad 0 added"},
        {4, "pad 1 removed"}, {4, "pad 0 removed"},        {5, "pad 0 added"},   {5, "pad 1 added"},
    };
    // Comparing each pad as Format writes it checks its kind, place and held buttons in one
    // string, and the index checks that removal and arrival within frame 3 keep their order.
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(s.pads[i].frame, want[i].first) << i;
        EXPECT_EQ(script::Format(s.pads[i].pad), want[i].second) << i;
    }
}

// What CInput ignores is not written; the pads write their own lines (from
// what CGamepads made of their events), not SDL2's events.
TEST(Script, EventsUpdateIgnoresAreLeftOut)
{
    // Format answers with an empty string when an event has no line. The two keys lie just outside
    // the range it writes: scancode 0 is SDL2's unknown key, and kKeyCount is one past the last.
    // Empty text has no characters to deliver.
    for (const SDL_Event& e :
         {WindowEvent(SDL_WINDOWEVENT_MOVED), OfType(SDL_USEREVENT), OfType(SDL_FINGERDOWN),
          OfType(SDL_CONTROLLERBUTTONDOWN), OfType(SDL_CONTROLLERDEVICEADDED),
          KeyEvent(SDL_KEYDOWN, 0, 0), KeyEvent(SDL_KEYDOWN, CInput::kKeyCount, 0), TextEvent("")})
        EXPECT_EQ(script::Format(e), "") << e.type;
}

// A script as a person writes it: comments, blank lines, several events a
// frame, long text cut into events of whole characters, checks with their
// tolerances, a seed.
TEST(Script, AWholeScript)
{
    // Spaces around a line and a carriage return before the line feed must make no difference; the
    // motion line ends as a Windows file would.
    const std::string text = "# a session\n"
                             "seed 42\n"
                             "\n"
                             "0 motion 1 2\r\n"
                             "  3 key down Space   \n"
                             "3 key up Space\n"
                             "4 text \"" +
                             std::string(20, 'x') + "\xE2\x82\xAC" + std::string(20, 'y') +
                             "\"\n"
                             "expect 5 a.png\n"
                             "expect 5 \"b c.png\" tolerance 3 pixels 12\n"
                             "9 quit\n";
    const script::Script s = Parsed(text);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.lastFrame, 9u);
    EXPECT_TRUE(s.quits);
    // Five event lines give six events, because the long text needs two. SDL2's text field has 32
    // bytes, one of them for the closing zero, which leaves 31 for each event.
    ASSERT_EQ(s.events.size(), 6u);
    EXPECT_EQ(s.events[0].frame, 0u);
    EXPECT_EQ(s.events[1].frame, 3u);
    EXPECT_EQ(s.events[1].event.type, SDL_KEYDOWN);
    EXPECT_EQ(s.events[2].event.type, SDL_KEYUP);
    // 43 bytes: 20 + the euro's 3 + 8 in the first event (31 bytes), the
    // rest in the second; the euro sign is never cut.
    EXPECT_EQ(std::string(s.events[3].event.text.text),
              std::string(20, 'x') + "\xE2\x82\xAC" + std::string(8, 'y'));
    EXPECT_EQ(std::string(s.events[4].event.text.text), std::string(12, 'y'));
    EXPECT_EQ(s.events[5].event.type, SDL_QUIT);
    ASSERT_EQ(s.checks.size(), 2u);
    EXPECT_EQ(s.checks[0].picture, "a.png");
    // Without options a check allows no difference at all: tolerance 0 and no pixels off.
    EXPECT_EQ(s.checks[0].tolerance, 0);
    EXPECT_EQ(s.checks[0].allowed, 0);
    EXPECT_EQ(s.checks[0].line, 8);
    // The quotes let a file name hold a space; without them the name would end at "b".
    EXPECT_EQ(s.checks[1].picture, "b c.png");
    EXPECT_EQ(s.checks[1].tolerance, 3);
    EXPECT_EQ(s.checks[1].allowed, 12);

    // Empty text is a valid script, not an error: it has the default seed, no frames and no quit.
    const script::Script empty = Parsed("");
    EXPECT_EQ(empty.seed, CRandom::kDefaultSeed);
    EXPECT_EQ(empty.lastFrame, 0u);
    EXPECT_FALSE(empty.quits);
}

// The escapes of a string, hexadecimal digits in either case.
TEST(Script, EscapesInText)
{
    // The backslashes are doubled for C++. The script itself holds \xc3\xbf\xC3\xBF\x41 and then
    // the escapes for a backslash, a quote, \n, \r and \t; C3 BF is one character in UTF-8,
    // written once in each case.
    const script::Script s = Parsed("1 text \"\\xc3\\xbf\\xC3\\xBF\\x41\\\\\\\"\\n\\r\\t\"\n");
    ASSERT_EQ(s.events.size(), 1u);
    // The literal is split in two because a C++ hexadecimal escape takes every digit that follows:
    // "\xBFA" would be read as one escape, as A is a hexadecimal digit too.
    EXPECT_EQ(std::string(s.events[0].event.text.text), "\xC3\xBF\xC3\xBF"
                                                        "A\\\"\n\r\t");
}

// A script and the whole message it must give. The text is compared exactly, so any change to the
// wording in Parse has to be made here as well.
struct Malformed {
    const char* script;
    const char* error;
};

// Every fault is one line naming the file and the line, and shows what it
// read in printable ASCII only.
TEST(Script, MalformedScriptsAreRefusedWithTheirLine)
{
    // Many numbers stand just outside a range: 2147483648 is one past a 32-bit int, 4294967296 one
    // past a 32-bit seed, 32768 and -32769 the two sides of an axis. Frame 281474976710657 would
    // fit in 64 bits and is still refused, so frames have a lower limit of their own. Among the
    // text cases, C3 alone is cut short, C3 28 lacks a continuation byte, ED A0 80 encodes a
    // surrogate, and a zero byte is refused although UTF-8 has one, as it would end the C string
    // early.
    const Malformed cases[] = {
        {"5 jump\n", "s.txt:1: unknown event \"jump\""},
        {"jump 5\n", "s.txt:1: unknown line \"jump\": expected a frame number, seed or expect"},
        {"\n\n5\xFF\xFE key down A\n", "s.txt:3: bad frame number \"5\\xFF\\xFE\""},
        {"5 \xFF\n", "s.txt:1: unknown event \"\\xFF\""},
        {"-5 quit\n", "s.txt:1: unknown line \"-5\": expected a frame number, seed or expect"},
        {"5x key down A\n", "s.txt:1: bad frame number \"5x\""},
        {"99999999999999999999 quit\n", "s.txt:1: bad frame number \"99999999999999999999\""},
        {"281474976710657 quit\n", "s.txt:1: bad frame number \"281474976710657\""},
        {"5 key down A\n3 key up A\n", "s.txt:2: frame 3 comes after frame 5"},
        {"5 key down A\nexpect 4 a.png\n", "s.txt:2: frame 4 comes after frame 5"},
        {"5\n", "s.txt:1: missing event"},
        {"5 key down Nope\n", "s.txt:1: no key is named \"Nope\""},
        {"5 key down a\n", "s.txt:1: no key is named \"a\""},
        {"5 key down #0\n", "s.txt:1: no key is named \"#0\""},
        {"5 key down #512\n", "s.txt:1: no key is named \"#512\""},
        {"5 key down\n", "s.txt:1: missing key name"},
        {"5 key sideways A\n", "s.txt:1: key down or key up"},
        {"5 key down A code 0xZZ\n", "s.txt:1: bad key code \"0xZZ\""},
        {"5 key down A code 0x\n", "s.txt:1: bad key code \"0x\""},
        {"5 key down A code 0x123456789\n", "s.txt:1: bad key code \"0x123456789\""},
        {"5 key down A extra\n", "s.txt:1: unexpected \"extra\""},
        {"5 key up A repeat\n", "s.txt:1: unexpected \"repeat\""},
        {"5 text \"\xC3\"\n", "s.txt:1: text that is not valid UTF-8"},
        {"5 text \"\\xC3\\x28\"\n", "s.txt:1: text that is not valid UTF-8"},
        {"5 text \"a\\x00b\"\n", "s.txt:1: text that is not valid UTF-8"},
        {"5 text \"\\xED\\xA0\\x80\"\n", "s.txt:1: text that is not valid UTF-8"},
        {"5 text \"abc\n", "s.txt:1: a string without its closing quote"},
        {"5 text \"\\q\"\n", "s.txt:1: unknown escape in a string"},
        {"5 text \"\\x4\"\n", "s.txt:1: \\x needs two hexadecimal digits"},
        {"5 text abc\n", "s.txt:1: text takes a string in double quotes"},
        {"5 text \"a\" \"b\"\n", "s.txt:1: unexpected \"b\""},
        {"5 motion 1\n", "s.txt:1: missing x and y"},
        {"5 motion 1 y\n", "s.txt:1: bad position \"1\" \"y\""},
        {"5 motion 1 2147483648\n", "s.txt:1: bad position \"1\" \"2147483648\""},
        {"5 button down thumb 1 2\n",
         "s.txt:1: unknown button \"thumb\": left, right, middle or 1 ... 255"},
        {"5 button down 256 1 2\n",
         "s.txt:1: unknown button \"256\": left, right, middle or 1 ... 255"},
        {"5 button left 1 2\n", "s.txt:1: button down or button up"},
        {"5 wheel 1\n", "s.txt:1: missing x and y"},
        {"5 focus away\n", "s.txt:1: focus lost or focus gained"},
        {"5 quit now\n", "s.txt:1: unexpected \"now\""},
        {"5 quit\n6 key down A\n", "s.txt:2: nothing may follow the quit line"},
        {"5 quit\n# a comment is fine\nexpect 5 a.png\n",
         "s.txt:3: nothing may follow the quit line"},
        {"seed\n", "s.txt:1: missing seed"},
        {"seed -1\n", "s.txt:1: bad seed \"-1\": 0 ... 4294967295"},
        {"seed 4294967296\n", "s.txt:1: bad seed \"4294967296\": 0 ... 4294967295"},
        {"5 key down A\nseed 3\n", "s.txt:2: a seed line after a framed line"},
        {"expect 0 a.png\n", "s.txt:1: bad frame number 0: the first frame presented is 1"},
        {"expect\n", "s.txt:1: missing frame number"},
        {"expect 5\n", "s.txt:1: missing picture file"},
        {"expect 5 a.png tolerance 256\n", "s.txt:1: bad tolerance \"256\": 0 ... 255 a channel"},
        {"expect 5 a.png pixels -1\n", "s.txt:1: bad pixel count \"-1\""},
        {"expect 5 a.png blah\n", "s.txt:1: unexpected \"blah\""},
        {"expect 5 a\xFF.png\n", "s.txt:1: bad picture file name \"a\\xFF.png\""},
        {"expect 5 \"a\\x1B[2J.png\"\n", "s.txt:1: bad picture file name \"a\\x1B[2J.png\""},
        {"expect 5 \"a\\tb.png\"\n", "s.txt:1: bad picture file name \"a\\tb.png\""},
        {"5 pad\n", "s.txt:1: missing pad number"},
        {"5 pad 4 added\n", "s.txt:1: bad pad number \"4\": 0 ... 3"},
        {"5 pad -1 added\n", "s.txt:1: bad pad number \"-1\": 0 ... 3"},
        {"5 pad one added\n", "s.txt:1: bad pad number \"one\": 0 ... 3"},
        {"5 pad 0\n", "s.txt:1: missing pad event: added, present, removed, button or axis"},
        {"5 pad 0 plugged\n",
         "s.txt:1: unknown pad event \"plugged\": added, present, removed, button or axis"},
        {"5 pad 1 added\n", "s.txt:1: pad 1: a pad plugged in takes the lowest free place, 0"},
        {"5 pad 0 added\n5 pad 1 added\n6 pad 0 removed\n7 pad 2 added\n",
         "s.txt:4: pad 2: a pad plugged in takes the lowest free place, 0"},
        {"5 pad 0 added\n6 pad 0 added\n", "s.txt:2: pad 0 is connected already"},
        {"5 pad 0 button down a\n", "s.txt:1: pad 0 is not connected"},
        {"5 pad 0 added\n6 pad 0 removed\n7 pad 0 axis leftx 5\n",
         "s.txt:3: pad 0 is not connected"},
        {"5 pad 0 removed\n", "s.txt:1: pad 0 is not connected"},
        {"5 pad 0 added\n6 pad 1 present\n",
         "s.txt:2: pads present at the start come before every other pad line, at one frame"},
        {"5 pad 0 present\n6 pad 1 present\n",
         "s.txt:2: pads present at the start come before every other pad line, at one frame"},
        {"5 pad 0 added\n6 pad 0 button down z\n", "s.txt:2: no pad button is named \"z\""},
        {"5 pad 0 added\n6 pad 0 button down A\n", "s.txt:2: no pad button is named \"A\""},
        {"5 pad 0 added\n6 pad 0 button down \"a\"\n", "s.txt:2: no pad button is named \"a\""},
        {"5 pad 0 added\n6 pad 0 button down\n", "s.txt:2: missing button name"},
        {"5 pad 0 added\n6 pad 0 button press a\n", "s.txt:2: pad button down or pad button up"},
        {"5 pad 0 added\n6 pad 0 button down a b\n", "s.txt:2: unexpected \"b\""},
        {"5 pad 0 added\n6 pad 0 axis upward 5\n", "s.txt:2: no pad axis is named \"upward\""},
        {"5 pad 0 added\n6 pad 0 axis\n", "s.txt:2: missing axis name"},
        {"5 pad 0 added\n6 pad 0 axis leftx\n", "s.txt:2: missing axis value"},
        {"5 pad 0 added\n6 pad 0 axis leftx 32768\n",
         "s.txt:2: bad axis value \"32768\": -32768 ... 32767"},
        {"5 pad 0 added\n6 pad 0 axis leftx -32769\n",
         "s.txt:2: bad axis value \"-32769\": -32768 ... 32767"},
        {"5 pad 0 added\n6 pad 0 axis leftx 0.5\n",
         "s.txt:2: bad axis value \"0.5\": -32768 ... 32767"},
        {"5 pad 0 added\n6 pad 0 removed now\n", "s.txt:2: unexpected \"now\""},
        {"5 pad 0 added held\n", "s.txt:1: missing button name"},
        {"5 pad 0 added held paddle1\n", "s.txt:1: no pad button is named \"paddle1\""},
        {"5 pad 0 added axis lefty 99999\n", "s.txt:1: bad axis value \"99999\": -32768 ... 32767"},
        {"5 pad 0 present soon\n", "s.txt:1: unexpected \"soon\""},
        {"5 pad 0 added\n4 pad 0 removed\n", "s.txt:2: frame 4 comes after frame 5"},
    };
    // Several cases turn on order rather than on the words of a line. After quit a comment may
    // follow but an expect may not, even at the same frame. Pads marked present have to share one
    // frame and come before other pad lines. Pad 2 is refused after pad 0 left, because place 0 is
    // free again.
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.script);
        // A new script and error for each case, so that pads, frames or a message from one can't
        // reach the next.
        script::Script s;
        std::string error;
        EXPECT_FALSE(script::Parse(c.script, "s.txt", s, error));
        EXPECT_EQ(error, c.error);
    }
    // Long words are cut short in the message.
    script::Script s;
    std::string error;
    // Of 60 letters the message shows the first 40. The dots stand outside the closing quote, so a
    // word cut short can't be mistaken for one that ends in dots.
    EXPECT_FALSE(script::Parse("5 " + std::string(60, 'z') + "\n", "s.txt", s, error));
    EXPECT_EQ(error, "s.txt:1: unknown event \"" + std::string(40, 'z') + "\"...");
}

#ifdef GLOWFIELD_KEYS_HEADER
// Every key that <glowfield/keys.h> names has that name in scripts, and
// each name reads back as its key.
TEST(Script, EveryKeyOfTheHeaderByItsName)
{
    // The macro has to expand to a string with the path of the keys header, which is read as plain
    // text at run time. The preprocessor leaves the whole test out where it isn't defined.
    std::ifstream header(GLOWFIELD_KEYS_HEADER);
    ASSERT_TRUE(header) << GLOWFIELD_KEYS_HEADER;
    std::stringstream text;
    text << header.rdbuf();
    const std::string all = text.str();
    // Group 1 is the name after kKey, group 2 the scancode. The pattern follows the header's
    // spacing and type to the letter, so a constant laid out differently is passed over without an
    // error.
    const std::regex constant("static constexpr std::int32_t kKey(\\w+) = (\\d+);");
    int keys = 0;
    // The iterator refers to all and constant without copying them, so both have to be named
    // objects that outlive the loop.
    for (auto it = std::sregex_iterator(all.begin(), all.end(), constant);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const int key = std::stoi((*it)[2]);
        SCOPED_TRACE(name);
        ++keys;
        EXPECT_STREQ(script::KeyName(key), name.c_str());
        const script::Script s = Parsed("1 key down " + name + "\n");
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].event.key.keysym.scancode, key);
        // The line gives no code, so Parse has to fill in the key's US code by itself.
        EXPECT_EQ(s.events[0].event.key.keysym.sym, script::UsKeyCode(key));
    }
    // Without this floor the test would pass with nothing checked if the pattern stopped matching
    // the header.
    EXPECT_GE(keys, 99);
    // A number that has no name gives an empty string, not null.
    EXPECT_STREQ(script::KeyName(50), "");
}
#endif

// The US codes are what SDL2 gives on a US layout: characters for the keys
// that type, SDL2's own codes for the rest.
TEST(Script, UsKeyCodes)
{
    // Return, Escape, Backspace, Tab and Delete count as characters here and have their control
    // codes. Keys without a character have the scancode with bit 30 set: SDLK_LEFT is 0x40000050,
    // from scancode 80.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {CInput::kKeyA, 'a'},
        {CInput::kKeyZ, 'z'},
        {CInput::kKey1, '1'},
        {CInput::kKey0, '0'},
        {CInput::kKeyReturn, '\r'},
        {CInput::kKeyEscape, 0x1B},
        {CInput::kKeyBackspace, '\b'},
        {CInput::kKeyTab, '\t'},
        {CInput::kKeySpace, ' '},
        {CInput::kKeyMinus, '-'},
        {CInput::kKeyBackslash, '\\'},
        {CInput::kKeySemicolon, ';'},
        {CInput::kKeySlash, '/'},
        {CInput::kKeyDelete, SDLK_DELETE},
        {CInput::kKeyLeft, SDLK_LEFT},
        {CInput::kKeyF9, SDLK_F9},
        {CInput::kKeyKeypad0, SDLK_KP_0},
        {CInput::kKeyRightGui, SDLK_RGUI},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script::UsKeyCode(c.first), c.second) << c.first;
}

} // namespace
