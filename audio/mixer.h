#pragma once

#include <SDL_mixer.h>

#include <cstdint>

// The one door to SDL2_mixer, as CSDL is to SDL2: pass-throughs named after
// the functions they call, returning their results unchanged. None is
// checked here: a sound that fails must not end a game, so CAudio looks at
// each result and answers its caller with an AudioResult.
class CMixer {
public:
    std::int32_t OpenAudioDevice(std::int32_t frequency, std::uint16_t format,
                                 std::int32_t channels, std::int32_t chunksize);
    std::int32_t QuerySpec(std::int32_t* frequency, std::uint16_t* format, std::int32_t* channels);
    std::int32_t AllocateChannels(std::int32_t count);
    void CloseAudio();

    Mix_Chunk* LoadWAV_RW(SDL_RWops* source);
    Mix_Chunk* QuickLoad_RAW(std::uint8_t* memory, std::uint32_t bytes);
    void FreeChunk(Mix_Chunk* chunk);

    std::int32_t PlayChannel(std::int32_t channel, Mix_Chunk* chunk, std::int32_t loops);
    std::int32_t HaltChannel(std::int32_t channel);
    std::int32_t Volume(std::int32_t channel, std::int32_t volume);
    std::int32_t SetPanning(std::int32_t channel, std::uint8_t left, std::uint8_t right);
    std::int32_t Playing(std::int32_t channel);
    Mix_Chunk* GetChunk(std::int32_t channel);
    std::int32_t MasterVolume(std::int32_t volume);

    Mix_Music* LoadMUS(const char* path);
    void FreeMusic(Mix_Music* music);
    std::int32_t FadeInMusic(Mix_Music* music, std::int32_t loops, std::int32_t ms);
    std::int32_t HaltMusic();
    std::int32_t FadeOutMusic(std::int32_t ms);
    std::int32_t PlayingMusic();
    std::int32_t VolumeMusic(std::int32_t volume);
};

extern CMixer g_mixer;
