#pragma once

#include "geometry/vector2.h"
#include "platform/color.h"

#include <algorithm>
#include <cstdint>

// The grey of a pixel at `distance` from the centre: one level per whole
// pixel, black at the centre, white from 255 outward.
//
// Written as a minimum and a truncation through int, not as a branch, so the
// shading loop compiles to vector min and convert instructions: a length
// above 255 becomes 255, any other keeps its integer part, exactly as
// `distance > 255 ? 255 : distance` would give.
inline std::uint8_t DistanceGrey(float distance)
{
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(std::min(distance, 255.0f)));
}

// Shades every pixel of g_screen's frame buffer, row by row, by its distance
// from `centre`. Takes the widest build of the loop that this CPU runs.
void ShadeDistance(const CVector2& centre);

// The builds of the shading loop carried in the program. They give the same
// bytes; they differ only in the width of the vector instructions.
enum class ShadePath {
    kBaseline, // SSE2 on x86-64, which every such CPU has; plain code elsewhere
    kAvx2,     // 4 doubles at a time, where the CPU and the OS support AVX2
};

// Whether this build and this machine can run `path`.
bool ShadePathSupported(ShadePath path);

// The path ShadeDistance takes here: the widest one supported.
ShadePath ShadeDistancePath();

// ShadeDistance through the given path, which must be supported.
void ShadeDistanceWith(ShadePath path, const CVector2& centre);

// The name of a path, for benchmark and test output.
const char* ShadePathName(ShadePath path);
