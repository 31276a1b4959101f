// The keys of CInput, by their place on the keyboard. This file is read
// inside class CInput, at its end (<glowfield/input.h>): use the names as
// CInput::kKeyA, CInput::kKeyLeft and so on, with KeyHeld(), KeyPressed() and
// KeyReleased().
// Each is named after what the key shows on a US keyboard; on another layout
// it is the key in the same place (kKeyW is the key above kKeyS, wherever the
// layout puts the letter W). The values are SDL2's scancodes (USB usage
// numbers), so SDL2's own SDL_SCANCODE_ names work as well.
// clang-format off

// Letters: kKeyA = 4 ... kKeyZ = 29.
static constexpr std::int32_t kKeyA = 4;
static constexpr std::int32_t kKeyB = 5;
static constexpr std::int32_t kKeyC = 6;
static constexpr std::int32_t kKeyD = 7;
static constexpr std::int32_t kKeyE = 8;
static constexpr std::int32_t kKeyF = 9;
static constexpr std::int32_t kKeyG = 10;
static constexpr std::int32_t kKeyH = 11;
static constexpr std::int32_t kKeyI = 12;
static constexpr std::int32_t kKeyJ = 13;
static constexpr std::int32_t kKeyK = 14;
static constexpr std::int32_t kKeyL = 15;
static constexpr std::int32_t kKeyM = 16;
static constexpr std::int32_t kKeyN = 17;
static constexpr std::int32_t kKeyO = 18;
static constexpr std::int32_t kKeyP = 19;
static constexpr std::int32_t kKeyQ = 20;
static constexpr std::int32_t kKeyR = 21;
static constexpr std::int32_t kKeyS = 22;
static constexpr std::int32_t kKeyT = 23;
static constexpr std::int32_t kKeyU = 24;
static constexpr std::int32_t kKeyV = 25;
static constexpr std::int32_t kKeyW = 26;
static constexpr std::int32_t kKeyX = 27;
static constexpr std::int32_t kKeyY = 28;
static constexpr std::int32_t kKeyZ = 29;

// The digits of the top row (not the keypad): kKey1 = 30 ... kKey9 = 38, kKey0 = 39.
static constexpr std::int32_t kKey1 = 30;
static constexpr std::int32_t kKey2 = 31;
static constexpr std::int32_t kKey3 = 32;
static constexpr std::int32_t kKey4 = 33;
static constexpr std::int32_t kKey5 = 34;
static constexpr std::int32_t kKey6 = 35;
static constexpr std::int32_t kKey7 = 36;
static constexpr std::int32_t kKey8 = 37;
static constexpr std::int32_t kKey9 = 38;
static constexpr std::int32_t kKey0 = 39;

// Keys that type, or edit, text.
static constexpr std::int32_t kKeyReturn = 40; // Return / Enter of the main block
static constexpr std::int32_t kKeyEscape = 41;
static constexpr std::int32_t kKeyBackspace = 42;
static constexpr std::int32_t kKeyTab = 43;
static constexpr std::int32_t kKeySpace = 44;
static constexpr std::int32_t kKeyMinus = 45; // - _
static constexpr std::int32_t kKeyEquals = 46; // = +
static constexpr std::int32_t kKeyLeftBracket = 47; // [ {
static constexpr std::int32_t kKeyRightBracket = 48; // ] }
static constexpr std::int32_t kKeyBackslash = 49; // \ |
static constexpr std::int32_t kKeySemicolon = 51; // ; :
static constexpr std::int32_t kKeyApostrophe = 52; // ' "
static constexpr std::int32_t kKeyGrave = 53; // ` ~, left of 1
static constexpr std::int32_t kKeyComma = 54; // , <
static constexpr std::int32_t kKeyPeriod = 55; // . >
static constexpr std::int32_t kKeySlash = 56; // / ?
static constexpr std::int32_t kKeyCapsLock = 57;

// Function keys: kKeyF1 = 58 ... kKeyF12 = 69.
static constexpr std::int32_t kKeyF1 = 58;
static constexpr std::int32_t kKeyF2 = 59;
static constexpr std::int32_t kKeyF3 = 60;
static constexpr std::int32_t kKeyF4 = 61;
static constexpr std::int32_t kKeyF5 = 62;
static constexpr std::int32_t kKeyF6 = 63;
static constexpr std::int32_t kKeyF7 = 64;
static constexpr std::int32_t kKeyF8 = 65;
static constexpr std::int32_t kKeyF9 = 66;
static constexpr std::int32_t kKeyF10 = 67;
static constexpr std::int32_t kKeyF11 = 68;
static constexpr std::int32_t kKeyF12 = 69;

// The editing and arrow block.
static constexpr std::int32_t kKeyPrintScreen = 70;
static constexpr std::int32_t kKeyScrollLock = 71;
static constexpr std::int32_t kKeyPause = 72;
static constexpr std::int32_t kKeyInsert = 73;
static constexpr std::int32_t kKeyHome = 74;
static constexpr std::int32_t kKeyPageUp = 75;
static constexpr std::int32_t kKeyDelete = 76;
static constexpr std::int32_t kKeyEnd = 77;
static constexpr std::int32_t kKeyPageDown = 78;
static constexpr std::int32_t kKeyRight = 79;
static constexpr std::int32_t kKeyLeft = 80;
static constexpr std::int32_t kKeyDown = 81;
static constexpr std::int32_t kKeyUp = 82;

// The keypad.
static constexpr std::int32_t kKeyKeypadMinus = 86;
static constexpr std::int32_t kKeyKeypadPlus = 87;
static constexpr std::int32_t kKeyKeypadEnter = 88;
static constexpr std::int32_t kKeyKeypad1 = 89;
static constexpr std::int32_t kKeyKeypad2 = 90;
static constexpr std::int32_t kKeyKeypad3 = 91;
static constexpr std::int32_t kKeyKeypad4 = 92;
static constexpr std::int32_t kKeyKeypad5 = 93;
static constexpr std::int32_t kKeyKeypad6 = 94;
static constexpr std::int32_t kKeyKeypad7 = 95;
static constexpr std::int32_t kKeyKeypad8 = 96;
static constexpr std::int32_t kKeyKeypad9 = 97;
static constexpr std::int32_t kKeyKeypad0 = 98;

// Modifiers, each side on its own. Gui is the Windows / Command key.
static constexpr std::int32_t kKeyLeftCtrl = 224;
static constexpr std::int32_t kKeyLeftShift = 225;
static constexpr std::int32_t kKeyLeftAlt = 226;
static constexpr std::int32_t kKeyLeftGui = 227;
static constexpr std::int32_t kKeyRightCtrl = 228;
static constexpr std::int32_t kKeyRightShift = 229;
static constexpr std::int32_t kKeyRightAlt = 230;
static constexpr std::int32_t kKeyRightGui = 231;

// clang-format on
