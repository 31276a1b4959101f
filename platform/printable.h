#pragma once

#include <string>

// `text` as one line that is safe to print: every byte outside printable
// ASCII (a control character, a line break, anything of a multi-byte
// character) shown as \xNN, so nothing a file holds or a name carries can
// move the cursor, clear the terminal or start a second line.
inline std::string PrintableText(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}
