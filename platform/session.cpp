#include "platform/session.h"

#include <glowfield/image.h>
#include <glowfield/input.h>
#include <glowfield/random.h>
#include <glowfield/screen.h>
#include <glowfield/sdl.h>

#include "platform/picture_check.h"
#include "platform/script.h"
#include "platform/virtual_clock.h"
#include "platform/whole_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

static_assert(session::kCheckKey == CInput::kKeyF9, "F9 saves checks");

namespace session {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    bool started = false;
    bool active = false;
    bool headless = false;
    bool replaying = false;
    bool recording = false;
    bool updateExpected = false;
    std::uint64_t frames = 0; // presented so far

    // Replay.
    std::string scriptPath;
    std::string folder; // of the script, with its separator; "" for the current one
    script::Script script;
    std::vector<CImage> expected; // one a check, empty while updating them
    std::size_t nextEvent = 0;
    std::size_t nextPad = 0;
    std::size_t nextCheck = 0;
    bool quitFed = false;
    std::uint64_t quitFrame = 0; // frames presented when the quit went in
    bool drained = false;
    int limitSeconds = kDefaultLimitSeconds;
    Clock::time_point lastFrame;

    // Recording.
    std::string recordPath;
    std::string recorded;
    bool checkPending = false;
};

State g_state;

[[noreturn]] void Stop(const std::string& line)
{
    // This line says what went wrong; the end of the run adds nothing.
    g_state.replaying = false;
    std::fprintf(stderr, "glowfield: %s\n", line.c_str());
    std::fflush(stderr);
    std::exit(1);
}

void Say(const std::string& line)
{
    std::fprintf(stderr, "glowfield: %s\n", line.c_str());
    std::fflush(stderr);
}

// A variable's value; null when it is unset or empty.
const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A 1-or-0 switch, `otherwise` when unset.
bool Switch(const char* name, bool otherwise)
{
    const char* value = Variable(name);
    if (value == nullptr)
        return otherwise;
    const std::string v = value;
    if (v != "0" && v != "1")
        Stop(std::string(name) + " is 1 or 0");
    return v == "1";
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool Absolute(const std::string& path)
{
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() > 1 && path[1] == ':');
}

std::string PicturePath(const script::Check& check)
{
    return Absolute(check.picture) ? check.picture : g_state.folder + check.picture;
}

// "x.png" less its extension, for x.actual.png and x.diff.png.
std::string Stem(const std::string& path)
{
    const std::string extension = ".png";
    if (path.size() > extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
        return path.substr(0, path.size() - extension.size());
    return path;
}

std::string Where(const script::Check& check)
{
    return g_state.scriptPath + ":" + std::to_string(check.line);
}

void AtExit();

void StartReplay(const std::string& path)
{
    State& s = g_state;
    s.replaying = true;
    s.scriptPath = path;
    s.folder = FolderOf(path);
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error))
        Stop(error);
    if (!script::Parse(text, path, s.script, error))
        Stop(error);
    s.expected.resize(s.script.checks.size());
    if (!s.updateExpected) {
        for (std::size_t i = 0; i < s.script.checks.size(); ++i) {
            const script::Check& check = s.script.checks[i];
            if (!s.expected[i].LoadPng(PicturePath(check).c_str(), &error))
                Stop(Where(check) + ": " + error);
        }
    }
    if (const char* limit = Variable("GLOWFIELD_REPLAY_LIMIT")) {
        const int seconds = std::atoi(limit);
        if (seconds < 1 || seconds > 86400 || std::to_string(seconds) != limit)
            Stop("GLOWFIELD_REPLAY_LIMIT is a number of seconds, 1 ... 86400");
        s.limitSeconds = seconds;
    }
    g_random.FixSeed(s.script.seed);
    s.lastFrame = Clock::now();
}

void StartRecording(const std::string& path)
{
    State& s = g_state;
    // Found out now, so that the player hears of it before playing.
    std::string error;
    if (!CanWriteWholeFile(path, error)) {
        Say(error + "; the session is not recorded");
        return;
    }
    s.recording = true;
    s.recordPath = path;
    g_random.FixSeed(CRandom::kDefaultSeed);
    s.recorded = "# Glowfield input script: frame, then what happened; F9 added the checks.\n"
                 "seed " +
                 std::to_string(CRandom::kDefaultSeed) + "\n";
}

void WriteRecording()
{
    State& s = g_state;
    if (!s.recording)
        return;
    s.recording = false;
    std::string error;
    if (!WriteWholeFile(s.recordPath, s.recorded, error))
        Say(error);
}

// The replay's end: every check made, or the game ended before one.
void CheckEnd()
{
    State& s = g_state;
    if (!s.replaying || s.nextCheck >= s.script.checks.size())
        return;
    const script::Check& check = s.script.checks[s.nextCheck];
    s.replaying = false;
    Say(Where(check) + ": the game ended at frame " + std::to_string(s.frames) +
        ", before the check of frame " + std::to_string(check.frame));
    std::fflush(nullptr);
    std::_Exit(1);
}

void AtExit()
{
    WriteRecording();
    CheckEnd();
}

void SaveOrSay(const CImage& image, const std::string& path)
{
    std::string error;
    if (!image.SavePng(path.c_str(), &error))
        Say(error);
}

void RunCheck(const script::Check& check, const CImage& expected, const CColor* pixels,
              std::int32_t w, std::int32_t h)
{
    const std::string path = PicturePath(check);
    const CImage frame = FrameImage(pixels, w, h);
    if (g_state.updateExpected) {
        std::string error;
        if (!frame.SavePng(path.c_str(), &error))
            Stop(Where(check) + ": " + error);
        return;
    }
    const std::string frameName = "frame " + std::to_string(check.frame);
    const std::string actual = Stem(path) + ".actual.png";
    if (expected.Width() != w || expected.Height() != h) {
        SaveOrSay(frame, actual);
        Stop(Where(check) + ": " + frameName + " is " + std::to_string(w) + " x " +
             std::to_string(h) + " pixels, '" + path + "' " + std::to_string(expected.Width()) +
             " x " + std::to_string(expected.Height()));
    }
    CImage diff;
    const std::int64_t count = CountDifferences(frame, expected, check.tolerance, &diff);
    if (count <= check.allowed)
        return;
    const std::string diffPath = Stem(path) + ".diff.png";
    SaveOrSay(frame, actual);
    SaveOrSay(diff, diffPath);
    Stop(Where(check) + ": " + frameName + ": " + std::to_string(count) +
         (count == 1 ? " pixel differs" : " pixels differ") + " from '" + path + "' (" +
         std::to_string(check.allowed) + " allowed; see '" + actual + "' and '" + diffPath + "')");
}

void SaveCheck(const CColor* pixels, std::int32_t w, std::int32_t h)
{
    State& s = g_state;
    const std::string frame = std::to_string(s.frames);
    std::string base = s.recordPath.substr(FolderOf(s.recordPath).size());
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        base.erase(dot);
    const std::string name = base + "-" + frame + ".png";
    std::string error;
    if (!FrameImage(pixels, w, h).SavePng((FolderOf(s.recordPath) + name).c_str(), &error)) {
        Say(error + "; no check for frame " + frame);
        return;
    }
    s.recorded += "expect " + frame + " " + name + "\n";
    Say("frame " + frame + " saved as '" + FolderOf(s.recordPath) + name + "'");
}

// SDL2 reports the pointer in window points; the game reads buffer pixels,
// and a recording keeps those, the same at any window size.
bool Polled(SDL_Event& event)
{
    if (g_sdl.PollEvent(&event) == 0)
        return false;
    if (g_screen.window == nullptr)
        return true;
    if (event.type == SDL_MOUSEMOTION)
        g_screen.WindowToBuffer(event.motion.x, event.motion.y);
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        g_screen.WindowToBuffer(event.button.x, event.button.y);
    return true;
}

} // namespace

void Start()
{
    State& s = g_state;
    if (s.started)
        return;
    s.started = true;
    const char* replay = Variable("GLOWFIELD_REPLAY");
    const char* record = Variable("GLOWFIELD_RECORD");
    if (replay == nullptr && record == nullptr && Variable("GLOWFIELD_HEADLESS") == nullptr &&
        Variable("GLOWFIELD_UPDATE_EXPECTED") == nullptr)
        return;
    s.active = true;
    if (replay != nullptr && record != nullptr)
        Stop("GLOWFIELD_RECORD and GLOWFIELD_REPLAY cannot both be set");
    s.updateExpected = Switch("GLOWFIELD_UPDATE_EXPECTED", false);
    if (s.updateExpected && replay == nullptr)
        Stop("GLOWFIELD_UPDATE_EXPECTED needs GLOWFIELD_REPLAY");
    s.headless = Switch("GLOWFIELD_HEADLESS", replay != nullptr);
    if (replay != nullptr)
        StartReplay(replay);
    if (record != nullptr)
        StartRecording(record);
    // A recorded session waits for real, so that it can be played, but
    // reads the time its replay will read.
    g_virtualClock.on = s.headless || s.replaying || s.recording;
    g_virtualClock.paced = s.recording && !s.headless;
    std::atexit(AtExit);
}

bool Active()
{
    return g_state.active;
}

bool Headless()
{
    return g_state.headless;
}

void BeginUpdate()
{
    g_state.drained = false;
    CheckRealTime();
}

bool NextEvent(SDL_Event& event)
{
    State& s = g_state;
    if (!s.active)
        return Polled(event);
    if (s.replaying) {
        // A window still gets its events, which go nowhere.
        if (!s.headless && !s.drained) {
            SDL_Event dropped;
            while (g_sdl.PollEvent(&dropped) != 0) {
            }
            s.drained = true;
        }
        const std::vector<script::Event>& events = s.script.events;
        if (s.nextEvent < events.size() && events[s.nextEvent].frame <= s.frames) {
            event = events[s.nextEvent++].event;
            if (event.type == SDL_QUIT) {
                s.quitFed = true;
                s.quitFrame = s.frames;
            }
            return true;
        }
        // The script is over without a quit line of its own: the game is
        // asked to end as a closed window would ask it.
        if (!s.quitFed && !s.script.quits && s.nextEvent == events.size() &&
            s.frames >= s.script.lastFrame) {
            event = SDL_Event{};
            event.type = SDL_QUIT;
            s.quitFed = true;
            s.quitFrame = s.frames;
            return true;
        }
        return false;
    }
    while (Polled(event)) {
        if (s.recording) {
            if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
                event.key.keysym.scancode == kCheckKey) {
                // Kept from the game, which would not see it in the replay.
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0)
                    s.checkPending = true;
                continue;
            }
            const std::string line = script::Format(event);
            if (!line.empty())
                s.recorded += std::to_string(s.frames) + " " + line + "\n";
        }
        return true;
    }
    return false;
}

bool Replaying()
{
    return g_state.replaying;
}

bool NextPadEvent(bool starting, script::PadEvent& event)
{
    State& s = g_state;
    if (!s.replaying || s.nextPad >= s.script.pads.size())
        return false;
    const script::PadLine& line = s.script.pads[s.nextPad];
    if (line.frame > s.frames || (starting && line.pad.kind != script::PadEvent::kPresent))
        return false;
    event = line.pad;
    ++s.nextPad;
    return true;
}

void RecordPad(const script::PadEvent& event)
{
    State& s = g_state;
    if (s.recording)
        s.recorded += std::to_string(s.frames) + " " + script::Format(event) + "\n";
}

void Presented(const CColor* pixels, std::int32_t width, std::int32_t height)
{
    State& s = g_state;
    if (!s.active)
        return;
    ++s.frames;
    if (g_virtualClock.on)
        AdvanceVirtualClock();
    if (s.recording && s.checkPending && pixels != nullptr) {
        s.checkPending = false;
        SaveCheck(pixels, width, height);
    }
    if (!s.replaying)
        return;
    s.lastFrame = Clock::now();
    const std::vector<script::Check>& checks = s.script.checks;
    while (s.nextCheck < checks.size() && checks[s.nextCheck].frame == s.frames) {
        const script::Check& check = checks[s.nextCheck];
        if (pixels == nullptr)
            Stop(Where(check) + ": frame " + std::to_string(check.frame) +
                 " was presented without a frame buffer");
        RunCheck(check, s.expected[s.nextCheck], pixels, width, height);
        ++s.nextCheck;
    }
    // A game may draw one frame more after the quit request (its Update
    // came first); one that goes on after that ends here, every check made.
    if (s.quitFed && s.frames > s.quitFrame + 1)
        std::exit(0);
}

void End()
{
    State& s = g_state;
    // Both are done at most once: a second call, or the end of the
    // process, finds nothing left to do.
    if (!s.active)
        return;
    WriteRecording();
    CheckEnd();
}

void CheckRealTime()
{
    State& s = g_state;
    if (!s.replaying)
        return;
    const auto waited =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - s.lastFrame);
    if (waited.count() >= s.limitSeconds)
        Stop(s.scriptPath + ": no frame presented in " + std::to_string(s.limitSeconds) +
             " s of real time, after frame " + std::to_string(s.frames) + ": stopped");
}

} // namespace session
