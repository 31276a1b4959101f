#pragma once

// The pictures the replays of tests/examples/replays compare the programs'
// frames with, read back so a test can check them against its own working
// out: a replay proves the program draws the picture, this proves the
// picture is the right one.

#include "tests/harness/x11.h"
#include <glowfield/image.h>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The picture `name` of the replays' folder as a capture of the frame
// buffer: each pixel once, however the window scales it. Empty, with a
// failure, when it cannot be read.
inline WindowImage ReplayPicture(const std::string& name)
{
    const std::string path = std::string(GLOWFIELD_EXAMPLE_REPLAYS) + "/" + name;
    CImage image;
    std::string error;
    WindowImage out;
    if (!image.LoadPng(path.c_str(), &error)) {
        ADD_FAILURE() << path << ": " << error;
        return out;
    }
    out.width = image.Width();
    out.height = image.Height();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back(image.GetPixel(x, y).Packed() & 0xFFFFFFu);
    return out;
}

// `image` as a window `scale` times its size shows it.
inline WindowImage ScaledUp(const WindowImage& image, int scale)
{
    WindowImage out;
    out.width = image.width * scale;
    out.height = image.height * scale;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back(image.At(x / scale, y / scale));
    return out;
}

} // namespace testsupport
