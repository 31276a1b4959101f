#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// Circles about the pixel (cx, cy) with a radius of r pixels, drawn into the
// frame buffer of g_screen (or, in the forms taking one, into an image). Each
// stores the colour's 32-bit word, alpha included, replacing what was there.
//
// The disc of radius r >= 0 is every pixel (cx + dx, cy + dy) with
//
//     dx * dx + dy * dy <= r * r + r
//
// that is every pixel whose centre lies within r + 1/2 of the centre pixel's
// (none lies exactly on that circle). Its outline is the pixel that ends the
// disc's column where |dx| <= |dy|, and the pixel that ends its row where
// |dy| <= |dx|: the midpoint walk over one eighth (dx = 0, 1, ... for as long
// as dx <= dy, with dy the largest that keeps the pixel in the disc) and its
// mirror images in both axes and both diagonals. So the outline is the same
// under those eight mirrorings, has no gaps (each pixel touches the next at
// a side or a corner), and is stored once per pixel. r = 0 is the centre
// pixel alone; r = 1 the eight pixels around it; r < 0 draws nothing.
//
// FillCircle stores the disc: exactly the outline and every pixel inside it.
//
// Clipped to the target: only pixels with 0 <= x < width and 0 <= y < height
// are stored. Any 32-bit centre and radius, up to INT32_MAX, works out in
// 64 bits, and the cost follows the rows of the circle inside the target.
void DrawCircle(std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour);
void FillCircle(std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour);

void DrawCircle(CImage& target, std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour);
void FillCircle(CImage& target, std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour);
