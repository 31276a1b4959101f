#pragma once

#include <cstddef>
#include <cstdint>

// Length of the well-formed UTF-8 sequence at the start of `s` (of `n`
// bytes, n >= 1), or, as a negative number, the length of the bytes to
// replace by one U+FFFD when it is not well formed: the longest start of a
// sequence that could have been valid, at least one byte (Unicode's "maximal
// subpart" rule, so that a good character after a bad byte is never eaten).
inline int Utf8Sequence(const unsigned char* s, std::size_t n)
{
    const unsigned char b = s[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // no overlong forms
        else if (b == 0xED)
            high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= n)
            return -i;
        const unsigned char c = s[i];
        if (c < low || c > high)
            return -i;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Appends the zero-terminated text `src` (at most `srcMax` bytes are read,
// terminated or not) to `dest`, which holds `length` bytes of UTF-8 and room
// for `capacity` bytes in all, its terminating zero included. What is not
// well-formed UTF-8 goes in as U+FFFD; a character that does not fit is left
// out, and so is everything after it: `full` is then set, and once it is set
// nothing more is appended, so the text never has a hole in it. Returns the
// new length; `dest` stays zero-terminated and valid UTF-8.
inline std::int32_t AppendUtf8(char* dest, std::int32_t length, std::int32_t capacity,
                               const char* src, std::size_t srcMax, bool& full)
{
    if (full)
        return length;
    static const unsigned char kReplacement[] = {0xEF, 0xBF, 0xBD};
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    std::size_t n = 0;
    while (n < srcMax && s[n] != 0)
        ++n;
    std::size_t i = 0;
    while (i < n) {
        const int sequence = Utf8Sequence(s + i, n - i);
        const unsigned char* bytes = sequence > 0 ? s + i : kReplacement;
        const std::int32_t size = sequence > 0 ? sequence : 3;
        if (length + size > capacity - 1) {
            full = true;
            break;
        }
        for (std::int32_t k = 0; k < size; ++k)
            dest[length + k] = static_cast<char>(bytes[k]);
        length += size;
        i += static_cast<std::size_t>(sequence > 0 ? sequence : -sequence);
    }
    dest[length] = '\0';
    return length;
}
