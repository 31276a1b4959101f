#pragma once

// The three raster shapes as one value, for tests that run the same check
// over all of them: the drawing function, on the screen and into an image,
// and its walk.

#include "tests/kit/raster_walks.h"
#include <glowfield/image.h>
#include <glowfield/raster.h>

#include <cstdint>

namespace raster_test {

enum class Shape { kOutline, kFill, kLine };

constexpr Shape kShapes[] = {Shape::kOutline, Shape::kFill, Shape::kLine};

inline const char* Name(Shape shape)
{
    switch (shape) {
    case Shape::kOutline:
        return "DrawRect";
    case Shape::kFill:
        return "FillRect";
    case Shape::kLine:
        return "DrawLine";
    }
    return "?";
}

// The function on g_screen.
inline void Draw(Shape shape, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 CColor colour)
{
    switch (shape) {
    case Shape::kOutline:
        DrawRect(x0, y0, x1, y1, colour);
        break;
    case Shape::kFill:
        FillRect(x0, y0, x1, y1, colour);
        break;
    case Shape::kLine:
        DrawLine(x0, y0, x1, y1, colour);
        break;
    }
}

// The function into an image.
inline void Draw(Shape shape, CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, CColor colour)
{
    switch (shape) {
    case Shape::kOutline:
        DrawRect(target, x0, y0, x1, y1, colour);
        break;
    case Shape::kFill:
        FillRect(target, x0, y0, x1, y1, colour);
        break;
    case Shape::kLine:
        DrawLine(target, x0, y0, x1, y1, colour);
        break;
    }
}

// The walk behind it, on a buffer of the given size.
template <class Visit>
void WalkShape(Shape shape, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               std::int32_t width, std::int32_t height, Visit&& visit)
{
    switch (shape) {
    case Shape::kOutline:
        raster::WalkRectOutline(x0, y0, x1, y1, width, height, visit);
        break;
    case Shape::kFill:
        raster::WalkRectFill(x0, y0, x1, y1, width, height, visit);
        break;
    case Shape::kLine:
        raster::WalkLine(x0, y0, x1, y1, width, height, visit);
        break;
    }
}

} // namespace raster_test
