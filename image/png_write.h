#pragma once

#include <cstdint>
#include <string>

// Whether a PNG of width x height pixels may be saved: one that LoadPng
// takes again. False, with the reason in `error`, when not; checked before
// anything is allocated for it.
bool PngSizeToSave(const char* path, std::int32_t width, std::int32_t height, std::string* error);

// A PNG file from raw pixels, for the rest of the framework (the screen's
// screenshot): `bytes` is width * height pixels of `channels` bytes (3 for
// RGB, 4 for RGBA), red first, row after row. Fails as CImage::SavePng does,
// with the same lines in `error`.
bool WritePngFile(const char* path, std::int32_t width, std::int32_t height, int channels,
                  const unsigned char* bytes, std::string* error);
