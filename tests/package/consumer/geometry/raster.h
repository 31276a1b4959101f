#pragma once

#include "platform/screen.h"

// The game's own raster helpers, nothing to do with Glowfield's.
namespace game {

inline int PixelCount(const Screen& screen)
{
    return screen.width * screen.height;
}

} // namespace game
