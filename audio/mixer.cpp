#include "audio/mixer.h"

CMixer g_mixer;

std::int32_t CMixer::OpenAudioDevice(std::int32_t frequency, std::uint16_t format,
                                     std::int32_t channels, std::int32_t chunksize)
{
    // The default device, and no changes allowed: SDL2 converts to it, so
    // the mix is always in the format the sounds were converted to.
    return Mix_OpenAudioDevice(frequency, format, channels, chunksize, nullptr, 0);
}

std::int32_t CMixer::QuerySpec(std::int32_t* frequency, std::uint16_t* format,
                               std::int32_t* channels)
{
    return Mix_QuerySpec(frequency, format, channels);
}

std::int32_t CMixer::AllocateChannels(std::int32_t count)
{
    return Mix_AllocateChannels(count);
}

void CMixer::CloseAudio()
{
    Mix_CloseAudio();
}

Mix_Chunk* CMixer::LoadWAV_RW(SDL_RWops* source)
{
    // The source is closed by the call, whether it succeeds or not.
    return Mix_LoadWAV_RW(source, SDL_TRUE);
}

Mix_Chunk* CMixer::QuickLoad_RAW(std::uint8_t* memory, std::uint32_t bytes)
{
    return Mix_QuickLoad_RAW(memory, bytes);
}

void CMixer::FreeChunk(Mix_Chunk* chunk)
{
    Mix_FreeChunk(chunk);
}

std::int32_t CMixer::PlayChannel(std::int32_t channel, Mix_Chunk* chunk, std::int32_t loops)
{
    return Mix_PlayChannel(channel, chunk, loops);
}

std::int32_t CMixer::HaltChannel(std::int32_t channel)
{
    return Mix_HaltChannel(channel);
}

std::int32_t CMixer::Volume(std::int32_t channel, std::int32_t volume)
{
    return Mix_Volume(channel, volume);
}

std::int32_t CMixer::SetPanning(std::int32_t channel, std::uint8_t left, std::uint8_t right)
{
    return Mix_SetPanning(channel, left, right);
}

std::int32_t CMixer::Playing(std::int32_t channel)
{
    return Mix_Playing(channel);
}

Mix_Chunk* CMixer::GetChunk(std::int32_t channel)
{
    return Mix_GetChunk(channel);
}

std::int32_t CMixer::MasterVolume(std::int32_t volume)
{
    return Mix_MasterVolume(volume);
}

Mix_Music* CMixer::LoadMUS(const char* path)
{
    return Mix_LoadMUS(path);
}

void CMixer::FreeMusic(Mix_Music* music)
{
    Mix_FreeMusic(music);
}

std::int32_t CMixer::FadeInMusic(Mix_Music* music, std::int32_t loops, std::int32_t ms)
{
    return Mix_FadeInMusic(music, loops, ms);
}

std::int32_t CMixer::HaltMusic()
{
    return Mix_HaltMusic();
}

std::int32_t CMixer::FadeOutMusic(std::int32_t ms)
{
    return Mix_FadeOutMusic(ms);
}

std::int32_t CMixer::PlayingMusic()
{
    return Mix_PlayingMusic();
}

std::int32_t CMixer::VolumeMusic(std::int32_t volume)
{
    return Mix_VolumeMusic(volume);
}
