#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// Rectangle outlines, filled rectangles and lines, drawn straight into the
// frame buffer of g_screen, where they show at the next CScreen::Present,
// or, in the forms taking one first, into an image. Each pixel drawn gets
// the colour's 32-bit word, alpha included, replacing what was there:
// nothing is blended. Coordinates are pixels, x to the right and y downward,
// and none is swapped or sorted.
//
// All of them clip: any int32_t coordinates may be given, only the pixels
// inside the target (0 <= x < width, 0 <= y < height) are drawn, exactly as
// the whole shape would put them, and the cost follows that part alone. An
// image gets the very pixels the screen would get from the same call on a
// frame buffer of its size. While the screen has no frame buffer, or into
// an empty image, they draw nothing.

// The outline from corner (x0, y0) to corner (x1, y1), both included: rows
// y0 and y1 from column x0 to x1, and columns x0 and x1 on the rows strictly
// between. The rows need x0 <= x1, the columns y1 > y0 + 1, each on its own:
// with x0 > x1 only the two columns are drawn, with y1 < y0 only the two
// rows. Equal corners draw one pixel; x0 == x1 with y0 <= y1 draws one
// column, y0 == y1 with x0 <= x1 one row.
void DrawRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour);
void DrawRect(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour);

// The filled rectangle from (x0, y0) up to, not including, (x1, y1): columns
// x0 to x1 - 1 of rows y0 to y1 - 1, (x1 - x0) * (y1 - y0) pixels, none when
// x0 >= x1 or y0 >= y1. With the same four numbers DrawRect outlines one
// column and one row more: column x1 and row y1.
void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour);
void FillRect(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour);

// The Bresenham line from (x0, y0) to (x1, y1), both end points included:
// one pixel on each column from x0 to x1 (on each row from y0 to y1 where
// the line is steeper than a diagonal), the other coordinate rounded to the
// nearest pixel of the exact line. Where the exact line passes half-way
// between two pixels, the one towards (x1, y1) is drawn, so the same line
// drawn the other way round can differ there. Two equal points draw nothing.
void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour);
void DrawLine(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour);
