// The input state and the stopwatch.
// CInput::Update on an empty queue beside its floor, the one SDL_PollEvent
// that finds nothing, which Update cannot do without; and Update draining N queued key events
// (down, repeat, up, text), beside the floor of draining the same events with nothing done to them,
// per event, so a cost that grows faster than the count shows.
// One CInput::ElapsedMs reading (two counter calls through SDL2 and a little
// arithmetic), beside the bare counter call.

#include "bench/bench_main.h"
#include <glowfield/input.h>
#include <glowfield/sdl.h>

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCounts[] = {10, 100, 1000, 10000};

// Update on an empty queue against its floor: the poll and little beside.
constexpr double kEmptyUpdateLimit = 1.2;

void BM_Update(benchmark::State& state)
{
    for (auto _ : state) {
        g_input.Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Update);

void BM_PollEmpty(benchmark::State& state)
{
    SDL_Event event;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_sdl.PollEvent(&event));
}
BENCHMARK(BM_PollEmpty);

// A typist's mix over many keys: down, a repeat, up, and the text.
void Queue(int count)
{
    for (int i = 0; i < count; ++i) {
        SDL_Event e{};
        const int key = 4 + (i / 4) % 100;
        switch (i % 4) {
        case 0:
        case 1:
            e.type = SDL_KEYDOWN;
            e.key.repeat = static_cast<Uint8>(i % 4);
            break;
        case 2:
            e.type = SDL_TEXTINPUT;
            e.text.text[0] = static_cast<char>('a' + key % 26);
            break;
        default:
            e.type = SDL_KEYUP;
            break;
        }
        e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
        e.key.keysym.sym = 'a' + key % 26;
        SDL_PushEvent(&e);
    }
}

void BM_UpdateKeys(benchmark::State& state, int count)
{
    for (auto _ : state) {
        state.PauseTiming();
        Queue(count);
        state.ResumeTiming();
        g_input.Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_PollKeys(benchmark::State& state, int count)
{
    SDL_Event event;
    for (auto _ : state) {
        state.PauseTiming();
        Queue(count);
        state.ResumeTiming();
        while (g_sdl.PollEvent(&event) != 0)
            benchmark::DoNotOptimize(event);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ElapsedMs(benchmark::State& state)
{
    g_input.StartTimer();
    for (auto _ : state)
        benchmark::DoNotOptimize(g_input.ElapsedMs());
}
BENCHMARK(BM_ElapsedMs);

void BM_StartTimer(benchmark::State& state)
{
    for (auto _ : state) {
        g_input.StartTimer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StartTimer);

void BM_PerformanceCounter(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_sdl.GetPerformanceCounter());
}
BENCHMARK(BM_PerformanceCounter);

double Get(const BenchTimes& times, const std::string& name)
{
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
}

void PrintSummary(const BenchTimes& times)
{
    const double update = Get(times, "BM_Update");
    const double poll = Get(times, "BM_PollEmpty");
    if (update > 0.0 && poll > 0.0)
        std::printf("\nUpdate, empty queue: %.1f ns; floor, one empty poll, %.1f ns (x%.2f, "
                    "limit x%.2f)\n",
                    update * 1e9, poll * 1e9, update / poll, kEmptyUpdateLimit);
    std::printf("Update of N key events, ns per event, beside the floor (draining them "
                "untouched):\n%8s %10s %10s %7s\n",
                "N", "update", "floor", "x");
    for (const int n : kCounts) {
        const double keys = Get(times, "BM_UpdateKeys/" + std::to_string(n));
        const double floor = Get(times, "BM_PollKeys/" + std::to_string(n));
        if (keys <= 0.0 || floor <= 0.0)
            continue;
        std::printf("%8d %10.1f %10.1f %6.2fx\n", n, keys / n * 1e9, floor / n * 1e9, keys / floor);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const int n : kCounts) {
        // Named with their count, so the summary finds each.
        const std::string count = std::to_string(n);
        benchmark::RegisterBenchmark(("BM_UpdateKeys/" + count).c_str(), BM_UpdateKeys, n);
        benchmark::RegisterBenchmark(("BM_PollKeys/" + count).c_str(), BM_PollKeys, n);
    }
    // The event queue needs the video subsystem; the dummy driver adds no
    // events of its own. The program starts the timer subsystem in
    // CScreen::Init; do the same.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    const int status = RunBenchmarks(argc, argv, PrintSummary);
    SDL_Quit();
    return status;
}
