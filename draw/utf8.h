#pragma once

#include <cstdint>

// Reading UTF-8 one character at a time, as the text functions do.
namespace utf8 {

// What a bad byte reads as: U+FFFD, which the built-in font lacks.
constexpr char32_t kBadByte = 0xFFFD;

struct Char {
    char32_t code;
    int length; // in bytes, 1 to 4
};

// The character at p, which is not the terminating NUL. A byte starts a
// character only when it and those after it are one of the well-formed
// sequences of UTF-8:
//
//     00..7F
//     C2..DF  80..BF
//     E0      A0..BF  80..BF
//     E1..EC  80..BF  80..BF
//     ED      80..9F  80..BF          (no surrogates)
//     EE..EF  80..BF  80..BF
//     F0      90..BF  80..BF  80..BF
//     F1..F3  80..BF  80..BF  80..BF
//     F4      80..8F  80..BF  80..BF  (nothing above U+10FFFF)
//
// Any other byte is a bad byte on its own: kBadByte, length 1, and reading
// goes on at the byte after it. So an overlong form (C0 80, E0 80 80), a
// surrogate (ED A0 80), a stray continuation byte, F5..FF, and a sequence
// cut short by another byte or by the end of the text are each one bad byte
// per byte. A NUL is never taken as part of a sequence.
inline Char Next(const char* p)
{
    const auto at = [p](int i) { return static_cast<unsigned char>(p[i]); };
    const unsigned b0 = at(0);
    if (b0 < 0x80)
        return {b0, 1};
    // The range the second byte must fall in, and how many bytes follow.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    int more = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kBadByte, 1};
    }
    char32_t code = b0 & (0x3Fu >> more);
    for (int i = 1; i <= more; ++i) {
        const unsigned b = at(i);
        const bool fits = i == 1 ? b >= low && b <= high : b >= 0x80 && b <= 0xBF;
        if (!fits)
            return {kBadByte, 1};
        code = code << 6 | (b & 0x3Fu);
    }
    return {code, more + 1};
}

} // namespace utf8
