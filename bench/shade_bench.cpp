// The shading of one frame, as the program calls it, beside the two floors
// it is measured against: a frame's worth of independent double square roots
// at the widest vector width, and a plain fill of the frame buffer; and
// beside the plain loop it is tested against.

#include "app/shade.h"
#include "app/shade_fast.h"
#include "bench/bench_main.h"
#include "bench/floors.h"
#include <glowfield/screen.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Size {
    std::int32_t width;
    std::int32_t height;
};

const Size kSizes[] = {{600, 600}, {1920, 1080}, {3840, 2160}};

std::string SizeName(Size s)
{
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::int64_t Pixels(Size s)
{
    return static_cast<std::int64_t>(s.width) * s.height;
}

// Points g_screen at a buffer of the given size: the shading touches nothing
// but the pixels, so no window is needed.
class Frame {
public:
    explicit Frame(Size s) : buffer_(static_cast<std::size_t>(Pixels(s)))
    {
        g_screen.width = s.width;
        g_screen.height = s.height;
        g_screen.pixels = buffer_.data();
    }
    ~Frame() { g_screen.pixels = nullptr; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    CVector2 Centre() const
    {
        return CVector2(static_cast<float>(g_screen.width / 2),
                        static_cast<float>(g_screen.height / 2));
    }

private:
    std::vector<CColor> buffer_;
};

void SetPixelRate(benchmark::State& state, Size s)
{
    state.SetItemsProcessed(state.iterations() * Pixels(s));
}

void RegisterAll()
{
    for (const Size s : kSizes) {
        const std::string size = SizeName(s);

        benchmark::RegisterBenchmark(("ShadeDistance/" + size).c_str(),
                                     [s](benchmark::State& state) {
                                         Frame frame(s);
                                         const CVector2 centre = frame.Centre();
                                         for (auto _ : state) {
                                             ShadeDistance(centre);
                                             benchmark::ClobberMemory();
                                         }
                                         state.SetLabel(ShadePathName(ShadeDistancePath()));
                                         SetPixelRate(state, s);
                                     })
            ->Unit(benchmark::kMicrosecond);

        for (const ShadePath path : {ShadePath::kBaseline, ShadePath::kAvx2}) {
            if (!ShadePathSupported(path))
                continue;
            benchmark::RegisterBenchmark(
                ("ShadeDistanceWith/" + std::string(ShadePathName(path)) + "/" + size).c_str(),
                [s, path](benchmark::State& state) {
                    Frame frame(s);
                    const CVector2 centre = frame.Centre();
                    for (auto _ : state) {
                        ShadeDistanceWith(path, centre);
                        benchmark::ClobberMemory();
                    }
                    SetPixelRate(state, s);
                })
                ->Unit(benchmark::kMicrosecond);
        }

        benchmark::RegisterBenchmark(("ShadeDistancePlain/" + size).c_str(),
                                     [s](benchmark::State& state) {
                                         Frame frame(s);
                                         const CVector2 centre = frame.Centre();
                                         for (auto _ : state) {
                                             ShadeDistancePlain(centre);
                                             benchmark::ClobberMemory();
                                         }
                                         SetPixelRate(state, s);
                                     })
            ->Unit(benchmark::kMicrosecond);

        for (const SqrtWidth width : {SqrtWidth::kAvx, SqrtWidth::kSse2, SqrtWidth::kScalar}) {
            if (!SqrtWidthSupported(width))
                continue;
            benchmark::RegisterBenchmark(
                ("SqrtFloor/" + std::string(SqrtWidthName(width)) + "/" + size).c_str(),
                [s, width](benchmark::State& state) {
                    for (auto _ : state)
                        benchmark::DoNotOptimize(SqrtFloor(width, Pixels(s)));
                    SetPixelRate(state, s);
                })
                ->Unit(benchmark::kMicrosecond);
        }

        benchmark::RegisterBenchmark(("FillFloor/" + size).c_str(), [s](benchmark::State& state) {
            std::vector<std::uint32_t> words(static_cast<std::size_t>(Pixels(s)));
            for (auto _ : state) {
                FillFloor(words.data(), Pixels(s), 0xFF808080u);
                benchmark::ClobberMemory();
            }
            SetPixelRate(state, s);
        })->Unit(benchmark::kMicrosecond);
    }
}

double Get(const BenchTimes& times, const std::string& name)
{
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
}

// One line per size: each time in microseconds, and each shading time as a
// multiple of the floor it is held against.
void PrintRatios(const BenchTimes& times)
{
    const ShadePath fast = ShadeDistancePath();
    const SqrtWidth widest = WidestSqrtWidth();
    const SqrtWidth narrow = SqrtWidthSupported(SqrtWidth::kSse2) ? SqrtWidth::kSse2 : widest;
    const std::string fastName = ShadePathName(fast);
    std::printf("\nShadeDistance takes the %s path. Medians in microseconds per frame;\n"
                "x = times the floor.\n",
                fastName.c_str());
    std::printf("%-10s %10s %10s %7s | %10s %10s %7s | %8s %9s | %10s %7s\n", "size", "shade",
                (std::string("sqrt ") + SqrtWidthName(widest)).c_str(), "x", "baseline",
                (std::string("sqrt ") + SqrtWidthName(narrow)).c_str(), "x", "fill", "shade/fill",
                "plain loop", "speedup");
    for (const Size s : kSizes) {
        const std::string size = SizeName(s);
        const double shade = Get(times, "ShadeDistance/" + size);
        const double base = Get(times, "ShadeDistanceWith/baseline/" + size);
        const double wide =
            Get(times, "SqrtFloor/" + std::string(SqrtWidthName(widest)) + "/" + size);
        const double sse2 =
            Get(times, "SqrtFloor/" + std::string(SqrtWidthName(narrow)) + "/" + size);
        const double fill = Get(times, "FillFloor/" + size);
        const double plain = Get(times, "ShadeDistancePlain/" + size);
        if (shade <= 0.0 || wide <= 0.0 || base <= 0.0 || sse2 <= 0.0 || fill <= 0.0 ||
            plain <= 0.0)
            continue; // filtered out of this run
        std::printf("%-10s %10.1f %10.1f %6.2fx | %10.1f %10.1f %6.2fx | %8.1f %8.1fx | %10.1f "
                    "%6.2fx\n",
                    size.c_str(), shade * 1e6, wide * 1e6, shade / wide, base * 1e6, sse2 * 1e6,
                    base / sse2, fill * 1e6, shade / fill, plain * 1e6, plain / shade);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    return RunBenchmarks(argc, argv, PrintRatios);
}
