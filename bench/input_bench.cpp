// The stopwatch: what one CInput::ElapsedMs reading costs (two counter calls
// through SDL2 and a little arithmetic), beside the bare counter call.

#include "bench/bench_main.h"
#include <glowfield/input.h>
#include <glowfield/sdl.h>

#include <benchmark/benchmark.h>

#include <SDL.h>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    // The program starts the timer subsystem in CScreen::Init; do the same.
    SDL_Init(SDL_INIT_TIMER);
    const int status = RunBenchmarks(argc, argv);
    SDL_Quit();
    return status;
}
