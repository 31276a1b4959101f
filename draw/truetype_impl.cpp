// TrueType through stb's header-only stb_truetype (Debian's libstb-dev),
// compiled once here: plain C with no platform code and no library to link,
// so it builds for Linux, MinGW, arm64 and Emscripten alike, where FreeType
// would be one more library to cross-build for each target. It trusts the
// files it reads, so fonts.cpp hands it only files that truetype_check.cpp
// has walked whole, and never asks it for kerning.
#define STBTT_assert(x) static_cast<void>(0)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
