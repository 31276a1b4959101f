#pragma once

#include <glowfield/color.h>

#include "platform/script.h"

#include <SDL.h>

#include <cstdint>

// How this run was asked to go, from the environment, read once at
// CScreen::Init:
//
//   GLOWFIELD_HEADLESS=1         a frame buffer and no window, renderer,
//                                texture or display; the virtual frame clock
//   GLOWFIELD_RECORD=file        every input event CInput::Update takes,
//                                written to `file` as an input script (see
//                                platform/script.h); F9 saves the frame as a
//                                PNG beside it and adds its check line
//   GLOWFIELD_REPLAY=file        the script's events in place of the
//                                system's, its checks made, on the virtual
//                                clock; headless unless GLOWFIELD_HEADLESS=0
//   GLOWFIELD_UPDATE_EXPECTED=1  a replay writes its checks' pictures
//                                instead of comparing them
//   GLOWFIELD_REPLAY_LIMIT=s     the seconds of real time a replay waits for
//                                a frame before it stops the game (10)
//
// With none of them set, every member below leaves the run as it always
// was: Update polls SDL2's queue, Present talks to SDL2, nothing else.
namespace session {

// The key that saves a check while a session is recorded.
constexpr std::int32_t kCheckKey = 66; // CInput::kKeyF9

constexpr int kDefaultLimitSeconds = 10;

// Reads the environment and, for a replay, the whole script and its
// pictures; a fault ends the process with one line and status 1, before
// the first frame.
void Start();
// Any of the variables is set.
bool Active();
// No window, renderer or texture: only the frame buffer.
bool Headless();

// CInput::Update's source of events. Begin once an Update, then Next until
// it is false: SDL2's queue, or the script's events of this frame.
void BeginUpdate();
bool NextEvent(SDL_Event& event);

// Gamepads. In a replay the script's pads stand in for the system's: the
// next of its pad lines due by this frame, false when there is none.
// `starting` (the game's first ask for pads) takes only the pads present
// then. While recording, RecordPad writes what a real pad did.
bool Replaying();
bool NextPadEvent(bool starting, script::PadEvent& event);
void RecordPad(const script::PadEvent& event);

// A frame has been presented: counted, the clock moved on, its check made.
void Presented(const CColor* pixels, std::int32_t width, std::int32_t height);

// From CScreen::Shutdown: the recording written, the replay's end checked.
void End();

// Stops a replay whose game has presented nothing for the limit's time.
void CheckRealTime();

} // namespace session
