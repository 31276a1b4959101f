// Pong replayed headless from a long script: frames a second of the whole
// game (its input, its logic, its drawing and the replay's own work), beside
// the floor, the drawing of one of its frames alone.
#include "bench/bench_main.h"

#include <glowfield/glowfield.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFrames = 20000;

// A long rally of serves and paddle moves: a serve every 240 frames, both
// paddles wandering.
std::string PongScript()
{
    std::string script = "# written by glowfield_bench_replay\n";
    for (int f = 1; f < kFrames; f += 240) {
        const std::string at = std::to_string(f);
        script += at + " key down Space\n" + std::to_string(f + 1) + " key up Space\n";
        script +=
            std::to_string(f + 20) + " key down W\n" + std::to_string(f + 20) + " key down Down\n";
        script +=
            std::to_string(f + 60) + " key up W\n" + std::to_string(f + 60) + " key up Down\n";
    }
    return script + std::to_string(kFrames) + " quit\n";
}

void BM_PongReplay(benchmark::State& state)
{
    const std::string path = GLOWFIELD_BENCH_DIR "/pong_replay.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        state.SkipWithError("cannot write the script");
        return;
    }
    const std::string script = PongScript();
    std::fwrite(script.data(), 1, script.size(), file);
    std::fclose(file);
    SDL_setenv("GLOWFIELD_REPLAY", path.c_str(), 1);
    const std::string command = std::string("\"") + GLOWFIELD_PONG_PATH + "\"";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the replay failed");
            break;
        }
    }
    SDL_setenv("GLOWFIELD_REPLAY", "", 1);
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kFrames);
}
// The child's time is wall time here: the parent only waits.
BENCHMARK(BM_PongReplay)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The calls of one frame of pong.cpp, the score at 3 to 7, with its hint.
void BM_PongDrawing(benchmark::State& state)
{
    const CColor background(10, 14, 30, 255);
    const CColor net(60, 70, 100, 255);
    const CColor paddle(240, 240, 240, 255);
    const CColor ball(255, 210, 60, 255);
    const CColor score(200, 210, 255, 255);
    const CColor hint(120, 130, 160, 255);
    for (auto _ : state) {
        g_screen.Clear(background);
        for (int y = 0; y < 240; y += 8)
            FillRect(159, y, 161, y + 4, net);
        FillRect(12, 100, 16, 132, paddle);
        FillRect(304, 60, 308, 92, paddle);
        FillRect(200, 150, 204, 154, ball);
        DrawText(160 - 16 - TextWidth("3"), 8, "3", score);
        DrawText(160 + 16, 8, "7", score);
        DrawText((320 - TextWidth("Space: serve")) / 2, 240 - 16, "Space: serve", hint);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PongDrawing)->Unit(benchmark::kMicrosecond);

void PrintSummary(const BenchTimes& times)
{
    const auto replay = times.find("BM_PongReplay");
    const auto drawing = times.find("BM_PongDrawing");
    if (replay == times.end() || drawing == times.end())
        return;
    const double frame = replay->second / kFrames;
    std::printf("\nPong replayed headless: %.0f frames a second, %.2f us a frame, %.0fx real time "
                "at 60 a second;\nfloor, its drawing alone: %.2f us a frame (x%.2f)\n",
                1.0 / frame, frame * 1e6, 1.0 / frame / 60.0, drawing->second * 1e6,
                frame / drawing->second);
}

} // namespace

int main(int argc, char** argv)
{
    // The floor draws into a headless screen of pong's size.
    SDL_setenv("GLOWFIELD_HEADLESS", "1", 1);
    g_screen.Init("bench", 320, 240);
    g_screen.CreateBuffer();
    SDL_setenv("GLOWFIELD_HEADLESS", "", 1);
    const int status = RunBenchmarks(argc, argv, PrintSummary);
    g_screen.Shutdown();
    return status;
}
