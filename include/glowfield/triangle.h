#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// Triangles, drawn into the frame buffer of g_screen (or, in the forms taking
// one, into an image), storing the colour's 32-bit word, alpha included.

// The filled triangle with corners (x0, y0), (x1, y1), (x2, y2), taken as
// points of the plane in which pixel (x, y) is the unit square from (x, y) to
// (x + 1, y + 1), as with FillRect. A pixel is filled when its centre
// (x + 1/2, y + 1/2) lies inside the triangle, or on a left edge (one with
// the inside to its right, on the screen); a centre on a right edge is left
// out. Corners are whole numbers and centres are not, so no centre lies on a
// horizontal edge or on a corner. Hence:
// - two triangles that share an edge fill each pixel along it exactly once
//   (FillRect(x0, y0, x1, y1) is the two triangles its diagonal makes);
// - the order of the corners and the way round they go change nothing;
// - a triangle with no area (all three corners on one line) fills nothing.
// Clipped to the target. Any 32-bit corners work out exactly (with 128-bit
// products where 64 bits could overflow), and the cost follows the rows of
// the triangle inside the target.
void FillTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, CColor colour);
void FillTriangle(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor colour);

// The outline as its three lines: DrawLine from corner 0 to 1, 1 to 2 and
// 2 to 0, here with the corners as pixels (each line includes both end
// pixels; a line between two equal corners draws nothing). Clipped to the
// target like DrawLine.
void DrawTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, CColor colour);
void DrawTriangle(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor colour);
