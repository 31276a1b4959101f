// The clip rectangle: every drawing function drawn with a clip equals the
// same drawn without one, cropped to the clip (and to the target), for
// clips inside, across each edge, wholly outside, empty and inverted; into
// images and onto the screen; and what SetClip, ResetClip and GetClip keep.

#include <glowfield/clip.h>

#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/circle.h>
#include <glowfield/font.h>
#include <glowfield/image.h>
#include <glowfield/raster.h>
#include <glowfield/screen.h>
#include <glowfield/sprite.h>
#include <glowfield/text.h>
#include <glowfield/triangle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::ImageDifferences;
using testsupport::kMax;
using testsupport::kMin;
using testsupport::RandomImage;

// Checks clipping by comparing two drawings pixel by pixel. Shapes lists drawing calls as
// callables; each is drawn on a copy of one background without a clip, cropped by Cropped, and
// compared with the same call drawn under SetClip, for the clips in kClips. A second test takes
// the image result as the expected content of the screen, and the last one checks the stored
// rectangle itself. An image carries its own clip, while the screen's is shared by all tests, so
// those that set it must reset it.
constexpr std::int32_t kW = 48;
// The sides differ, so code that swaps x with y or width with height shows up as a difference.
constexpr std::int32_t kH = 40;
const CColor kInk(250, 120, 30, 200);

// Built once and kept for the whole run. The clipped and unclipped drawings must use the same
// sprite pixels, or they would differ for reasons that have nothing to do with the clip.
const CImage& Sprite()
{
    static const CImage sprite = RandomImage(13, 9, 2);
    return sprite;
}

// Loads on the first call and keeps the font for later ones. The check is an EXPECT because a
// gtest ASSERT returns without a value and cannot stand in a function that returns one. If loading
// leaves the font empty, the next call tries again.
const CFont& TrueType()
{
    static CFont font;
    if (font.Empty()) {
        EXPECT_TRUE(font.LoadTrueType(GLOWFIELD_TEST_FONT, 15));
    }
    return font;
}

// A 40 x 7 picture cut into cells of 5 x 7 gives 40 / 5 = 8 glyphs, A to H from the given first
// character. The text drawn with it in Shapes also has a Z, which lies beyond them.
const CFont& Bitmap()
{
    static CFont font;
    if (font.Empty()) {
        EXPECT_TRUE(font.LoadBitmap(RandomImage(40, 7, 3), 5, 7, U'A'));
    }
    return font;
}

// One drawing call with fixed arguments. It runs once without a clip and once for each entry of
// kClips, so it must draw the same thing every time and must not touch the clip of its target.
struct Shape {
    const char* name;
    std::function<void(CImage&)> draw;
};

// Many of the shapes reach past the 48 x 40 target, so cutting to the target and cutting to the
// clip are tested together. A new shape must change at least one pixel, or the check for an empty
// drawing fails. The sprite styles are locals captured by value, because the callables are run
// after this function has returned; a reference would dangle.
std::vector<Shape> Shapes()
{
    CSpriteStyle turned;
    turned.angle = 0.7f;
    turned.scale = 2.5f;
    turned.pivotX = 10;
    turned.pivotY = 8;
    turned.blend = true;
    turned.tint = CColor(200, 255, 128, 230);
    CSpriteStyle quarter;
    quarter.angle = 1.5707964f;
    quarter.scale = 3;
    quarter.flipX = true;
    CSpriteStyle huge;
    huge.width = kMax;
    huge.height = kMax;
    return {
        {"DrawRect", [](CImage& t) { DrawRect(t, 3, 4, 40, 33, kInk); }},
        {"DrawRect reversed", [](CImage& t) { DrawRect(t, 40, 4, 3, 33, kInk); }},
        {"FillRect", [](CImage& t) { FillRect(t, -5, 6, 44, 30, kInk); }},
        {"FillRect whole rows", [](CImage& t) { FillRect(t, kMin, 2, kMax, 38, kInk); }},
        {"DrawLine shallow", [](CImage& t) { DrawLine(t, -7, 3, 55, 29, kInk); }},
        {"DrawLine steep", [](CImage& t) { DrawLine(t, 40, -3, 9, 44, kInk); }},
        {"DrawLine short", [](CImage& t) { DrawLine(t, 20, 20, 25, 22, kInk); }},
        {"DrawLine far", [](CImage& t) { DrawLine(t, kMin, kMin, kMax, kMax, kInk); }},
        {"DrawLine row", [](CImage& t) { DrawLine(t, 2, 17, 45, 17, kInk); }},
        {"DrawLine column", [](CImage& t) { DrawLine(t, 17, 39, 17, 0, kInk); }},
        {"DrawCircle", [](CImage& t) { DrawCircle(t, 24, 20, 15, kInk); }},
        {"DrawCircle small", [](CImage& t) { DrawCircle(t, 20, 20, 4, kInk); }},
        {"FillCircle", [](CImage& t) { FillCircle(t, 30, 18, 19, kInk); }},
        {"FillCircle small", [](CImage& t) { FillCircle(t, 22, 19, 5, kInk); }},
        {"DrawTriangle", [](CImage& t) { DrawTriangle(t, 2, 3, 45, 12, 10, 38, kInk); }},
        {"FillTriangle", [](CImage& t) { FillTriangle(t, -20, 5, 60, 15, 18, 50, kInk); }},
        {"DrawText", [](CImage& t) { DrawText(t, 1, 2, "Clip me\nZo\xC3\xA9 {gjpqy}", kInk); }},
        {"DrawText scaled", [](CImage& t) { DrawText(t, -3, 5, "Wg\xC3\xA9", 3, kInk); }},
        {"DrawText TrueType",
         [](CImage& t) {
             // The d is written as \x64 because a plain d right after \xB3 would be read as one
             // more hex digit of that escape.
             DrawText(t, TrueType(), -2, 1, "Clip gjy\n\xC5\x81\xC3\xB3\x64\xC5\xBA", kInk);
         }},
        {"DrawText bitmap font",
         [](CImage& t) { DrawText(t, Bitmap(), 3, 9, "ABCDEFGHZ\nHGF", kInk); }},
        {"DrawImage", [](CImage& t) { DrawImage(t, 9, 11, Sprite()); }},
        {"DrawImage part", [](CImage& t) { DrawImage(t, -4, 30, Sprite(), 2, 1, 10, 7); }},
        {"DrawImageAlpha", [](CImage& t) { DrawImageAlpha(t, 30, -3, Sprite()); }},
        {"DrawSprite turned", [turned](CImage& t) { DrawSprite(t, 5, 4, Sprite(), turned); }},
        {"DrawSprite quarter turn",
         [quarter](CImage& t) { DrawSprite(t, 40, 2, Sprite(), quarter); }},
        {"DrawSprite plain", [](CImage& t) { DrawSprite(t, 20, 25, Sprite(), CSpriteStyle{}); }},
        {"DrawSprite 2^31", [huge](CImage& t) { DrawSprite(t, -1000, -1000, Sprite(), huge); }},
    };
}

// The edges are half-open: x0 and y0 are inside, x1 and y1 are not. So 11, 12, 12, 13 is the
// single pixel (11, 12), and 20, 10, 20, 30 holds no column at all. The entry with the extreme
// values has a width that does not fit in 32 bits, which catches code that subtracts its edges.
const CClip kClips[] = {
    {10, 8, 30, 25},                             // inside
    {-10, 5, 20, 30},                            // across the left edge
    {25, -7, 60, 18},                            // across the top and right
    {5, 20, 40, 70},                             // across the bottom
    {0, 0, kW, kH},                              // the whole buffer
    {kMin, kMin, kMax, kMax}, {100, 5, 200, 30}, // wholly outside
    {-50, -50, -1, -1},                          // wholly outside
    {20, 10, 20, 30},                            // empty
    {30, 25, 10, 8},                             // inverted
    {11, 12, 12, 13},                            // one pixel
};

std::string Describe(const CClip& c)
{
    return std::to_string(c.x0) + ", " + std::to_string(c.y0) + ", " + std::to_string(c.x1) + ", " +
           std::to_string(c.y1);
}

// The unclipped drawing where the clip (cut to the target) lets it through,
// the untouched background elsewhere.
CImage Cropped(const CImage& background, const CImage& unclipped, const CClip& c)
{
    // Starting from the background leaves the pixels outside the clip as they were. The loops stay
    // within the target, so the clip -10, 5, 20, 30 copies columns 0 to 19 and rows 5 to 29. An
    // inverted clip needs no case of its own: no x is both at least 30 and below 10.
    CImage out = background;
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
            if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1)
                out.SetPixel(x, y, unclipped.GetPixel(x, y));
    return out;
}

TEST(Clip, EveryPrimitiveWithAClipIsTheSameWithoutItCropped)
{
    const CImage background = RandomImage(kW, kH, 1);
    for (const Shape& shape : Shapes()) {
        CImage unclipped = background;
        shape.draw(unclipped);
        // The shape draws something, so the comparison below means something.
        EXPECT_NE("", ImageDifferences(background, unclipped)) << shape.name;
        for (const CClip& c : kClips) {
            // A fresh copy for each clip. Drawing over the previous result would leave its pixels
            // outside the new clip, and blended colours would build up.
            CImage clipped = background;
            SetClip(clipped, c.x0, c.y0, c.x1, c.y1);
            shape.draw(clipped);
            EXPECT_EQ("", ImageDifferences(Cropped(background, unclipped, c), clipped))
                << shape.name << " clipped to " << Describe(c);
        }
    }
}

// The screen's forms honour the screen's clip as the image forms honour the
// image's, and store nothing past the buffer.
TEST(Clip, OnTheScreenAsInAnImage)
{
    const CImage background = RandomImage(kW, kH, 4);
    CSpriteStyle turned;
    turned.angle = 0.4f;
    turned.scale = 2;
    // The two callables of an entry must make the same calls with the same arguments in the same
    // order, as later calls draw over earlier ones. Change one side and the other has to follow.
    struct Both {
        const char* name;
        std::function<void()> screen;
        std::function<void(CImage&)> image;
    };
    const Both both[] = {
        {"lines",
         [] {
             DrawLine(-3, 2, 50, 37, kInk);
             DrawRect(2, 2, 40, 30, kInk);
         },
         [](CImage& t) {
             DrawLine(t, -3, 2, 50, 37, kInk);
             DrawRect(t, 2, 2, 40, 30, kInk);
         }},
        {"fills",
         [] {
             FillRect(5, 5, 60, 20, kInk);
             FillCircle(20, 25, 12, kInk);
         },
         [](CImage& t) {
             FillRect(t, 5, 5, 60, 20, kInk);
             FillCircle(t, 20, 25, 12, kInk);
         }},
        {"triangles",
         [] {
             FillTriangle(0, 0, 47, 10, 5, 39, kInk);
             DrawCircle(30, 30, 9, kInk);
         },
         [](CImage& t) {
             FillTriangle(t, 0, 0, 47, 10, 5, 39, kInk);
             DrawCircle(t, 30, 30, 9, kInk);
         }},
        {"text",
         [] {
             DrawText(0, 3, "Clipped\nZo\xC3\xA9", kInk);
             DrawText(TrueType(), 2, 18, "gjy W", kInk);
         },
         [](CImage& t) {
             DrawText(t, 0, 3, "Clipped\nZo\xC3\xA9", kInk);
             DrawText(t, TrueType(), 2, 18, "gjy W", kInk);
         }},
        {"images",
         [&] {
             DrawImageAlpha(20, 20, Sprite());
             DrawSprite(3, 4, Sprite(), turned);
         },
         [&](CImage& t) {
             DrawImageAlpha(t, 20, 20, Sprite());
             DrawSprite(t, 3, 4, Sprite(), turned);
         }},
    };
    for (const Both& b : both)
        for (const CClip& c : kClips) {
            CImage image = background;
            SetClip(image, c.x0, c.y0, c.x1, c.y1);
            b.image(image);
            testsupport::GuardedBuffer buffer(kW, kH, 0);
            buffer.AttachToScreen();
            // The screen gets the same starting pixels as the image, since blended drawing depends
            // on what lies beneath. This comes before SetClip, so the copy does not depend on the
            // clip under test.
            for (std::int32_t y = 0; y < kH; ++y)
                for (std::int32_t x = 0; x < kW; ++x)
                    g_screen.SetPixel(x, y, background.GetPixel(x, y));
            SetClip(c.x0, c.y0, c.x1, c.y1);
            b.screen();
            // The screen's clip outlives this buffer. Left in place, it would still be set while
            // the next case fills in its background, and in later tests that draw on the screen.
            ResetClip();
            EXPECT_EQ("", buffer.Differences([&image](std::int32_t x, std::int32_t y) {
                return testsupport::MemoryWord(image.GetPixel(x, y));
            })) << b.name
                << " clipped to " << Describe(c);
        }
}

TEST(Clip, WhatIsKeptAndReturned)
{
    CImage image(20, 10);
    EXPECT_FALSE(image.Clipped());
    const CClip whole = GetClip(image);
    EXPECT_EQ(0, whole.x0);
    EXPECT_EQ(0, whole.y0);
    EXPECT_EQ(20, whole.x1);
    EXPECT_EQ(10, whole.y1);
    // As given, even past the image or inverted; cut only when drawing.
    SetClip(image, -5, 30, 3, -2);
    // The corners come back in the order given, though y0 = 30 lies below y1 = -2; nothing is
    // swapped or cut to the 20 x 10 image.
    const CClip kept = GetClip(image);
    EXPECT_EQ(-5, kept.x0);
    EXPECT_EQ(30, kept.y0);
    EXPECT_EQ(3, kept.x1);
    EXPECT_EQ(-2, kept.y1);
    // Copies and moves keep it; ResetClip takes it off.
    CImage copy = image;
    EXPECT_TRUE(copy.Clipped());
    CImage moved = std::move(copy);
    EXPECT_TRUE(moved.Clipped());
    EXPECT_EQ(-5, GetClip(moved).x0);
    FillRect(moved, 0, 0, 20, 10, kInk); // inverted: nothing
    // The new image starts as all zeros, so a zero pixel here shows that the moved clip stopped
    // the fill. The same fill after ResetClip reaches the far corner, which shows that the clip
    // was the only thing in its way.
    EXPECT_EQ(CColor(0, 0, 0, 0).Packed(), moved.GetPixel(0, 0).Packed());
    ResetClip(moved);
    EXPECT_EQ(20, GetClip(moved).x1);
    FillRect(moved, 0, 0, 20, 10, kInk);
    EXPECT_EQ(kInk.Packed(), moved.GetPixel(19, 9).Packed());

    // The screen's: the whole frame buffer by default, as it is now.
    testsupport::GuardedBuffer buffer(30, 12, 0);
    buffer.AttachToScreen();
    // With no clip set, the answer must follow the buffer attached now, 30 x 12, rather than the
    // size of an earlier one.
    ResetClip();
    EXPECT_EQ(30, GetClip().x1);
    EXPECT_EQ(12, GetClip().y1);
    SetClip(1, 2, 3, 4);
    EXPECT_EQ(3, GetClip().x1);
    FillRect(0, 0, 30, 12, kInk);
    ResetClip();
    // The clip 1, 2, 3, 4 lets through columns 1 and 2 of rows 2 and 3: four inked pixels out of a
    // fill of the whole buffer. The others must still hold 0.
    EXPECT_EQ("", buffer.Differences([](std::int32_t x, std::int32_t y) {
        return x >= 1 && x < 3 && y >= 2 && y < 4 ? testsupport::MemoryWord(kInk) : 0u;
    }));
}

} // namespace
