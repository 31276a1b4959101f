#pragma once

// Putting PNG files together and damaging them, for the tests and the fuzz
// target: chunks with their CRCs, and CRCs put right again after a change so
// that a damaged body gets past the structure check to the decoder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

inline std::uint32_t PngCrc(const unsigned char* data, std::size_t size)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline void PutBig32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk of type `type` (four bytes, any four) holding `data`.
inline std::vector<unsigned char> PngChunk(const std::string& type,
                                           const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> chunk;
    PutBig32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.begin() + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    PutBig32(chunk, PngCrc(chunk.data() + 4, 4 + data.size()));
    return chunk;
}

// Walks the chunks as far as their lengths allow and writes each one's CRC
// as it should be.
inline void FixPngCrcs(unsigned char* png, std::size_t size)
{
    std::size_t at = 8;
    while (size >= 12 && at <= size - 12) {
        const std::uint32_t length = std::uint32_t{png[at]} << 24 |
                                     std::uint32_t{png[at + 1]} << 16 |
                                     std::uint32_t{png[at + 2]} << 8 | png[at + 3];
        if (length > size - at - 12)
            return;
        const std::uint32_t crc = PngCrc(png + at + 4, 4 + std::size_t{length});
        for (int k = 0; k < 4; ++k)
            png[at + 8 + length + static_cast<std::size_t>(k)] =
                static_cast<unsigned char>(crc >> (24 - 8 * k));
        at += 12 + std::size_t{length};
    }
}

} // namespace testsupport
