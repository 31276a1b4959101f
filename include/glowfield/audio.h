#pragma once

#include <cstddef>
#include <cstdint>

// Sound effects, music and a tone generator, on SDL2_mixer.
//
//   CSound hit;
//   if (g_audio.LoadSound("hit.wav", hit) != AudioResult::kOk) { ... }
//   g_audio.Play(hit);                       // once, full volume, centre
//   CVoice engine = g_audio.Play(motor, 0.5f, -1.0f, CAudio::kForever);
//   g_audio.SetVoiceVolume(engine, 0.2f);
//   g_audio.Stop(engine);
//   g_audio.PlayMusic("theme.ogg", CAudio::kForever, 1000); // fade in 1 s
//   g_audio.Beep(CTone{CTone::kSquare, 440.0f, 0.1f});
//
// Nothing is started until a game first calls one of these: a game that
// makes no sound never opens the audio device. Everything runs on the
// caller's thread; SDL2 mixes on its own audio thread, which belongs to it.
//
// Without an audio device (a server, a container, CI) the game runs on,
// silent: the first call writes one line to standard error, and every call
// after it does nothing and returns AudioResult::kSilent.
//
// A file that is missing, truncated or not a sound is refused with an
// AudioResult; it never ends the program, and the sounds loaded before stay
// as they were.

// What a call did.
enum class AudioResult {
    kOk,
    kSilent,     // there is no audio device: nothing was done
    kNotFound,   // the file could not be opened
    kBadData,    // the data is not a WAV or OGG Vorbis sound it can decode
    kNoSound,    // the CSound holds nothing (never loaded, or freed)
    kNotPlaying, // the voice has finished or was taken by a newer sound
};

// A short text for a result: "ok", "no audio device", ...
const char* AudioResultText(AudioResult result);

// A loaded sound, decoded into memory in the device's format. A default
// CSound holds nothing. Copies name the same sound.
struct CSound {
    std::int32_t id = 0;
};

// One playing instance of a sound, to stop it or change its volume. Once it
// has finished (or its voice was given to a newer sound) the handle is stale
// and calls on it return AudioResult::kNotPlaying; a default CVoice is stale.
struct CVoice {
    std::int32_t channel = -1;
    std::uint32_t serial = 0;
};

// A tone made in memory, for games without sound files: `wave` at
// `frequency` Hz for `seconds`, at `volume` (0 to 1), rising linearly from
// silence over `attack` seconds and falling linearly to silence over the
// last `release` seconds.
//
// Waves, over one period (phase p from 0 to 1), as a fraction of the peak:
//   kSquare   +1 for p < 0.5, then -1
//   kTriangle -1 at p = 0, up to +1 at p = 0.5, back to -1
//   kSawtooth -1 at p = 0, up to +1 at the end of the period
//   kSine     sin(2 pi p)
//   kNoise    a new pseudo-random level from -1 to +1 at each period's start
//             (the same sequence every time), held through the period
//
// Clamped: frequency to 20 .. 20000 Hz, seconds to 0 .. 10, volume to 0 .. 1;
// attack and release each to 0 .. seconds, and scaled down together when
// they add up to more than `seconds`.
struct CTone {
    enum Wave { kSquare, kTriangle, kSawtooth, kSine, kNoise };
    Wave wave = kSquare;
    float frequency = 440.0f;
    float seconds = 0.1f;
    float volume = 0.5f;
    float attack = 0.005f;
    float release = 0.02f;
};

class CAudio {
public:
    // Sounds playing at once. A sound played while all are busy takes the
    // voice of the one that started longest ago, which stops.
    static constexpr int kVoices = 16;
    // Loop count for "until stopped".
    static constexpr int kForever = -1;
    // The device's format: signed 16-bit stereo at this rate. Sounds are
    // converted to it when they are loaded.
    static constexpr int kSampleRate = 44100;

    // Loads a WAV (PCM, 8 to 32 bits, float, ADPCM) or OGG Vorbis sound from
    // a file or from memory (the data is copied; the caller keeps its own).
    // On success `sound` names it; on failure `sound` is left as it was.
    AudioResult LoadSound(const char* path, CSound& sound);
    AudioResult LoadSound(const void* data, std::size_t size, CSound& sound);
    // Makes a tone (see CTone) into `sound`.
    AudioResult MakeTone(const CTone& tone, CSound& sound);
    // Frees the sound: voices playing it stop, and `sound` becomes empty.
    AudioResult FreeSound(CSound& sound);

    // Plays `sound` `1 + loops` times (kForever: until stopped) at `volume`
    // (0 silent .. 1 as recorded) and `pan` (-1 left only .. 0 both sides
    // as recorded .. +1 right only; at -0.5 the right side plays at half its
    // level, the left side as recorded). Both are clamped to their ranges
    // (NaN counts as 0); loops below kForever count as kForever. The voice is returned, stale
    // when nothing was played; `result`, when given, says why.
    CVoice Play(const CSound& sound, float volume = 1.0f, float pan = 0.0f, int loops = 0,
                AudioResult* result = nullptr);
    // Makes the tone and plays it once; the memory is reused by later
    // beeps once this one has finished. Making a tone costs time in
    // proportion to its length (docs/performance.md): a sound played often
    // is better made once with MakeTone() and played with Play().
    AudioResult Beep(const CTone& tone);
    AudioResult Stop(const CVoice& voice);
    AudioResult SetVoiceVolume(const CVoice& voice, float volume);
    bool IsPlaying(const CVoice& voice);
    // Stops every voice (not the music).
    AudioResult StopAll();

    // One music track at a time, streamed from its file as it plays (WAV or
    // OGG Vorbis): a new one replaces the old. `loops` as for Play();
    // `fadeInMs` ramps the volume up from silence over that time. A file
    // that cannot be opened or played leaves the track that plays as it was.
    AudioResult PlayMusic(const char* path, int loops = kForever, int fadeInMs = 0);
    // Stops the music, fading it out over `fadeOutMs` first; kNotPlaying
    // when none plays.
    AudioResult StopMusic(int fadeOutMs = 0);
    bool MusicPlaying();
    // The music's own volume, 0 .. 1, clamped.
    AudioResult SetMusicVolume(float volume);

    // Scales every voice and the music, 0 .. 1, clamped. 1 at the start.
    AudioResult SetMasterVolume(float volume);

    // Whether the device is open, opening it on the first call: false when
    // there is none (and then every call is a no-op returning kSilent).
    bool Available();

    // Stops everything, frees every sound and closes the device; the next
    // call opens it again.
    void Shutdown();

private:
    enum class State { kClosed, kOpen, kSilent };
    State Open();

    State state = State::kClosed;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
};

extern CAudio g_audio;
