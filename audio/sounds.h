#pragma once

#include <glowfield/audio.h>

#include <SDL_mixer.h>

// The decoded samples of a loaded sound, in the device's format (signed
// 16-bit stereo at CAudio::kSampleRate), or null when `sound` holds nothing.
// For the tests, which compare them with the samples the files were made
// from.
const Mix_Chunk* SoundChunk(const CSound& sound);
