#pragma once

#include <cstddef>
#include <string>

namespace pngfuzz {

// Loads `data` as a PNG and checks what the loader promises: a refusal
// leaves the image untouched and gives one printable line; a load gives an
// image within the limits whose pixels save and load again identically.
// Returns "" when all holds, else what did not.
std::string CheckLoad(const unsigned char* data, std::size_t size);

} // namespace pngfuzz
