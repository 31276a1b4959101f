#pragma once

#include "draw/surface.h"

// One row of DrawImageAlpha's blend: count pixels of src blended onto dst,
// which do not overlap. BlendRowPlain (blit.cpp) is the blend as the header
// gives it; BlendRowFast (blit_fast.cpp), four pixels at a time in vector
// code, gives the same bytes.
namespace draw {

void BlendRowPlain(CColor* dst, const CColor* src, Coord count);
void BlendRowFast(CColor* dst, const CColor* src, Coord count);

} // namespace draw
