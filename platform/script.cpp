/*
 * Turns the text of an input script into timed events, pad events, picture checks and a seed, and
 * turns single events back into script words. Parse hands the lines in file order to one Reader,
 * which splits a line into tokens, consumes them from left to right and appends the result to the
 * Script. The Reader remembers the last frame and the connected pads between lines, and reading
 * stops at the first bad line. The Format functions write no frame number and share the name
 * tables with the reading side, so a change of syntax has to be made in both directions.
 */
#include "platform/script.h"

#include <glowfield/input.h>
#include <glowfield/random.h>

#include "platform/utf8.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace script {

namespace {

struct KeyEntry {
    const char* name;
    std::int32_t key;
};

// Every key of <glowfield/keys.h>, by its name there without "kKey".
const KeyEntry kKeys[] = {
    {"A", CInput::kKeyA},
    {"B", CInput::kKeyB},
    {"C", CInput::kKeyC},
    {"D", CInput::kKeyD},
    {"E", CInput::kKeyE},
    {"F", CInput::kKeyF},
    {"G", CInput::kKeyG},
    {"H", CInput::kKeyH},
    {"I", CInput::kKeyI},
    {"J", CInput::kKeyJ},
    {"K", CInput::kKeyK},
    {"L", CInput::kKeyL},
    {"M", CInput::kKeyM},
    {"N", CInput::kKeyN},
    {"O", CInput::kKeyO},
    {"P", CInput::kKeyP},
    {"Q", CInput::kKeyQ},
    {"R", CInput::kKeyR},
    {"S", CInput::kKeyS},
    {"T", CInput::kKeyT},
    {"U", CInput::kKeyU},
    {"V", CInput::kKeyV},
    {"W", CInput::kKeyW},
    {"X", CInput::kKeyX},
    {"Y", CInput::kKeyY},
    {"Z", CInput::kKeyZ},
    {"1", CInput::kKey1},
    {"2", CInput::kKey2},
    {"3", CInput::kKey3},
    {"4", CInput::kKey4},
    {"5", CInput::kKey5},
    {"6", CInput::kKey6},
    {"7", CInput::kKey7},
    {"8", CInput::kKey8},
    {"9", CInput::kKey9},
    {"0", CInput::kKey0},
    {"Return", CInput::kKeyReturn},
    {"Escape", CInput::kKeyEscape},
    {"Backspace", CInput::kKeyBackspace},
    {"Tab", CInput::kKeyTab},
    {"Space", CInput::kKeySpace},
    {"Minus", CInput::kKeyMinus},
    {"Equals", CInput::kKeyEquals},
    {"LeftBracket", CInput::kKeyLeftBracket},
    {"RightBracket", CInput::kKeyRightBracket},
    {"Backslash", CInput::kKeyBackslash},
    {"Semicolon", CInput::kKeySemicolon},
    {"Apostrophe", CInput::kKeyApostrophe},
    {"Grave", CInput::kKeyGrave},
    {"Comma", CInput::kKeyComma},
    {"Period", CInput::kKeyPeriod},
    {"Slash", CInput::kKeySlash},
    {"CapsLock", CInput::kKeyCapsLock},
    {"F1", CInput::kKeyF1},
    {"F2", CInput::kKeyF2},
    {"F3", CInput::kKeyF3},
    {"F4", CInput::kKeyF4},
    {"F5", CInput::kKeyF5},
    {"F6", CInput::kKeyF6},
    {"F7", CInput::kKeyF7},
    {"F8", CInput::kKeyF8},
    {"F9", CInput::kKeyF9},
    {"F10", CInput::kKeyF10},
    {"F11", CInput::kKeyF11},
    {"F12", CInput::kKeyF12},
    {"PrintScreen", CInput::kKeyPrintScreen},
    {"ScrollLock", CInput::kKeyScrollLock},
    {"Pause", CInput::kKeyPause},
    {"Insert", CInput::kKeyInsert},
    {"Home", CInput::kKeyHome},
    {"PageUp", CInput::kKeyPageUp},
    {"Delete", CInput::kKeyDelete},
    {"End", CInput::kKeyEnd},
    {"PageDown", CInput::kKeyPageDown},
    {"Right", CInput::kKeyRight},
    {"Left", CInput::kKeyLeft},
    {"Down", CInput::kKeyDown},
    {"Up", CInput::kKeyUp},
    {"KeypadMinus", CInput::kKeyKeypadMinus},
    {"KeypadPlus", CInput::kKeyKeypadPlus},
    {"KeypadEnter", CInput::kKeyKeypadEnter},
    {"Keypad1", CInput::kKeyKeypad1},
    {"Keypad2", CInput::kKeyKeypad2},
    {"Keypad3", CInput::kKeyKeypad3},
    {"Keypad4", CInput::kKeyKeypad4},
    {"Keypad5", CInput::kKeyKeypad5},
    {"Keypad6", CInput::kKeyKeypad6},
    {"Keypad7", CInput::kKeyKeypad7},
    {"Keypad8", CInput::kKeyKeypad8},
    {"Keypad9", CInput::kKeyKeypad9},
    {"Keypad0", CInput::kKeyKeypad0},
    {"LeftCtrl", CInput::kKeyLeftCtrl},
    {"LeftShift", CInput::kKeyLeftShift},
    {"LeftAlt", CInput::kKeyLeftAlt},
    {"LeftGui", CInput::kKeyLeftGui},
    {"RightCtrl", CInput::kKeyRightCtrl},
    {"RightShift", CInput::kKeyRightShift},
    {"RightAlt", CInput::kKeyRightAlt},
    {"RightGui", CInput::kKeyRightGui},
};

// The characters of the keys between Minus and Slash, in scancode order
// (50, the non-US hash key, has none of its own).
const char kPunctuation[] = "-=[]\\\0;'`,./";

// A key by its name or, for a key without one, "#" and its number.
bool KeyOfName(const std::string& name, std::int32_t& key)
{
    // Names match exactly, case included, and are tried before the numeric form.
    for (const KeyEntry& entry : kKeys) {
        if (name == entry.name) {
            key = entry.key;
            return true;
        }
    }
    // One to three digits may follow the "#", so n stays at 999 or less and cannot overflow. "#50"
    // gives 5 * 10 + 0 = 50, the non-US hash key.
    if (name.size() < 2 || name[0] != '#' || name.size() > 4)
        return false;
    std::int32_t n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        n = n * 10 + (name[i] - '0');
    }
    // Key numbers index from 1 up to kKeyCount - 1; 0 stands for no key.
    if (n <= 0 || n >= CInput::kKeyCount)
        return false;
    key = n;
    return true;
}

// The reverse of KeyOfName: a key missing from the table is written as "#" and its number, which
// KeyOfName reads back.
std::string KeyToken(std::int32_t key)
{
    const char* name = KeyName(key);
    return *name != '\0' ? std::string(name) : "#" + std::to_string(key);
}

// A key code as the script writes it: the character itself where it is
// printable ASCII, else in hexadecimal.
std::string CodeToken(std::int32_t code)
{
    // A space would end the token and a leading double quote would open a string in Split, so
    // neither can stand for itself here; the quote becomes 0x22.
    if (code > 0x20 && code < 0x7F && code != '"' && code != '\\')
        return std::string(1, static_cast<char>(code));
    char hex[16];
    // A negative code is printed as its 32-bit pattern, -1 as 0xFFFFFFFF, and CodeOfToken restores
    // the sign by copying the bits back.
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(code));
    return hex;
}

// Reads what CodeToken writes, and also a key's name, which stands for that key's US code. `code`
// is set on success and left alone on failure.
bool CodeOfToken(const std::string& token, std::int32_t& code)
{
    // A single character is taken as itself before key names are tried: "A" gives 65, not the 97
    // that UsKeyCode has for the A key, and "1" gives 49.
    if (token.size() == 1 && token[0] > 0x20 && token[0] < 0x7F) {
        code = token[0];
        return true;
    }
    std::int32_t key = 0;
    if (KeyOfName(token, key)) {
        code = UsKeyCode(key);
        return true;
    }
    // "0x" and one to eight digits: more would not fit the 32 bits of `value`.
    if (token.size() < 3 || token.size() > 10 || token[0] != '0' || token[1] != 'x')
        return false;
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < token.size(); ++i) {
        const char c = token[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Copies the bits rather than converting the number, so codes above 0x7FFFFFFF come out
    // negative.
    std::memcpy(&code, &value, sizeof code);
    return true;
}

// Null for a button without a name; Format then writes its number instead.
const char* ButtonName(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return "left";
    case SDL_BUTTON_RIGHT:
        return "right";
    case SDL_BUTTON_MIDDLE:
        return "middle";
    default:
        return nullptr;
    }
}

// Accepts the three names or a plain number from 1 to 255, so "left" and "1" mean the same button.
bool ButtonOfToken(const std::string& token, std::uint8_t& button)
{
    for (const int b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        if (token == ButtonName(static_cast<std::uint8_t>(b))) {
            button = static_cast<std::uint8_t>(b);
            return true;
        }
    }
    // At most three digits, which keeps n below 1000 before the range check.
    if (token.empty() || token.size() > 3)
        return false;
    int n = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 255)
        return false;
    button = static_cast<std::uint8_t>(n);
    return true;
}

// SDL2's own names (SDL_GameControllerGetStringForButton and ...Axis), in
// CGamepads' order, which is SDL2's.
const char* const kPadButtons[CGamepads::kButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};
// An entry's place is the axis number that PadAxis stores and PadAxisName looks up, so the order
// carries meaning.
const char* const kPadAxes[CGamepads::kAxisCount] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

// A name's place in `names`, or -1.
int NameIndex(const char* const* names, int count, const std::string& name)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

// What a line holds, read: words, and strings between double quotes with
// their escapes undone.
struct Token {
    // For a string, the bytes after its escapes are undone, without the surrounding quotes; it may
    // be empty. A bare word has at least one character.
    std::string text;
    // Tells a string from a keyword: "quit" in quotes is not the event quit, and numbers in quotes
    // are refused.
    bool quoted;
};

// A text from the file as an error line may show it: quoted, printable
// ASCII as it is, every other byte escaped, and cut short.
std::string Shown(const std::string& text)
{
    // Counted in bytes before quoting, so escapes can make the shown text longer than 40. A
    // character split by the cut is no longer valid UTF-8, and Quote escapes its remaining bytes.
    const bool cut = text.size() > 40;
    std::string shown;
    // Quote passes valid multi-byte characters through unchanged; the loop escapes those bytes
    // too, so that C3 A9 is shown as \xC3\xA9.
    for (const char c : Quote(cut ? text.substr(0, 40) : text)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            shown += c;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        shown += hex;
    }
    return cut ? shown + "..." : shown;
}

// The digit's value from 0 to 15 in either case, or -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Cuts a line into tokens at spaces and tabs. On failure it returns false with the reason in
// `what`, to which the Reader adds the file name and line number.
bool Split(const std::string& line, std::vector<Token>& tokens, std::string& what)
{
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // The one successful way out: trailing blanks are skipped first, and a blank line yields
        // no tokens.
        if (i == line.size())
            return true;
        // The first character decides the kind. A quote further inside a bare word is an ordinary
        // character, so ab"c is one word.
        Token token{std::string(), line[i] == '"'};
        if (!token.quoted) {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                token.text += line[i++];
            tokens.push_back(token);
            continue;
        }
        ++i;
        // Set by the closing quote alone, so that reaching the end of the line inside a string can
        // be told from a finished string.
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                token.text += c;
                continue;
            }
            // A backslash at the very end of the line gives '\0' here, which falls to the unknown
            // escape below.
            const char e = i < line.size() ? line[i++] : '\0';
            switch (e) {
            case '\\':
            case '"':
                token.text += e;
                break;
            case 'n':
                token.text += '\n';
                break;
            case 'r':
                token.text += '\r';
                break;
            case 't':
                token.text += '\t';
                break;
            case 'x': {
                // Both positions are checked against the line's length before they are read, so a
                // string cut off after "\x" is reported.
                const int high = i < line.size() ? HexDigit(line[i]) : -1;
                const int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                if (high < 0 || low < 0) {
                    what = "\\x needs two hexadecimal digits";
                    return false;
                }
                // Exactly two digits are used: \x41B is the byte 4 * 16 + 1 = 65, "A", followed by
                // a plain "B". Whether the bytes form valid UTF-8 is left to ValidUtf8.
                token.text += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                what = "unknown escape in a string";
                return false;
            }
        }
        if (!closed) {
            what = "a string without its closing quote";
            return false;
        }
        tokens.push_back(token);
    }
}

// Checks a token's bytes after the escapes are undone, since \xNN can produce any byte. Empty text
// passes.
bool ValidUtf8(const std::string& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        // A zero byte, which \x00 can put into a string, would end the text early wherever it is
        // read as a C string.
        if (s[i] == 0)
            return false;
        const int length = Utf8Sequence(s + i, text.size() - i);
        if (length < 0)
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// A number of at most `most`, in decimal digits only.
bool Unsigned(const Token& token, std::uint64_t most, std::uint64_t& value)
{
    // Nineteen digits are at most 9999999999999999999, below 2^64, so the sum cannot wrap. Leading
    // zeros count towards the nineteen.
    if (token.quoted || token.text.empty() || token.text.size() > 19)
        return false;
    value = 0;
    for (const char c : token.text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // `value` has been overwritten even when the answer is false, so callers may use it only after
    // true.
    return value <= most;
}

// Strips one minus sign and leaves the rest to Unsigned, which therefore refuses "-", "--5" and
// "+5", as well as a quoted number.
bool Signed32(const Token& token, std::int32_t& value)
{
    const bool negative = !token.text.empty() && token.text[0] == '-';
    Token digits = token;
    if (negative)
        digits.text.erase(0, 1);
    std::uint64_t magnitude = 0;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    const std::uint64_t most = std::uint64_t{1} << 31;
    if (!Unsigned(digits, negative ? most : most - 1, magnitude))
        return false;
    // Negated in 64 bits, because the magnitude 2^31 does not fit in int32.
    const std::int64_t v =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(v);
    return true;
}

// The largest frame a script may name: far beyond any session, and small
// enough that nothing counting frames can overflow.
constexpr std::uint64_t kMostFrames = std::uint64_t{1} << 48;

// The control characters, which no picture's name may hold.
const std::string kControls = [] {
    // Starts with DEL and adds 1 to 0x1F. Zero is left out, as ValidUtf8 refuses it before this
    // set is searched.
    std::string controls(1, '\x7F');
    for (char c = 1; c < 0x20; ++c)
        controls += c;
    return controls;
}();

// SDL2 carries at most this many bytes of text in one event.
constexpr std::size_t kEventText = sizeof(SDL_TextInputEvent::text) - 1;

// Reads the lines of one script, in order, into the Script it was given. It holds references to
// the name, the script and the error, which must outlive it, and its state belongs to that one
// script: a second script needs a new Reader.
class Reader {
public:
    Reader(const std::string& name, Script& script, std::string& error)
        : name_(name), script_(script), error_(error)
    {
    }

    // Reads one line, given without its line break. Returns false with the error set when the line
    // is bad; blank lines and comments return true and change nothing in the script.
    bool Line(int number, const std::string& line)
    {
        number_ = number;
        std::vector<Token> tokens;
        std::string what;
        if (!Split(line, tokens, what))
            return Fail(what);
        // A comment is a bare first word that starts with "#". A bare token has at least one
        // character, so text[0] exists.
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text[0] == '#'))
            return true;
        // Placed after the test for blank lines and comments, which may still follow quit.
        if (script_.quits)
            return Fail("nothing may follow the quit line");
        tokens_ = tokens;
        next_ = 0;
        // A bare "seed" or "expect" selects its own kind of line; anything else has to be a frame
        // number, and FrameNumber reports what is not.
        const Token first = Take();
        if (!first.quoted && first.text == "seed")
            return Seed();
        if (!first.quoted && first.text == "expect")
            return Expect();
        std::uint64_t frame = 0;
        if (!FrameNumber(first, frame))
            return false;
        return EventLine(frame);
    }

private:
    // Returns false in every case, so that callers can report and leave in one statement. The
    // message reads like "name:12: what".
    bool Fail(const std::string& what)
    {
        error_ = name_ + ":" + std::to_string(number_) + ": " + what;
        return false;
    }

    bool More() const { return next_ < tokens_.size(); }
    // Past the end this gives an empty bare token instead of failing, so callers recognise a
    // missing word by its empty text.
    Token Take() { return More() ? tokens_[next_++] : Token{std::string(), false}; }
    // Consumes the next token only when it matches, so alternatives can be tried one after
    // another, as in Word("down") and then Word("up").
    bool Word(const char* word)
    {
        if (More() && !tokens_[next_].quoted && tokens_[next_].text == word) {
            ++next_;
            return true;
        }
        return false;
    }
    // Called once a line's known words are consumed; a leftover token makes the line an error
    // rather than being ignored.
    bool End()
    {
        if (!More())
            return true;
        return Fail("unexpected " + Shown(tokens_[next_].text));
    }
    bool Missing(const char* what) { return Fail("missing " + std::string(what)); }

    // Reads the frame of event and expect lines alike, which therefore share one ascending order.
    // Several lines may name the same frame.
    bool FrameNumber(const Token& token, std::uint64_t& frame)
    {
        if (!Unsigned(token, kMostFrames, frame)) {
            // The first character picks the message: "12x" is a bad frame number, while "jump" is
            // an unknown line.
            if (token.text.empty() || token.quoted || token.text[0] < '0' || token.text[0] > '9')
                return Fail("unknown line " + Shown(token.text) +
                            ": expected a frame number, seed or expect");
            return Fail("bad frame number " + Shown(token.text));
        }
        if (framed_ && frame < script_.lastFrame)
            return Fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(script_.lastFrame));
        framed_ = true;
        // Moved before the rest of the line is read. A line that fails later leaves it changed,
        // but Parse stops there.
        script_.lastFrame = frame;
        return true;
    }

    bool Seed()
    {
        // The seed applies to the whole script, so it has to stand before the first line with a
        // frame. Of several seed lines before that, the last one counts.
        if (framed_)
            return Fail("a seed line after a framed line");
        std::uint64_t seed = 0;
        const Token token = Take();
        if (token.text.empty())
            return Missing("seed");
        if (!Unsigned(token, 0xFFFFFFFFu, seed))
            return Fail("bad seed " + Shown(token.text) + ": 0 ... 4294967295");
        script_.seed = static_cast<std::uint32_t>(seed);
        return End();
    }

    bool Expect()
    {
        // Starts with no tolerance and no differing pixels allowed, which hold unless the line's
        // options change them. The line number is kept with the check.
        Check check{0, std::string(), 0, 0, number_};
        const Token frame = Take();
        if (frame.text.empty())
            return Missing("frame number");
        if (!FrameNumber(frame, check.frame))
            return false;
        // Event lines may use frame 0; a check may not, since it needs a presented picture.
        if (check.frame == 0)
            return Fail("bad frame number 0: the first frame presented is 1");
        const Token picture = Take();
        if (picture.text.empty())
            return Missing("picture file");
        // Its name goes into messages: text, without control characters.
        if (!ValidUtf8(picture.text) || picture.text.find_first_of(kControls) != std::string::npos)
            return Fail("bad picture file name " + Shown(picture.text));
        check.picture = picture.text;
        // The options may come in either order, and a repeated one replaces the earlier value.
        while (More()) {
            std::uint64_t value = 0;
            if (Word("tolerance")) {
                const Token t = Take();
                if (!Unsigned(t, 255, value))
                    return Fail("bad tolerance " + Shown(t.text) + ": 0 ... 255 a channel");
                check.tolerance = static_cast<int>(value);
            } else if (Word("pixels")) {
                const Token t = Take();
                // The limit is the largest int64, so the cast below cannot turn the count
                // negative.
                if (!Unsigned(t, std::numeric_limits<std::int64_t>::max(), value))
                    return Fail("bad pixel count " + Shown(t.text));
                check.allowed = static_cast<std::int64_t>(value);
            } else {
                // A token is left here, so End reports it and returns false, and the check is not
                // added.
                return End();
            }
        }
        script_.checks.push_back(check);
        return true;
    }

    // Reads two signed numbers: a point for motion and button lines, the steps for a wheel line.
    bool Position(std::int32_t& x, std::int32_t& y)
    {
        const Token tx = Take();
        const Token ty = Take();
        // Testing the second token covers both: when either is missing, Take has run out by then.
        // "motion 5" gives "5" and an empty text.
        if (ty.text.empty())
            return Missing("x and y");
        if (!Signed32(tx, x) || !Signed32(ty, y))
            return Fail("bad position " + Shown(tx.text) + " " + Shown(ty.text));
        return true;
    }

    // Fills one SDL event from the words after the frame number. Most branches fall through to the
    // shared End and push below; text and pad lines return early because they add their own
    // entries.
    bool EventLine(std::uint64_t frame)
    {
        SDL_Event e{};
        const Token kind = Take();
        if (kind.text.empty())
            return Missing("event");
        if (kind.quoted)
            return Fail("unknown event " + Shown(kind.text));
        const std::string& k = kind.text;
        if (k == "quit") {
            e.type = SDL_QUIT;
            // Makes Line refuse any further line that is neither blank nor a comment.
            script_.quits = true;
        } else if (k == "key") {
            if (!KeyLine(e))
                return false;
        } else if (k == "text") {
            return TextLine(frame);
        } else if (k == "motion") {
            e.type = SDL_MOUSEMOTION;
            if (!Position(e.motion.x, e.motion.y))
                return false;
        } else if (k == "button") {
            const bool down = Word("down");
            if (!down && !Word("up"))
                return Fail("button down or button up");
            // The type and the state are set together so that they agree, as they do in SDL2's own
            // events.
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            const Token b = Take();
            if (!ButtonOfToken(b.text, e.button.button))
                return Fail("unknown button " + Shown(b.text) +
                            ": left, right, middle or 1 ... 255");
            if (!Position(e.button.x, e.button.y))
                return false;
            e.button.clicks = 1;
        } else if (k == "wheel") {
            e.type = SDL_MOUSEWHEEL;
            // Steps in a script are already in the normal direction, because Format undoes a
            // flipped wheel when it writes them.
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            if (!Position(e.wheel.x, e.wheel.y))
                return false;
        } else if (k == "pad") {
            return PadEventLine(frame);
        } else if (k == "focus") {
            e.type = SDL_WINDOWEVENT;
            if (Word("lost"))
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            else if (Word("gained"))
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            else
                return Fail("focus lost or focus gained");
        } else {
            return Fail("unknown event " + Shown(k));
        }
        // Checked before the event is added, so a line with surplus words adds nothing.
        if (!End())
            return false;
        script_.events.push_back(Event{frame, e});
        return true;
    }

    // Reads down or up, the key, then optionally "code" with a key code and, for down, "repeat",
    // in that order. EventLine calls End afterwards.
    bool KeyLine(SDL_Event& e)
    {
        const bool down = Word("down");
        if (!down && !Word("up"))
            return Fail("key down or key up");
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        const Token name = Take();
        if (name.text.empty())
            return Missing("key name");
        std::int32_t key = 0;
        if (name.quoted || !KeyOfName(name.text, key))
            return Fail("no key is named " + Shown(name.text));
        // The scancode field is an enum, while the key is a plain number that may have no name;
        // its bytes are copied, just as Format reads them back.
        std::memcpy(&e.key.keysym.scancode, &key, sizeof key);
        // The US code is the default. An explicit code covers other layouts: "key down Z code y"
        // keeps the Z key's scancode but reports the character y.
        e.key.keysym.sym = UsKeyCode(key);
        if (Word("code")) {
            const Token code = Take();
            if (code.quoted || !CodeOfToken(code.text, e.key.keysym.sym))
                return Fail("bad key code " + Shown(code.text));
        }
        // After "up" the word is left unread, and End then reports it as unexpected.
        if (down && Word("repeat"))
            e.key.repeat = 1;
        return true;
    }

    // Adds as many text events as the string needs, each under the same frame. An empty string in
    // quotes is accepted and adds none.
    bool TextLine(std::uint64_t frame)
    {
        const Token text = Take();
        if (!text.quoted)
            return Fail("text takes a string in double quotes");
        if (!ValidUtf8(text.text))
            return Fail("text that is not valid UTF-8");
        // Must come before the loop, which adds events as it goes.
        if (!End())
            return false;
        // Cut into events of whole characters, as SDL2 would deliver it.
        const auto* s = reinterpret_cast<const unsigned char*>(text.text.data());
        std::size_t i = 0;
        while (i < text.text.size()) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            std::size_t used = 0;
            while (i < text.text.size()) {
                const auto length =
                    static_cast<std::size_t>(Utf8Sequence(s + i, text.text.size() - i));
                // With SDL2's 32-byte field an event holds 31 bytes. Twenty characters of two
                // bytes are cut after fifteen: 30 + 2 exceeds 31, so the events carry 30 and 10
                // bytes. A single character takes at most 4 bytes, so each round makes progress.
                if (used + length > kEventText)
                    break;
                std::memcpy(e.text.text + used, s + i, length);
                used += length;
                i += length;
            }
            script_.events.push_back(Event{frame, e});
        }
        return true;
    }

    bool PadButton(int& button)
    {
        const Token name = Take();
        if (name.text.empty())
            return Missing("button name");
        // The result is the place in kPadButtons, which is both the button number and its bit in
        // `held`. A quoted name is refused like an unknown one.
        button = name.quoted ? -1 : NameIndex(kPadButtons, CGamepads::kButtonCount, name.text);
        if (button < 0)
            return Fail("no pad button is named " + Shown(name.text));
        return true;
    }

    bool PadAxis(int& axis, std::int16_t& value)
    {
        const Token name = Take();
        if (name.text.empty())
            return Missing("axis name");
        axis = name.quoted ? -1 : NameIndex(kPadAxes, CGamepads::kAxisCount, name.text);
        if (axis < 0)
            return Fail("no pad axis is named " + Shown(name.text));
        const Token v = Take();
        if (v.text.empty())
            return Missing("axis value");
        // Read in 32 bits first, so that a value such as 40000 is refused rather than wrapped when
        // it is narrowed.
        std::int32_t wide = 0;
        if (!Signed32(v, wide) || wide < -32768 || wide > 32767)
            return Fail("bad axis value " + Shown(v.text) + ": -32768 ... 32767");
        value = static_cast<std::int16_t>(wide);
        return true;
    }

    // Held buttons and axes off rest, as long as they come.
    bool PadState(PadEvent& e)
    {
        while (More()) {
            if (Word("held")) {
                int button = 0;
                if (!PadButton(button))
                    return false;
                // One bit per button number: "held start" sets bit 6, adding 64. Naming a button
                // twice changes nothing.
                e.held |= 1u << button;
            } else if (Word("axis")) {
                int axis = 0;
                std::int16_t value = 0;
                if (!PadAxis(axis, value))
                    return false;
                // An axis named twice keeps its last value; one not named stays at 0.
                e.axes[axis] = value;
            } else {
                return End();
            }
        }
        return true;
    }

    // Reads a pad line and follows which pads are connected, so that a script cannot use an absent
    // pad or connect one twice.
    bool PadEventLine(std::uint64_t frame)
    {
        PadEvent e{};
        const Token number = Take();
        if (number.text.empty())
            return Missing("pad number");
        std::uint64_t player = 0;
        // The limit also keeps the index into padConnected_ within the array.
        if (!Unsigned(number, CGamepads::kMaxPlayers - 1, player))
            return Fail("bad pad number " + Shown(number.text) + ": 0 ... " +
                        std::to_string(CGamepads::kMaxPlayers - 1));
        e.player = static_cast<int>(player);
        const std::string pad = "pad " + std::to_string(player);
        // A reference into the array: the checks below see the state before this line, and it is
        // updated once the line has been read in full.
        bool& connected = padConnected_[player];
        const bool present = Word("present");
        if (present || Word("added")) {
            e.kind = present ? PadEvent::kPresent : PadEvent::kAdded;
            if (connected)
                return Fail(pad + " is connected already");
            // Pad 1 is refused while place 0 is free, for example, whether it is added or present.
            for (std::uint64_t free = 0; free < player; ++free)
                if (!padConnected_[free])
                    return Fail(pad + ": a pad plugged in takes the lowest free place, " +
                                std::to_string(free));
            // Present lines form one opening group. A present line at frame 0 rules out another at
            // frame 3, and after any added, removed, button or axis line no present line may
            // follow.
            if (present && (padLined_ || (presentSeen_ && frame != presentFrame_)))
                return Fail("pads present at the start come before every other pad line, "
                            "at one frame");
            if (!PadState(e))
                return false;
            connected = true;
            if (present) {
                presentSeen_ = true;
                presentFrame_ = frame;
            } else {
                padLined_ = true;
            }
            // Pad lines go to a list apart from the other events, so the file's order between the
            // two kinds within one frame is not kept.
            script_.pads.push_back(script::PadLine{frame, e});
            return true;
        }
        if (Word("removed")) {
            e.kind = PadEvent::kRemoved;
        } else if (Word("button")) {
            const bool down = Word("down");
            if (!down && !Word("up"))
                return Fail("pad button down or pad button up");
            e.kind = down ? PadEvent::kButtonDown : PadEvent::kButtonUp;
            if (!PadButton(e.control))
                return false;
        } else if (Word("axis")) {
            e.kind = PadEvent::kAxis;
            if (!PadAxis(e.control, e.value))
                return false;
        } else {
            const Token what = Take();
            return Fail((what.text.empty() ? std::string("missing pad event")
                                           : "unknown pad event " + Shown(what.text)) +
                        ": added, present, removed, button or axis");
        }
        // Reached by removed, button and axis lines alone; the added and present branch has
        // returned by now.
        if (!connected)
            return Fail(pad + " is not connected");
        if (!End())
            return false;
        // A removal frees the place for the lowest-free rule: after "pad 0 removed" the next pad
        // added must be 0, even with pad 1 still connected.
        connected = e.kind != PadEvent::kRemoved;
        padLined_ = true;
        script_.pads.push_back(script::PadLine{frame, e});
        return true;
    }

    const std::string& name_;
    Script& script_;
    std::string& error_;
    int number_ = 0;
    // True once any line has named a frame; it closes the place for seed lines and starts the
    // comparison with lastFrame.
    bool framed_ = false;
    bool padConnected_[CGamepads::kMaxPlayers] = {};
    bool padLined_ = false; // a pad line other than present
    bool presentSeen_ = false;
    // Meaningful only while presentSeen_ is true.
    std::uint64_t presentFrame_ = 0;
    std::vector<Token> tokens_;
    // The place of the next unread token in tokens_; Line resets both for a new line.
    std::size_t next_ = 0;
};

} // namespace

// Gives an empty string, not null, for a key without a name; KeyToken relies on that when it reads
// the first character.
const char* KeyName(std::int32_t key)
{
    for (const KeyEntry& entry : kKeys)
        if (entry.key == key)
            return entry.name;
    return "";
}

// The key code a US layout gives the key without modifiers. Reading and writing both use it as the
// default, which is why a script needs "code" only where the two differ.
std::int32_t UsKeyCode(std::int32_t key)
{
    if (key >= CInput::kKeyA && key <= CInput::kKeyZ)
        return 'a' + (key - CInput::kKeyA);
    // Scancodes run from 1 to 9 with 0 after them, so 0 cannot join this range and is handled in
    // the switch.
    if (key >= CInput::kKey1 && key <= CInput::kKey9)
        return '1' + (key - CInput::kKey1);
    switch (key) {
    case CInput::kKey0:
        return '0';
    case CInput::kKeyReturn:
        return '\r';
    case CInput::kKeyEscape:
        return 0x1B;
    case CInput::kKeyBackspace:
        return '\b';
    case CInput::kKeyTab:
        return '\t';
    case CInput::kKeySpace:
        return ' ';
    case CInput::kKeyDelete:
        return 0x7F;
    default:
        break;
    }
    // The table starts at Minus: Slash is 56 - 45 = 11 places on and gives '/'. Place 5, key 50,
    // holds '\0' and falls through to SDL2's form.
    if (key >= CInput::kKeyMinus && key <= CInput::kKeySlash &&
        kPunctuation[key - CInput::kKeyMinus] != '\0')
        return kPunctuation[key - CInput::kKeyMinus];
    // Keys without a character get the scancode with bit 30 set, as SDL2 does: F1, scancode 58,
    // becomes 0x4000003A.
    return SDL_SCANCODE_TO_KEYCODE(key);
}

// Writes text as a string that Split reads back to the same bytes. Valid multi-byte characters
// stay readable; control characters and stray bytes are escaped.
std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = s[i];
        const int length = Utf8Sequence(s + i, text.size() - i);
        // A whole multi-byte character is copied at once. Anything else advances by one byte, so a
        // broken sequence is escaped byte by byte.
        if (length > 1) {
            quoted.append(text, i, static_cast<std::size_t>(length));
            i += static_cast<std::size_t>(length);
            continue;
        }
        ++i;
        if (b == '"' || b == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(b);
        } else if (b == '\n') {
            quoted += "\\n";
        } else if (b == '\r') {
            quoted += "\\r";
        } else if (b == '\t') {
            quoted += "\\t";
        } else if (b < 0x20 || b >= 0x7F) {
            // Two digits in every case, since Split takes exactly two; a digit that follows in the
            // text is not swallowed.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            quoted += hex;
        } else {
            quoted += static_cast<char>(b);
        }
    }
    return quoted + "\"";
}

// Gives the words that follow the frame number in a script line, or an empty string for an event
// that has no such line.
std::string Format(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        return "quit";
    case SDL_MOUSEMOTION:
        return "motion " + std::to_string(e.motion.x) + " " + std::to_string(e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const char* name = ButtonName(e.button.button);
        return std::string(e.type == SDL_MOUSEBUTTONDOWN ? "button down " : "button up ") +
               (name != nullptr ? name : std::to_string(e.button.button)) + " " +
               std::to_string(e.button.x) + " " + std::to_string(e.button.y);
    }
    case SDL_MOUSEWHEEL: {
        // As CInput counts the steps: a flipped wheel's the other way round.
        const std::int64_t sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // The sign is 64 bits wide, so negating the smallest int32 does not overflow. A flipped
        // wheel with y = 1 becomes "wheel 0 -1".
        return "wheel " + std::to_string(sign * e.wheel.x) + " " + std::to_string(sign * e.wheel.y);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        std::int32_t key = 0;
        std::memcpy(&key, &e.key.keysym.scancode, sizeof key);
        // Keys outside this range could not be read back by KeyOfName, so they get no line.
        if (key <= SDL_SCANCODE_UNKNOWN || key >= CInput::kKeyCount)
            return "";
        std::string line =
            std::string(e.type == SDL_KEYDOWN ? "key down " : "key up ") + KeyToken(key);
        // Written only when it differs from the US code, which KeyLine fills in by itself.
        if (e.key.keysym.sym != UsKeyCode(key))
            line += " code " + CodeToken(e.key.keysym.sym);
        if (e.type == SDL_KEYDOWN && e.key.repeat != 0)
            line += " repeat";
        return line;
    }
    case SDL_TEXTINPUT: {
        // What CInput makes of it: valid UTF-8, U+FFFD for what is not.
        char text[sizeof e.text.text * 3 + 1];
        // An invalid byte may grow into the three bytes of U+FFFD, hence the threefold buffer: 97
        // bytes for SDL2's field of 32.
        bool full = false;
        const std::int32_t n = AppendUtf8(text, 0, static_cast<std::int32_t>(sizeof text),
                                          e.text.text, sizeof e.text.text, full);
        return n == 0 ? "" : "text " + Quote(std::string(text, static_cast<std::size_t>(n)));
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            return "focus lost";
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            return "focus gained";
        return "";
    default:
        return "";
    }
}

// An empty string for a number outside the table, so Format can append the result without a check.
const char* PadButtonName(int button)
{
    return button >= 0 && button < CGamepads::kButtonCount ? kPadButtons[button] : "";
}

const char* PadAxisName(int axis)
{
    return axis >= 0 && axis < CGamepads::kAxisCount ? kPadAxes[axis] : "";
}

std::string Format(const PadEvent& e)
{
    std::string line = "pad " + std::to_string(e.player);
    switch (e.kind) {
    case PadEvent::kAdded:
    case PadEvent::kPresent:
        line += e.kind == PadEvent::kAdded ? " added" : " present";
        // Held buttons are written in table order, whatever order a script named them in: 0x41 has
        // bits 0 and 6 and gives " held a held start".
        for (int b = 0; b < CGamepads::kButtonCount; ++b)
            if ((e.held >> b & 1u) != 0)
                line += std::string(" held ") + kPadButtons[b];
        // Axes at rest are left out, as PadEventLine starts with every axis at 0.
        for (int a = 0; a < CGamepads::kAxisCount; ++a)
            if (e.axes[a] != 0)
                line += std::string(" axis ") + kPadAxes[a] + " " + std::to_string(e.axes[a]);
        return line;
    case PadEvent::kRemoved:
        return line + " removed";
    case PadEvent::kButtonDown:
    case PadEvent::kButtonUp:
        return line + (e.kind == PadEvent::kButtonDown ? " button down " : " button up ") +
               PadButtonName(e.control);
    case PadEvent::kAxis:
        return line + " axis " + PadAxisName(e.control) + " " + std::to_string(e.value);
    }
    return line;
}

// Returns true with `script` filled, or false with `error` naming the first bad line; `script`
// then holds what the lines before it added. Empty text is a valid script.
bool Parse(const std::string& text, const std::string& name, Script& script, std::string& error)
{
    // Whatever the caller's script held before is dropped, even if the text turns out to be bad.
    script = Script{};
    // Stands unless a seed line replaces it.
    script.seed = CRandom::kDefaultSeed;
    Reader reader(name, script, error);
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line break; with one, no extra empty line is read after it.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Lets files with CRLF line ends through by dropping one carriage return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and comments count too, so the number in a message matches what an editor
        // shows.
        ++number;
        if (!reader.Line(number, line))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace script
