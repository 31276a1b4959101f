#include "image/png_check.h"

#include "platform/printable.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// CRC-32 as PNG uses it (the polynomial 0xEDB88320, reflected).
std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::uint32_t Crc(const unsigned char* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Big32(const unsigned char* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

// PNG names every chunk with four ASCII letters.
bool IsChunkType(const unsigned char* type)
{
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

} // namespace

namespace png {

std::string CheckStructure(const unsigned char* data, std::size_t size)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return "not a PNG file";
    std::size_t at = sizeof kSignature;
    bool first = true;
    for (;;) {
        if (size - at < 12)
            return "truncated PNG (it ends inside a chunk)";
        const std::uint32_t length = Big32(data + at);
        if (length > 0x7FFFFFFFu || length > size - at - 12)
            return "truncated or corrupt PNG (a chunk runs past the end)";
        const unsigned char* type = data + at + 4;
        if (Crc(type, 4 + std::size_t{length}) != Big32(type + 4 + length))
            return "corrupt PNG (a chunk's CRC does not match)";
        // The decoder would put an unknown type into its message as it is.
        if (!IsChunkType(type))
            return "corrupt PNG (a chunk type is not four letters: " +
                   PrintableText(std::string(type, type + 4)) + ")";
        if (first && (std::memcmp(type, "IHDR", 4) != 0 || length != 13))
            return "corrupt PNG (it does not start with a header chunk)";
        first = false;
        at += 12 + std::size_t{length};
        if (std::memcmp(type, "IEND", 4) == 0)
            return "";
    }
}

std::vector<unsigned char> WithoutEmptyData(const unsigned char* data, std::size_t size)
{
    std::vector<unsigned char> out;
    std::size_t at = 8;
    std::size_t copied = 0; // data[0, copied) is in `out` or was left out
    for (;;) {
        const std::uint32_t length = Big32(data + at);
        const unsigned char* type = data + at + 4;
        const std::size_t end = at + 12 + std::size_t{length};
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) {
            out.insert(out.end(), data + copied, data + at);
            copied = end;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at = end;
    }
    if (copied == 0)
        return out;
    out.insert(out.end(), data + copied, data + size);
    return out;
}

std::uint32_t HeaderWidth(const unsigned char* data)
{
    return Big32(data + 16);
}

std::uint32_t HeaderHeight(const unsigned char* data)
{
    return Big32(data + 20);
}

} // namespace png
