#pragma once

#include <glowfield/vector2.h>

// Shades every pixel (x, y) of g_screen's frame buffer, all of them on every
// call, in the opaque grey of its distance from `centre`: red, green and blue
// all min(255, floor(length of (x, y) - centre)), alpha 255. Black at the
// centre, one level brighter for each whole pixel of distance, white from
// 255 outward. Nothing is kept from one call to the next.
void ShadeDistance(const CVector2& centre);
