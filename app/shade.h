#pragma once

#include "geometry/vector2.h"
#include "platform/color.h"

#include <cstdint>

// The grey of a pixel at `distance` from the centre: one level per whole
// pixel, black at the centre, white from 255 outward.
inline std::uint8_t DistanceGrey(float distance)
{
    return distance > 255.0f ? std::uint8_t{255} : static_cast<std::uint8_t>(distance);
}

// Shades every pixel of g_screen's frame buffer, row by row, by its distance
// from `centre`.
void ShadeDistance(const CVector2& centre);
