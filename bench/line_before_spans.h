#pragma once

#include <glowfield/color.h>

#include <cstdint>

// DrawLine as it was before it stored spans, kept to time the spans
// against: the walk one pixel at a time, its minor step taken in a branch,
// each pixel stored through SetPixel on a private copy of g_screen. Its own
// translation unit, as DrawLine's was, so the compiler builds it as it did.
void DrawLineBeforeSpans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                         CColor colour);
