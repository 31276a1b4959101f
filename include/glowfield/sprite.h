#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// How DrawSprite draws an image. Every field's default leaves its step out,
// so CSpriteStyle{} draws the whole image as DrawImage does.
struct CSpriteStyle {
    // The part of the image drawn, its top-left pixel at (sx, sy), sw x sh
    // pixels; a negative sw or sh reaches the image's right or bottom edge.
    // The part is first cut to the image; what is left is what is drawn.
    std::int32_t sx = 0, sy = 0, sw = -1, sh = -1;
    // The size it is drawn at, in pixels: width x height where they are 0
    // or more (0 draws nothing), else the part's size times `scale` (any
    // real scale; 0, negative, NaN or infinite draws nothing).
    std::int32_t width = -1, height = -1;
    float scale = 1.0f;
    // Mirrored left to right, top to bottom, within the part.
    bool flipX = false, flipY = false;
    // Turned by `angle` radians, clockwise as seen on the screen (y grows
    // downward), about the pivot: the point (x + pivotX, y + pivotY) of the
    // sized sprite, whose top-left corner is at (x, y) before turning. An
    // angle, pivot or scale that is NaN or infinite draws nothing.
    float angle = 0.0f;
    float pivotX = 0.0f, pivotY = 0.0f;
    // Each channel of each pixel, alpha included, multiplied by the tint's:
    // c' = (c * t + 127) / 255, so white changes nothing.
    CColor tint = CColor(255, 255, 255, 255);
    // With `keyed`, a source pixel whose red, green and blue equal the key's
    // is left out (its alpha is not compared).
    bool keyed = false;
    CColor key = CColor(0, 0, 0, 0);
    // false: the pixel's word is stored, as DrawImage does; true: it is
    // blended by its alpha (after the tint), as DrawImageAlpha does.
    bool blend = false;
};

// Draws the part of `image` that `style` names with its top-left corner at
// (x, y), sized, mirrored, turned, tinted and keyed as it says. The
// sampling rule, exactly: a target pixel (px, py) is drawn when its centre
// D = (px + 0.5, py + 0.5), turned back about the pivot P by the angle,
// Q = P + R(-angle) (D - P), lies in the sized sprite: q = Q - (x, y) with
// 0 <= qx < W and 0 <= qy < H (W x H the size drawn). It then takes source
// column i = floor(qx * sw / W) and row j = floor(qy * sh / H) of the part
// (each kept within the part against rounding), mirrored to sw - 1 - i and
// sh - 1 - j when flipped. So a point on a boundary belongs to the pixel
// right of or below it.
//
// An angle within 1e-6 of a quarter turn (measured in quarter turns) is
// taken as that quarter turn exactly, with cosine and sine 0 or +-1. With
// no scaling, or an integer scale, and a pivot on a pixel corner or centre
// (a multiple of 0.5), a quarter turn, a half turn and the flips move each
// pixel whole onto a target pixel (an exact permutation), an integer scale
// repeats each pixel exactly scale x scale times, and an angle of 0 draws
// what DrawImage (or DrawImageAlpha) draws. A turned sprite's edges follow
// the same rule: no pixel is drawn twice and none is blended with another.
// The rule is worked out in doubles from the sprite's corner, so however
// far off the pivot lies, a sprite without a turn draws as about (0, 0).
//
// Clipped to the target; the cost is bounded by the part of the target the
// sprite covers, whatever its size or position (a sprite scaled to 2^31
// pixels costs no more than the screen). An empty image or part draws
// nothing. Drawing an image into itself draws from a copy of it.
void DrawSprite(std::int32_t x, std::int32_t y, const CImage& image, const CSpriteStyle& style);
void DrawSprite(CImage& target, std::int32_t x, std::int32_t y, const CImage& image,
                const CSpriteStyle& style);
