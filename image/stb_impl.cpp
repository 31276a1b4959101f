// The PNG codec of the image functions: stb's image and image-write headers
// (Debian's libstb-dev), compiled once here. They are plain C headers with no
// library to link and no platform code of their own, so the same source
// builds for Linux, MinGW and Emscripten alike, where a library such as
// libpng would have to be cross-built for each. Only PNG is compiled in, and
// files are read and written by image.cpp, which reports their errors.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// No side longer than the loader accepts is even decoded.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <glowfield/image.h>
static_assert(kImageMaxSide == STBI_MAX_DIMENSIONS, "the decoder's limit is the loader's");
