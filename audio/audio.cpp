#include <glowfield/audio.h>

#include <glowfield/sdl.h>

#include "audio/mixer.h"
#include "audio/sounds.h"
#include "audio/tone.h"
#include "platform/session.h"
#include "platform/whole_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

CAudio g_audio;

namespace {

// A loaded sound. Tones keep their samples here: SDL2_mixer plays them from
// this memory without a copy.
struct SoundSlot {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::int16_t> samples;
    std::uint16_t generation = 0;
    bool beep = false;
};

// The id of a CSound: the slot's index + 1 in the low 16 bits, its
// generation above, so a CSound kept after FreeSound() names nothing even
// when the slot holds a newer sound.
std::vector<SoundSlot> g_sounds;
// What each voice plays: the serial of its latest Play(), 0 for none.
std::uint32_t g_serials[CAudio::kVoices];
std::uint32_t g_nextSerial = 0;
Mix_Music* g_music = nullptr;
bool g_warned = false;

float Clamp(float v, float lo, float hi, float nan)
{
    if (std::isnan(v))
        return nan;
    return v < lo ? lo : (v > hi ? hi : v);
}

// 0 .. 1 to SDL2_mixer's 0 .. 128.
std::int32_t MixVolume(float v)
{
    return static_cast<std::int32_t>(std::lround(v * MIX_MAX_VOLUME));
}

std::uint8_t PanLevel(float v)
{
    return static_cast<std::uint8_t>(std::lround(255.0f * Clamp(v, 0.0f, 1.0f, 0.0f)));
}

SoundSlot* Find(const CSound& sound)
{
    const auto index = static_cast<std::size_t>(sound.id & 0xFFFF);
    if (index == 0 || index > g_sounds.size())
        return nullptr;
    SoundSlot& slot = g_sounds[index - 1];
    if (slot.chunk == nullptr || slot.generation != static_cast<std::uint32_t>(sound.id) >> 16)
        return nullptr;
    return &slot;
}

CSound Store(Mix_Chunk* chunk, std::vector<std::int16_t> samples, bool beep)
{
    std::size_t index = 0;
    while (index < g_sounds.size() && g_sounds[index].chunk != nullptr)
        ++index;
    if (index == g_sounds.size())
        g_sounds.emplace_back();
    SoundSlot& slot = g_sounds[index];
    slot.chunk = chunk;
    slot.samples = std::move(samples);
    slot.beep = beep;
    slot.generation = static_cast<std::uint16_t>((slot.generation + 1) & 0x7FFF);
    CSound sound;
    sound.id =
        static_cast<std::int32_t>(slot.generation) << 16 | static_cast<std::int32_t>(index + 1);
    return sound;
}

void Release(SoundSlot& slot)
{
    // SDL2_mixer stops every voice that plays the chunk before freeing it.
    g_mixer.FreeChunk(slot.chunk);
    slot.chunk = nullptr;
    slot.samples = {};
    slot.beep = false;
}

bool ChunkPlaying(const Mix_Chunk* chunk)
{
    for (int c = 0; c < CAudio::kVoices; ++c) {
        if (g_mixer.Playing(c) != 0 && g_mixer.GetChunk(c) == chunk)
            return true;
    }
    return false;
}

// A WAV file ("RIFF" ... "WAVE") or an Ogg stream ("OggS"), by the first
// bytes: other formats the library may know on one platform and not another
// are refused everywhere.
bool KnownFormat(const unsigned char* head, std::size_t size)
{
    if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return true;
    return size >= 4 && std::memcmp(head, "OggS", 4) == 0;
}

bool ValidVoice(const CVoice& voice)
{
    return voice.channel >= 0 && voice.channel < CAudio::kVoices && voice.serial != 0 &&
           g_serials[voice.channel] == voice.serial && g_mixer.Playing(voice.channel) != 0;
}

} // namespace

const Mix_Chunk* SoundChunk(const CSound& sound)
{
    const SoundSlot* slot = Find(sound);
    return slot != nullptr ? slot->chunk : nullptr;
}

const char* AudioResultText(AudioResult result)
{
    switch (result) {
    case AudioResult::kOk:
        return "ok";
    case AudioResult::kSilent:
        return "no audio device";
    case AudioResult::kNotFound:
        return "file not found or not readable";
    case AudioResult::kBadData:
        return "not a WAV or OGG Vorbis sound that can be decoded";
    case AudioResult::kNoSound:
        return "no sound loaded";
    case AudioResult::kNotPlaying:
        return "the voice is not playing";
    }
    return "unknown result";
}

CAudio::State CAudio::Open()
{
    if (state != State::kClosed)
        return state;
    // A headless run (a replay, a test) plays into SDL2's silent driver
    // unless the user names another: no device is looked for, none is missed.
    if (session::Headless() && g_sdl.GetHint(SDL_HINT_AUDIODRIVER) == nullptr)
        g_sdl.SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const char* why = nullptr;
    if (g_sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = g_sdl.GetError();
    } else if (g_mixer.OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        why = g_sdl.GetError();
        g_sdl.QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (why != nullptr) {
        if (!g_warned)
            std::fprintf(stderr, "Glowfield: no audio device (%s); running without sound\n", why);
        g_warned = true;
        state = State::kSilent;
        return state;
    }
    g_mixer.AllocateChannels(kVoices);
    for (std::uint32_t& serial : g_serials)
        serial = 0;
    // The volumes need no setting again: SDL2_mixer keeps them from one
    // device to the next, and they can only be changed while one is open.
    state = State::kOpen;
    return state;
}

bool CAudio::Available()
{
    return Open() == State::kOpen;
}

AudioResult CAudio::LoadSound(const char* path, CSound& sound)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    // Beyond what the memory loader takes, and refused as it refuses it.
    constexpr auto kMostBytes = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    std::vector<unsigned char> data;
    bool tooLarge = false;
    if (!ReadFileWhole(path, kMostBytes, "2147483647 bytes", data, &tooLarge).empty())
        return tooLarge ? AudioResult::kBadData : AudioResult::kNotFound;
    return LoadSound(data.data(), data.size(), sound);
}

AudioResult CAudio::LoadSound(const void* data, std::size_t size, CSound& sound)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    if (data == nullptr ||
        size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        !KnownFormat(static_cast<const unsigned char*>(data), size))
        return AudioResult::kBadData;
    SDL_RWops* source = g_sdl.RWFromConstMem(data, static_cast<std::int32_t>(size));
    if (source == nullptr)
        return AudioResult::kBadData;
    Mix_Chunk* chunk = g_mixer.LoadWAV_RW(source);
    if (chunk == nullptr)
        return AudioResult::kBadData;
    // A damaged file can end in part of a frame; playing it would leave the
    // sides swapped or a byte out of step at the end.
    chunk->alen -= chunk->alen % 4;
    sound = Store(chunk, {}, false);
    return AudioResult::kOk;
}

AudioResult CAudio::MakeTone(const CTone& tone, CSound& sound)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    std::vector<std::int16_t> samples = SynthesizeTone(tone, kSampleRate);
    // A tone of no length is one silent frame: SDL2_mixer takes no empty chunk.
    if (samples.empty())
        samples.assign(2, 0);
    Mix_Chunk* chunk = g_mixer.QuickLoad_RAW(reinterpret_cast<std::uint8_t*>(samples.data()),
                                             static_cast<std::uint32_t>(samples.size() * 2));
    if (chunk == nullptr)
        return AudioResult::kBadData;
    sound = Store(chunk, std::move(samples), false);
    return AudioResult::kOk;
}

AudioResult CAudio::FreeSound(CSound& sound)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    SoundSlot* slot = Find(sound);
    if (slot == nullptr)
        return AudioResult::kNoSound;
    Release(*slot);
    sound = CSound();
    return AudioResult::kOk;
}

CVoice CAudio::Play(const CSound& sound, float volume, float pan, int loops, AudioResult* result)
{
    AudioResult ignored;
    AudioResult& r = result != nullptr ? *result : ignored;
    if (Open() != State::kOpen) {
        r = AudioResult::kSilent;
        return CVoice();
    }
    SoundSlot* slot = Find(sound);
    if (slot == nullptr) {
        r = AudioResult::kNoSound;
        return CVoice();
    }
    int channel = 0;
    while (channel < kVoices && g_mixer.Playing(channel) != 0)
        ++channel;
    if (channel == kVoices) {
        // All busy: the voice that started longest ago makes way. Serials
        // count up from the first Play(), so the smallest is the oldest
        // (wrapping after four billion sounds, when one voice out of order
        // does no harm).
        channel = 0;
        for (int c = 1; c < kVoices; ++c) {
            if (g_serials[c] < g_serials[channel])
                channel = c;
        }
    }
    // Stopped first, so the level and the pan are in place before the first
    // sample is mixed. Stopping, or ending by itself, drops a voice's pan:
    // a free voice plays from the centre unless given another.
    if (g_mixer.Playing(channel) != 0)
        g_mixer.HaltChannel(channel);
    g_mixer.Volume(channel, MixVolume(Clamp(volume, 0.0f, 1.0f, 0.0f)));
    const float p = Clamp(pan, -1.0f, 1.0f, 0.0f);
    if (p != 0.0f)
        g_mixer.SetPanning(channel, PanLevel(1.0f - p), PanLevel(1.0f + p));
    if (g_mixer.PlayChannel(channel, slot->chunk, loops < kForever ? kForever : loops) < 0) {
        r = AudioResult::kBadData;
        return CVoice();
    }
    if (++g_nextSerial == 0)
        g_nextSerial = 1;
    g_serials[channel] = g_nextSerial;
    r = AudioResult::kOk;
    CVoice voice;
    voice.channel = channel;
    voice.serial = g_nextSerial;
    return voice;
}

AudioResult CAudio::Beep(const CTone& tone)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    for (SoundSlot& slot : g_sounds) {
        if (slot.beep && slot.chunk != nullptr && !ChunkPlaying(slot.chunk))
            Release(slot);
    }
    CSound sound;
    const AudioResult made = MakeTone(tone, sound);
    if (made != AudioResult::kOk)
        return made;
    Find(sound)->beep = true;
    AudioResult played = AudioResult::kOk;
    Play(sound, 1.0f, 0.0f, 0, &played);
    return played;
}

AudioResult CAudio::Stop(const CVoice& voice)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    if (!ValidVoice(voice))
        return AudioResult::kNotPlaying;
    g_mixer.HaltChannel(voice.channel);
    return AudioResult::kOk;
}

AudioResult CAudio::SetVoiceVolume(const CVoice& voice, float volume)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    if (!ValidVoice(voice))
        return AudioResult::kNotPlaying;
    g_mixer.Volume(voice.channel, MixVolume(Clamp(volume, 0.0f, 1.0f, 0.0f)));
    return AudioResult::kOk;
}

bool CAudio::IsPlaying(const CVoice& voice)
{
    return Open() == State::kOpen && ValidVoice(voice);
}

AudioResult CAudio::StopAll()
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    g_mixer.HaltChannel(-1);
    return AudioResult::kOk;
}

AudioResult CAudio::PlayMusic(const char* path, int loops, int fadeInMs)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    // Looked at first, so a bad file leaves the music that plays alone.
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return AudioResult::kNotFound;
    unsigned char head[12];
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (!KnownFormat(head, n))
        return AudioResult::kBadData;
    Mix_Music* music = g_mixer.LoadMUS(path);
    if (music == nullptr)
        return AudioResult::kBadData;
    if (g_music != nullptr) {
        g_mixer.HaltMusic();
        g_mixer.FreeMusic(g_music);
    }
    g_music = music;
    // SDL2_mixer counts plays, not repeats, for music.
    const int plays =
        loops < 0 ? -1 : (loops == std::numeric_limits<int>::max() ? loops : loops + 1);
    if (g_mixer.FadeInMusic(music, plays, fadeInMs > 0 ? fadeInMs : 0) != 0) {
        g_mixer.FreeMusic(music);
        g_music = nullptr;
        return AudioResult::kBadData;
    }
    return AudioResult::kOk;
}

AudioResult CAudio::StopMusic(int fadeOutMs)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    if (g_mixer.PlayingMusic() == 0)
        return AudioResult::kNotPlaying;
    if (fadeOutMs > 0)
        g_mixer.FadeOutMusic(fadeOutMs);
    else
        g_mixer.HaltMusic();
    return AudioResult::kOk;
}

bool CAudio::MusicPlaying()
{
    return Open() == State::kOpen && g_mixer.PlayingMusic() != 0;
}

AudioResult CAudio::SetMusicVolume(float volume)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    musicVolume = Clamp(volume, 0.0f, 1.0f, 0.0f);
    g_mixer.VolumeMusic(MixVolume(musicVolume * masterVolume));
    return AudioResult::kOk;
}

AudioResult CAudio::SetMasterVolume(float volume)
{
    if (Open() != State::kOpen)
        return AudioResult::kSilent;
    masterVolume = Clamp(volume, 0.0f, 1.0f, 0.0f);
    g_mixer.MasterVolume(MixVolume(masterVolume));
    g_mixer.VolumeMusic(MixVolume(musicVolume * masterVolume));
    return AudioResult::kOk;
}

void CAudio::Shutdown()
{
    if (state == State::kOpen) {
        g_mixer.HaltChannel(-1);
        if (g_music != nullptr) {
            g_mixer.HaltMusic();
            g_mixer.FreeMusic(g_music);
            g_music = nullptr;
        }
        for (SoundSlot& slot : g_sounds) {
            if (slot.chunk != nullptr)
                Release(slot);
        }
        g_mixer.CloseAudio();
        g_sdl.QuitSubSystem(SDL_INIT_AUDIO);
    }
    state = State::kClosed;
}
