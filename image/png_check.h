#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The structure of a PNG file, checked before it is decoded: the signature,
// then chunks whose lengths stay inside the file and whose CRCs match, up to
// IEND, each named by four ASCII letters. The decoder does not check the
// CRCs, so a damaged file would otherwise decode to a damaged picture with no
// error; a truncated one fails here with a clear reason. Returns "" for a
// sound file, else why not, as one printable line.
namespace png {

std::string CheckStructure(const unsigned char* data, std::size_t size);

// A sound file without its empty IDAT chunks, byte for byte otherwise; empty
// when it has none to leave out.
std::vector<unsigned char> WithoutEmptyData(const unsigned char* data, std::size_t size);

// The size its header gives, in a file that CheckStructure found sound.
std::uint32_t HeaderWidth(const unsigned char* data);
std::uint32_t HeaderHeight(const unsigned char* data);

} // namespace png
