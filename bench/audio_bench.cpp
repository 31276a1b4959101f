// Sound. Mixing 16 voices of 44.1 kHz stereo, as SDL2_mixer does it on its
// audio thread, in milliseconds of one core for each second of sound, beside
// the floor of summing the same samples (16 voices, each scaled and
// clamped into one buffer) in a plain loop, and beside the same device with
// no voice at all (SDL2's own work for each buffer). The device is SDL2's
// disk driver writing to /dev/null with no pause between buffers, so its
// thread mixes as fast as it can; the time between its buffers is the cost.
// Then the cost of the calls a game makes from its frame loop: Play() into
// a free voice and into a full set, a Beep() (which makes its tone first),
// SetVoiceVolume(), IsPlaying(), beside one SDL2_mixer call (Mix_Playing).

#include "bench/bench_main.h"
#include <glowfield/audio.h>

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr int kFramesPerBuffer = 1024; // as the framework opens the device
constexpr int kBuffersPerSecond = (CAudio::kSampleRate + kFramesPerBuffer - 1) / kFramesPerBuffer;

// Performance-counter stamps of the mixed buffers, taken on the audio
// thread after each mix.
std::atomic<std::uint64_t> g_buffers{0};
std::atomic<std::uint64_t> g_lastStamp{0};

void SDLCALL AfterMix(void*, Uint8*, int)
{
    g_lastStamp.store(SDL_GetPerformanceCounter(), std::memory_order_relaxed);
    g_buffers.fetch_add(1, std::memory_order_release);
}

// Waits for `count` more buffers and returns the seconds they took.
double TimeBuffers(std::uint64_t count)
{
    const std::uint64_t from = g_buffers.load(std::memory_order_acquire) + 1;
    while (g_buffers.load(std::memory_order_acquire) < from)
        std::this_thread::yield();
    const std::uint64_t start = g_lastStamp.load(std::memory_order_relaxed);
    while (g_buffers.load(std::memory_order_acquire) < from + count)
        std::this_thread::yield();
    const std::uint64_t end = g_lastStamp.load(std::memory_order_relaxed);
    return static_cast<double>(end - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::vector<CSound> g_sounds;

// 16 voices of tones a second long, looping, at half volume, over the pan.
void PlaySixteen()
{
    g_audio.StopAll();
    for (int v = 0; v < kVoices; ++v) {
        CTone tone;
        tone.wave = static_cast<CTone::Wave>(v % 5);
        tone.frequency = 110.0f * static_cast<float>(v + 1);
        tone.seconds = 1.0f;
        CSound sound;
        g_audio.MakeTone(tone, sound);
        g_sounds.push_back(sound);
        g_audio.Play(sound, 0.5f, static_cast<float>(v % 5 - 2) / 2.0f, CAudio::kForever);
    }
}

// One second of sound for each iteration, timed on the audio thread.
void BM_MixSixteenVoices(benchmark::State& state)
{
    PlaySixteen();
    for (auto _ : state)
        state.SetIterationTime(TimeBuffers(kBuffersPerSecond) * CAudio::kSampleRate /
                               (kBuffersPerSecond * kFramesPerBuffer));
    g_audio.StopAll();
}
BENCHMARK(BM_MixSixteenVoices)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MixNoVoice(benchmark::State& state)
{
    g_audio.StopAll();
    for (auto _ : state)
        state.SetIterationTime(TimeBuffers(kBuffersPerSecond) * CAudio::kSampleRate /
                               (kBuffersPerSecond * kFramesPerBuffer));
}
BENCHMARK(BM_MixNoVoice)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: one second of 16 voices summed sample by sample, each scaled
// by its volume (in 128ths, as SDL2 does) and the sum clamped to 16 bits.
void BM_SumFloor(benchmark::State& state)
{
    // Any samples will do: the loop does the same work for each.
    std::vector<std::vector<std::int16_t>> voices(kVoices);
    std::int64_t n = 0;
    for (std::vector<std::int16_t>& voice : voices) {
        voice.resize(2 * CAudio::kSampleRate);
        for (std::int16_t& s : voice)
            s = static_cast<std::int16_t>(n++ * 37 % 20000 - 10000);
    }
    std::vector<std::int16_t> out(2 * CAudio::kSampleRate);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        for (const std::vector<std::int16_t>& voice : voices) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                const int s = out[i] + voice[i] * 64 / 128;
                out[i] = static_cast<std::int16_t>(std::clamp(s, -32768, 32767));
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SumFloor)->Unit(benchmark::kMillisecond);

CSound Short()
{
    static CSound sound;
    if (sound.id == 0) {
        CTone tone;
        tone.seconds = 0.5f;
        g_audio.MakeTone(tone, sound);
    }
    return sound;
}

// Sixteen plays into free voices and the StopAll() that frees them again,
// for each iteration: per play, the summary divides by 16 (the StopAll()
// included, so the figure is an upper bound). Centred and panned.
void BM_PlaySixteenFree(benchmark::State& state, float pan)
{
    const CSound sound = Short();
    g_audio.StopAll();
    for (auto _ : state) {
        for (int v = 0; v < kVoices; ++v)
            benchmark::DoNotOptimize(g_audio.Play(sound, 0.8f, pan));
        g_audio.StopAll();
    }
}
BENCHMARK_CAPTURE(BM_PlaySixteenFree, Centre, 0.0f);
BENCHMARK_CAPTURE(BM_PlaySixteenFree, Panned, 0.3f);

void BM_PlayIntoAFullSet(benchmark::State& state)
{
    const CSound sound = Short();
    for (int v = 0; v < kVoices; ++v)
        g_audio.Play(sound, 0.8f, 0.3f, CAudio::kForever);
    for (auto _ : state)
        benchmark::DoNotOptimize(g_audio.Play(sound, 0.8f, 0.3f, CAudio::kForever));
    g_audio.StopAll();
}
BENCHMARK(BM_PlayIntoAFullSet);

// A beep as long as Pong's paddle tone (0.05 s), made and played each call.
void BM_Beep(benchmark::State& state)
{
    CTone tone;
    tone.seconds = 0.05f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_audio.Beep(tone));
        state.PauseTiming();
        g_audio.StopAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Beep)->Unit(benchmark::kMicrosecond);

void BM_SetVoiceVolume(benchmark::State& state)
{
    const CVoice voice = g_audio.Play(Short(), 1.0f, 0.0f, CAudio::kForever);
    float v = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_audio.SetVoiceVolume(voice, v));
        v = v > 0.9f ? 0.0f : v + 0.1f;
    }
    g_audio.StopAll();
}
BENCHMARK(BM_SetVoiceVolume);

void BM_IsPlaying(benchmark::State& state)
{
    const CVoice voice = g_audio.Play(Short(), 1.0f, 0.0f, CAudio::kForever);
    for (auto _ : state)
        benchmark::DoNotOptimize(g_audio.IsPlaying(voice));
    g_audio.StopAll();
}
BENCHMARK(BM_IsPlaying);

void BM_MixPlayingFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Mix_Playing(0));
}
BENCHMARK(BM_MixPlayingFloor);

double Get(const BenchTimes& times, const std::string& name)
{
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
}

void PrintSummary(const BenchTimes& times)
{
    const double mix = Get(times, "BM_MixSixteenVoices");
    const double idle = Get(times, "BM_MixNoVoice");
    const double floor = Get(times, "BM_SumFloor");
    if (mix > 0.0 && floor > 0.0)
        std::printf(
            "\nMixing 16 voices, 44.1 kHz stereo: %.2f ms of a core a second of sound "
            "(%.2f%% of one core, limit 2%%); with no voice %.2f ms; "
            "floor, a plain summing loop, %.2f ms (x%.1f; x%.1f without the no-voice cost)\n",
            mix * 1e3, mix * 100.0, idle * 1e3, floor * 1e3, mix / floor, (mix - idle) / floor);
    const double playing = Get(times, "BM_MixPlayingFloor");
    std::printf("Calls from the frame loop (limit 1000 ns), beside one Mix_Playing, %.1f ns:\n",
                playing * 1e9);
    const struct {
        const char* name;
        int calls;
    } rows[] = {{"BM_PlaySixteenFree/Centre", 16}, {"BM_PlaySixteenFree/Panned", 16},
                {"BM_PlayIntoAFullSet", 1},        {"BM_Beep", 1},
                {"BM_SetVoiceVolume", 1},          {"BM_IsPlaying", 1}};
    for (const auto& row : rows) {
        const char* name = row.name;
        const double t = Get(times, name) / row.calls;
        if (t > 0.0)
            std::printf("  %-26s %8.1f ns (x%.1f)\n", name + 3, t * 1e9,
                        playing > 0 ? t / playing : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // SDL2's disk driver, into nothing, with no pause between buffers.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (!g_audio.Available()) {
        std::printf("no audio device: nothing to measure\n");
        return 1;
    }
    Mix_SetPostMix(AfterMix, nullptr);
    const int status = RunBenchmarks(argc, argv, PrintSummary);
    g_audio.Shutdown();
    return status;
}
