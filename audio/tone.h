#pragma once

#include <glowfield/audio.h>

#include <cstdint>
#include <vector>

// The tone of CTone as signed 16-bit stereo frames (left, right, left, ...)
// at `rate` frames a second, with the clamping that <glowfield/audio.h>
// states. Both sides carry the same sample.
std::vector<std::int16_t> SynthesizeTone(const CTone& tone, int rate);

// The tone's values after clamping.
CTone ClampTone(const CTone& tone);
