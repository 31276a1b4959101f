#pragma once

#include <glowfield/image.h>

#include <cstdint>

// The clip rectangle of the screen and of each image: every drawing
// function (rectangles, lines, circles, triangles, text in every font,
// DrawImage, DrawImageAlpha, DrawSprite) changes only the pixels (x, y) of
// its target with x0 <= x < x1 and y0 <= y < y1 (the far edges left out, as
// FillRect leaves them), and only those inside the target. Each draws
// exactly what it draws without a clip, less what falls outside it, at a
// cost bounded by what is inside.
//
// A clip partly outside the target is cut to it; one wholly outside it, or
// empty or inverted (x1 <= x0 or y1 <= y0), lets nothing be drawn until it
// is reset or set again. The clip is kept as given, and cut to the target
// each time something is drawn, so it holds for a screen or an image of any
// size. The default is no clip: the whole target. CScreen::SetPixel,
// CScreen::Clear and CImage::SetPixel are not drawing functions and ignore
// the clip.
//
//     SetClip(10, 10, 110, 60);    // a 100 x 50 panel of the screen
//     DrawText(x - scroll, 12, longText, CColor(255, 255, 255, 255));
//     ResetClip();
void SetClip(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
void SetClip(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
void ResetClip();
void ResetClip(CImage& target);

// The clip as set: {x0, y0, x1, y1}, or with none, the whole target
// ({0, 0, width, height}; the screen's as its frame buffer is now).
CClip GetClip();
CClip GetClip(const CImage& target);
