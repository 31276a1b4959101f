// Prints the square-root floor of one frame, for scripts/fps.sh: the
// milliseconds that width x height independent double square roots take at
// the widest vector width, the median of many frames' worth.
//
//   glowfield_sqrt_floor [WIDTH HEIGHT]        (default 600 600)

#include "bench/floors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: %s [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const long width = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 600;
    const long height = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 600;
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000) {
        std::fprintf(stderr, "%s: width and height must be from 1 to 100000\n", argv[0]);
        return 2;
    }
    const SqrtWidth widest = WidestSqrtWidth();
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    volatile double sink = 0.0;
    std::vector<double> ms;
    for (int i = 0; i < 201; ++i) {
        const auto start = std::chrono::steady_clock::now();
        sink = sink + SqrtFloor(widest, count);
        const auto stop = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("sqrt_floor_ms %.4f\nwidth %s\n", ms[ms.size() / 2], SqrtWidthName(widest));
    return 0;
}
