#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// The checks of input scripts compare what the window shows: red, green and
// blue; the frame buffer's alpha, which the window ignores, is left out.

// The frame of w x h pixels as the window shows it: each pixel opaque.
CImage FrameImage(const CColor* frame, std::int32_t w, std::int32_t h);

// How many pixels of the frame differ from `expected` (of the same size) by
// more than `tolerance` in red, green or blue. `diff`, when given, becomes
// the picture that shows where: the frame dimmed to a quarter, with each
// differing pixel in opaque magenta.
std::int64_t CountDifferences(const CImage& frame, const CImage& expected, int tolerance,
                              CImage* diff);
