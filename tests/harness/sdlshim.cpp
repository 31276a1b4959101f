// LD_PRELOAD shim over the real shared libSDL2, for tests of the running
// program. Every SDL2 function the program calls is defined here and forwarded
// to the next definition (libSDL2) found with dlsym(RTLD_NEXT); so is the
// nothrow array new that allocates the frame buffer.
//
//   GLOWFIELD_SHIM_LOG=<file>            one line per call, appended and written
//                                        with one write(2), so it survives exit()
//   GLOWFIELD_SHIM_LOG_POLL=1            also log SDL_PollEvent calls that found
//                                        the queue empty (by default only calls
//                                        that took an event are logged)
//   GLOWFIELD_SHIM_FAIL=<fn>[:N][,...]   the N-th call (1 = first, the default)
//                                        of <fn> fails as SDL2 does: SDL_SetError
//                                        with the failure text, then -1 or NULL
//                                        (new[] returns NULL and sets nothing)
//   GLOWFIELD_SHIM_HOLD=<fn>[:N]         the N-th call of <fn> waits, before it
//   GLOWFIELD_SHIM_RELEASE=<file>        is forwarded, until <file> exists
//   GLOWFIELD_SHIM_COUNTER=<n>[,<n>...]  SDL_GetPerformanceCounter returns these
//   GLOWFIELD_SHIM_FREQUENCY=<n>[,...]   (and SDL_GetPerformanceFrequency those)
//                                        one per call instead of asking SDL2;
//                                        after the list each call adds the last
//                                        step again (a single value repeats)
//
// See shim.h for the log format.

#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct Hook {
    const char* name;
    void* real;
    int calls;
    int failAt; // 0: never
    int holdAt; // 0: never
};

enum HookId {
    kInit,
    kCreateWindow,
    kCreateRenderer,
    kSetRenderDrawColor,
    kRenderClear,
    kCreateTexture,
    kUpdateTexture,
    kRenderCopy,
    kDestroyWindow,
    kDestroyRenderer,
    kDestroyTexture,
    kQuit,
    kDelay,
    kPollEvent,
    kRenderPresent,
    kGetPerformanceCounter,
    kGetPerformanceFrequency,
    kNewArray,
    kRenderSetLogicalSize,
    kRenderSetIntegerScale,
    kGetRendererOutputSize,
    kSetTextureScaleMode,
    kIsTextInputActive,
    kStartTextInput,
    kSetWindowFullscreen,
    kRenderSetVSync,
    kHookCount
};

Hook g_hooks[kHookCount] = {
    {"SDL_Init", nullptr, 0, 0, 0},
    {"SDL_CreateWindow", nullptr, 0, 0, 0},
    {"SDL_CreateRenderer", nullptr, 0, 0, 0},
    {"SDL_SetRenderDrawColor", nullptr, 0, 0, 0},
    {"SDL_RenderClear", nullptr, 0, 0, 0},
    {"SDL_CreateTexture", nullptr, 0, 0, 0},
    {"SDL_UpdateTexture", nullptr, 0, 0, 0},
    {"SDL_RenderCopy", nullptr, 0, 0, 0},
    {"SDL_DestroyWindow", nullptr, 0, 0, 0},
    {"SDL_DestroyRenderer", nullptr, 0, 0, 0},
    {"SDL_DestroyTexture", nullptr, 0, 0, 0},
    {"SDL_Quit", nullptr, 0, 0, 0},
    {"SDL_Delay", nullptr, 0, 0, 0},
    {"SDL_PollEvent", nullptr, 0, 0, 0},
    {"SDL_RenderPresent", nullptr, 0, 0, 0},
    {"SDL_GetPerformanceCounter", nullptr, 0, 0, 0},
    {"SDL_GetPerformanceFrequency", nullptr, 0, 0, 0},
    // operator new[](std::size_t, const std::nothrow_t&)
    {"new[]", nullptr, 0, 0, 0},
    // Only scaled windows and text input make these.
    {"SDL_RenderSetLogicalSize", nullptr, 0, 0, 0},
    {"SDL_RenderSetIntegerScale", nullptr, 0, 0, 0},
    {"SDL_GetRendererOutputSize", nullptr, 0, 0, 0},
    {"SDL_SetTextureScaleMode", nullptr, 0, 0, 0},
    {"SDL_IsTextInputActive", nullptr, 0, 0, 0},
    {"SDL_StartTextInput", nullptr, 0, 0, 0},
    // Only the window's settings make these.
    {"SDL_SetWindowFullscreen", nullptr, 0, 0, 0},
    {"SDL_RenderSetVSync", nullptr, 0, 0, 0},
};

// The symbol each hook forwards to.
const char* Symbol(const Hook& h)
{
    return &h == &g_hooks[kNewArray] ? "_ZnamRKSt9nothrow_t" : h.name;
}

// Values handed out instead of the real counter or frequency.
struct Sequence {
    unsigned long long values[64] = {};
    int count = 0;
    int next = 0;
    unsigned long long last = 0;

    unsigned long long Next()
    {
        if (next < count) {
            last = values[next++];
        } else if (count >= 2) {
            last += values[count - 1] - values[count - 2]; // modulo 2^64
        }
        return last;
    }
};

// Constant-initialised (every member has an initialiser), so Setup(), which
// may run from the shim's constructor first, cannot be undone by them.
Sequence g_counter;
Sequence g_frequency;
const char* g_releasePath = nullptr;

int g_logFd = -1;
bool g_logPoll = false;
bool g_ready = false;

void Complain(const char* what, const char* detail)
{
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "glowfield_sdlshim: %s%s\n", what, detail);
    if (n > 0 && write(2, buf, static_cast<size_t>(n)) < 0) {
        // stderr is gone; nothing else to tell.
    }
}

Hook* FindHook(const char* name, size_t len)
{
    for (Hook& h : g_hooks)
        if (std::strlen(h.name) == len && std::strncmp(h.name, name, len) == 0)
            return &h;
    return nullptr;
}

// Splits "a:b:c" items of a comma-separated list; calls f(name, len, fields, nfields).
template <typename F> void ForEachItem(const char* list, F f)
{
    const char* p = list;
    while (*p != '\0') {
        const char* end = std::strchr(p, ',');
        if (end == nullptr)
            end = p + std::strlen(p);
        const char* colon =
            static_cast<const char*>(std::memchr(p, ':', static_cast<size_t>(end - p)));
        const size_t nameLen = static_cast<size_t>((colon != nullptr ? colon : end) - p);
        long fields[2] = {0, 0};
        int count = 0;
        for (const char* q = colon; q != nullptr && q < end && count < 2;) {
            fields[count++] = std::strtol(q + 1, nullptr, 10);
            q = static_cast<const char*>(std::memchr(q + 1, ':', static_cast<size_t>(end - q - 1)));
        }
        if (nameLen > 0)
            f(p, nameLen, fields, count);
        p = *end == ',' ? end + 1 : end;
    }
}

void ReadSequence(const char* variable, Sequence& out)
{
    const char* p = std::getenv(variable);
    while (p != nullptr && *p != '\0' && out.count < 64) {
        char* end = nullptr;
        out.values[out.count++] = std::strtoull(p, &end, 10);
        if (end == p) {
            Complain("not a list of numbers: ", variable);
            out.count = 0;
            return;
        }
        p = *end == ',' ? end + 1 : end;
    }
}

void Setup()
{
    if (g_ready)
        return;
    g_ready = true;
    for (Hook& h : g_hooks) {
        h.real = dlsym(RTLD_NEXT, Symbol(h));
        if (h.real == nullptr)
            Complain("real function not found: ", h.name);
    }
    if (const char* path = std::getenv("GLOWFIELD_SHIM_LOG"); path != nullptr && *path != '\0') {
        g_logFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (g_logFd < 0)
            Complain("cannot open log ", path);
    }
    if (const char* v = std::getenv("GLOWFIELD_SHIM_LOG_POLL"); v != nullptr && *v == '1')
        g_logPoll = true;
    if (const char* v = std::getenv("GLOWFIELD_SHIM_FAIL"); v != nullptr) {
        ForEachItem(v, [](const char* name, size_t len, const long* fields, int count) {
            Hook* h = FindHook(name, len);
            if (h == nullptr) {
                Complain("GLOWFIELD_SHIM_FAIL names an unknown function: ", name);
                return;
            }
            h->failAt = count >= 1 && fields[0] > 0 ? static_cast<int>(fields[0]) : 1;
        });
    }
    if (const char* v = std::getenv("GLOWFIELD_SHIM_HOLD"); v != nullptr) {
        ForEachItem(v, [](const char* name, size_t len, const long* fields, int count) {
            Hook* h = FindHook(name, len);
            if (h == nullptr) {
                Complain("GLOWFIELD_SHIM_HOLD names an unknown function: ", name);
                return;
            }
            h->holdAt = count >= 1 && fields[0] > 0 ? static_cast<int>(fields[0]) : 1;
        });
    }
    g_releasePath = std::getenv("GLOWFIELD_SHIM_RELEASE");
    ReadSequence("GLOWFIELD_SHIM_COUNTER", g_counter);
    ReadSequence("GLOWFIELD_SHIM_FREQUENCY", g_frequency);
}

__attribute__((constructor)) void ShimConstructor()
{
    Setup();
}

__attribute__((format(printf, 1, 2))) void Log(const char* fmt, ...)
{
    if (g_logFd < 0)
        return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf - 1, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (n > static_cast<int>(sizeof buf) - 2)
        n = static_cast<int>(sizeof buf) - 2;
    buf[n++] = '\n';
    if (write(g_logFd, buf, static_cast<size_t>(n)) < 0) {
        // A test that reads the log will notice the gap.
    }
}

// "null" or 0x...: tests compare handles between lines.
struct Ptr {
    char text[32];
    explicit Ptr(const void* p)
    {
        if (p == nullptr)
            std::snprintf(text, sizeof text, "null");
        else
            std::snprintf(text, sizeof text, "%p", p);
    }
};

// Waits for the test to create the release file: the test holds the program
// at this call while it does something that must happen meanwhile. Bounded,
// so a test that died cannot leave the program waiting for ever.
void Hold(const Hook& h)
{
    Log("# hold %s", h.name);
    const timespec tick{0, 1000000L};
    for (long waited = 0; waited < 120000; ++waited) {
        if (g_releasePath != nullptr && access(g_releasePath, F_OK) == 0) {
            Log("# released %s", h.name);
            return;
        }
        nanosleep(&tick, nullptr);
    }
    Log("# hold of %s timed out", h.name);
}

// Counts the call; holds it if asked; true if this call is to fail.
bool Enter(HookId id)
{
    Setup();
    Hook& h = g_hooks[id];
    ++h.calls;
    if (h.holdAt == h.calls)
        Hold(h);
    if (h.failAt == h.calls) {
        if (id != kNewArray)
            SDL_SetError("glowfield shim: forced failure of %s (call %d)", h.name, h.calls);
        return true;
    }
    return false;
}

template <typename Fn> Fn Real(HookId id)
{
    Setup();
    if (g_hooks[id].real == nullptr) {
        Complain("cannot forward ", g_hooks[id].name);
        std::abort();
    }
    return reinterpret_cast<Fn>(g_hooks[id].real);
}

const char* Forced(bool failed)
{
    return failed ? " forced" : "";
}

} // namespace

extern "C" {

int SDL_Init(Uint32 flags)
{
    const bool fail = Enter(kInit);
    const int r = fail ? -1 : Real<int (*)(Uint32)>(kInit)(flags);
    Log("SDL_Init %u -> %d%s", flags, r, Forced(fail));
    return r;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    const bool fail = Enter(kCreateWindow);
    SDL_Window* r = fail ? nullptr
                         : Real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>(
                               kCreateWindow)(title, x, y, w, h, flags);
    Log("SDL_CreateWindow %s %d %d %d %d %u -> %s%s", title != nullptr ? title : "(null)", x, y, w,
        h, flags, Ptr(r).text, Forced(fail));
    return r;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    const bool fail = Enter(kCreateRenderer);
    SDL_Renderer* r = fail ? nullptr
                           : Real<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>(kCreateRenderer)(
                                 window, index, flags);
    Log("SDL_CreateRenderer %s %d %u -> %s%s", Ptr(window).text, index, flags, Ptr(r).text,
        Forced(fail));
    return r;
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    const bool fail = Enter(kSetRenderDrawColor);
    const int res = fail ? -1
                         : Real<int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8)>(
                               kSetRenderDrawColor)(renderer, r, g, b, a);
    Log("SDL_SetRenderDrawColor %s %u %u %u %u -> %d%s", Ptr(renderer).text, r, g, b, a, res,
        Forced(fail));
    return res;
}

int SDL_RenderClear(SDL_Renderer* renderer)
{
    const bool fail = Enter(kRenderClear);
    const int r = fail ? -1 : Real<int (*)(SDL_Renderer*)>(kRenderClear)(renderer);
    Log("SDL_RenderClear %s -> %d%s", Ptr(renderer).text, r, Forced(fail));
    return r;
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    const bool fail = Enter(kCreateTexture);
    SDL_Texture* r = fail ? nullptr
                          : Real<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>(
                                kCreateTexture)(renderer, format, access, w, h);
    Log("SDL_CreateTexture %s %u %d %d %d -> %s%s", Ptr(renderer).text, format, access, w, h,
        Ptr(r).text, Forced(fail));
    return r;
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    const bool fail = Enter(kUpdateTexture);
    const int r = fail ? -1
                       : Real<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>(
                             kUpdateTexture)(texture, rect, pixels, pitch);
    Log("SDL_UpdateTexture %s %s %s %d -> %d%s", Ptr(texture).text, Ptr(rect).text,
        Ptr(pixels).text, pitch, r, Forced(fail));
    return r;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst)
{
    const bool fail = Enter(kRenderCopy);
    const int r =
        fail ? -1
             : Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
                   kRenderCopy)(renderer, texture, src, dst);
    Log("SDL_RenderCopy %s %s %s %s -> %d%s", Ptr(renderer).text, Ptr(texture).text, Ptr(src).text,
        Ptr(dst).text, r, Forced(fail));
    return r;
}

void SDL_DestroyWindow(SDL_Window* window)
{
    Enter(kDestroyWindow);
    Real<void (*)(SDL_Window*)>(kDestroyWindow)(window);
    Log("SDL_DestroyWindow %s", Ptr(window).text);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    Enter(kDestroyRenderer);
    Real<void (*)(SDL_Renderer*)>(kDestroyRenderer)(renderer);
    Log("SDL_DestroyRenderer %s", Ptr(renderer).text);
}

void SDL_DestroyTexture(SDL_Texture* texture)
{
    Enter(kDestroyTexture);
    Real<void (*)(SDL_Texture*)>(kDestroyTexture)(texture);
    Log("SDL_DestroyTexture %s", Ptr(texture).text);
}

void SDL_Quit(void)
{
    Enter(kQuit);
    Real<void (*)()>(kQuit)();
    Log("SDL_Quit");
}

void SDL_Delay(Uint32 ms)
{
    Enter(kDelay);
    Real<void (*)(Uint32)>(kDelay)(ms);
    Log("SDL_Delay %u", ms);
}

int SDL_PollEvent(SDL_Event* event)
{
    Enter(kPollEvent);
    const int r = Real<int (*)(SDL_Event*)>(kPollEvent)(event);
    if (r != 0 && event != nullptr)
        Log("SDL_PollEvent -> %d 0x%x", r, event->type);
    else if (r != 0 || g_logPoll)
        Log("SDL_PollEvent -> %d", r);
    return r;
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    Enter(kRenderPresent);
    Real<void (*)(SDL_Renderer*)>(kRenderPresent)(renderer);
    Log("SDL_RenderPresent %s", Ptr(renderer).text);
}

Uint64 SDL_GetPerformanceCounter(void)
{
    Enter(kGetPerformanceCounter);
    const Uint64 r =
        g_counter.count > 0 ? g_counter.Next() : Real<Uint64 (*)()>(kGetPerformanceCounter)();
    Log("SDL_GetPerformanceCounter -> %llu", static_cast<unsigned long long>(r));
    return r;
}

Uint64 SDL_GetPerformanceFrequency(void)
{
    Enter(kGetPerformanceFrequency);
    const Uint64 r =
        g_frequency.count > 0 ? g_frequency.Next() : Real<Uint64 (*)()>(kGetPerformanceFrequency)();
    Log("SDL_GetPerformanceFrequency -> %llu", static_cast<unsigned long long>(r));
    return r;
}

int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags)
{
    const bool fail = Enter(kSetWindowFullscreen);
    const int r =
        fail ? -1 : Real<int (*)(SDL_Window*, Uint32)>(kSetWindowFullscreen)(window, flags);
    Log("SDL_SetWindowFullscreen %s %u -> %d%s", Ptr(window).text, static_cast<unsigned>(flags), r,
        Forced(fail));
    return r;
}

int SDL_RenderSetVSync(SDL_Renderer* renderer, int vsync)
{
    const bool fail = Enter(kRenderSetVSync);
    const int r = fail ? -1 : Real<int (*)(SDL_Renderer*, int)>(kRenderSetVSync)(renderer, vsync);
    Log("SDL_RenderSetVSync %s %d -> %d%s", Ptr(renderer).text, vsync, r, Forced(fail));
    return r;
}

int SDL_RenderSetLogicalSize(SDL_Renderer* renderer, int w, int h)
{
    const bool fail = Enter(kRenderSetLogicalSize);
    const int r =
        fail ? -1 : Real<int (*)(SDL_Renderer*, int, int)>(kRenderSetLogicalSize)(renderer, w, h);
    Log("SDL_RenderSetLogicalSize %s %d %d -> %d%s", Ptr(renderer).text, w, h, r, Forced(fail));
    return r;
}

int SDL_RenderSetIntegerScale(SDL_Renderer* renderer, SDL_bool enable)
{
    const bool fail = Enter(kRenderSetIntegerScale);
    const int r =
        fail ? -1
             : Real<int (*)(SDL_Renderer*, SDL_bool)>(kRenderSetIntegerScale)(renderer, enable);
    Log("SDL_RenderSetIntegerScale %s %d -> %d%s", Ptr(renderer).text, static_cast<int>(enable), r,
        Forced(fail));
    return r;
}

int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h)
{
    const bool fail = Enter(kGetRendererOutputSize);
    const int r =
        fail ? -1
             : Real<int (*)(SDL_Renderer*, int*, int*)>(kGetRendererOutputSize)(renderer, w, h);
    Log("SDL_GetRendererOutputSize %s -> %d %d %d%s", Ptr(renderer).text, r,
        r == 0 && w != nullptr ? *w : -1, r == 0 && h != nullptr ? *h : -1, Forced(fail));
    return r;
}

int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode)
{
    const bool fail = Enter(kSetTextureScaleMode);
    const int r =
        fail ? -1 : Real<int (*)(SDL_Texture*, SDL_ScaleMode)>(kSetTextureScaleMode)(texture, mode);
    Log("SDL_SetTextureScaleMode %s %d -> %d%s", Ptr(texture).text, static_cast<int>(mode), r,
        Forced(fail));
    return r;
}

SDL_bool SDL_IsTextInputActive(void)
{
    Enter(kIsTextInputActive);
    const SDL_bool r = Real<SDL_bool (*)()>(kIsTextInputActive)();
    Log("SDL_IsTextInputActive -> %d", static_cast<int>(r));
    return r;
}

void SDL_StartTextInput(void)
{
    Enter(kStartTextInput);
    Real<void (*)()>(kStartTextInput)();
    Log("SDL_StartTextInput");
}

} // extern "C"

// The frame buffer's allocation (the program's only one of this kind).
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    const bool fail = Enter(kNewArray);
    void* r =
        fail ? nullptr
             : Real<void* (*)(std::size_t, const std::nothrow_t&)>(kNewArray)(size, std::nothrow);
    Log("new[] %zu -> %s%s", size, Ptr(r).text, Forced(fail));
    return r;
}
