// An LD_PRELOAD library that times the frame loop of a running program from
// outside: it wraps the SDL2 calls that bound each phase of a frame and, when
// the program calls SDL_Quit, writes a summary to $GLOWFIELD_PROBE_OUT.
//
// A frame ends when SDL_PollEvent finds the queue empty. Within a frame:
//   shade   from the end of the previous frame to the texture upload
//   upload  SDL_UpdateTexture
//   copy    SDL_RenderCopy
//   present SDL_RenderPresent
//   events  from the present to the end of the frame
// Nothing is written per call, so the probe costs a few clock reads a frame.
// Linux only, like the script that uses it.

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F> F Real(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "frame probe: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

struct Frame {
    double end;
    double shade, upload, copy, present, events;
};

// The frames before this many are start-up and warm-up, left out.
constexpr std::size_t kSkipFrames = 20;

struct Probe {
    std::vector<Frame> frames;
    Frame current{};
    double frameStart = 0.0; // end of the previous frame
    double presentEnd = 0.0; // end of this frame's present
    bool started = false;    // a frame has ended before
    bool written = false;

    Probe() { frames.reserve(1u << 20); }

    void EndFrame(double t)
    {
        if (started) {
            current.end = t;
            current.events = t - presentEnd;
            frames.push_back(current);
        }
        started = true;
        frameStart = t;
        current = Frame{};
    }

    void Write()
    {
        if (written)
            return;
        written = true;
        const char* path = std::getenv("GLOWFIELD_PROBE_OUT");
        if (path == nullptr || frames.size() <= kSkipFrames + 1)
            return;
        std::FILE* out = std::fopen(path, "w");
        if (out == nullptr)
            return;
        const std::size_t first = kSkipFrames;
        const std::size_t n = frames.size() - first;
        const double elapsed = frames.back().end - frames[first - 1].end;
        Frame sum{};
        std::vector<double> lengths;
        for (std::size_t i = first; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            sum.shade += f.shade;
            sum.upload += f.upload;
            sum.copy += f.copy;
            sum.present += f.present;
            sum.events += f.events;
            lengths.push_back(f.end - frames[i - 1].end);
        }
        std::sort(lengths.begin(), lengths.end());
        std::fprintf(out, "frames %zu\n", n);
        std::fprintf(out, "seconds %.6f\n", elapsed);
        std::fprintf(out, "fps %.3f\n", static_cast<double>(n) / elapsed);
        std::fprintf(out, "median_frame_ms %.4f\n", lengths[n / 2] * 1e3);
        std::fprintf(out, "shade_ms %.4f\n", sum.shade / static_cast<double>(n) * 1e3);
        std::fprintf(out, "upload_ms %.4f\n", sum.upload / static_cast<double>(n) * 1e3);
        std::fprintf(out, "copy_ms %.4f\n", sum.copy / static_cast<double>(n) * 1e3);
        std::fprintf(out, "present_ms %.4f\n", sum.present / static_cast<double>(n) * 1e3);
        std::fprintf(out, "events_ms %.4f\n", sum.events / static_cast<double>(n) * 1e3);
        std::fclose(out);
    }
};

Probe& TheProbe()
{
    static Probe probe;
    return probe;
}

} // namespace

extern "C" {

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    static const auto real =
        Real<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
    Probe& p = TheProbe();
    const double t0 = Now();
    const int result = real(texture, rect, pixels, pitch);
    const double t1 = Now();
    p.current.shade = t0 - p.frameStart;
    p.current.upload = t1 - t0;
    return result;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst)
{
    static const auto real =
        Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
            "SDL_RenderCopy");
    const double t0 = Now();
    const int result = real(renderer, texture, src, dst);
    TheProbe().current.copy = Now() - t0;
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    Probe& p = TheProbe();
    const double t0 = Now();
    real(renderer);
    p.presentEnd = Now();
    p.current.present = p.presentEnd - t0;
}

int SDL_PollEvent(SDL_Event* event)
{
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int result = real(event);
    if (result == 0)
        TheProbe().EndFrame(Now());
    return result;
}

void SDL_Quit(void)
{
    static const auto real = Real<void (*)(void)>("SDL_Quit");
    TheProbe().Write();
    real();
}

} // extern "C"
