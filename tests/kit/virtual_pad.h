#pragma once

// SDL2's virtual joystick with the game controller layout, for the tests
// and test programs that need a real pad. SDL2's joystick support must be
// up (g_gamepads starts it on its first ask).

#include <SDL.h>

namespace testsupport {

// Plugs in a pad and opens it; null when SDL2 cannot (SDL_GetError says).
inline SDL_Joystick* PlugVirtualPad(const char* name)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    return device < 0 ? nullptr : SDL_JoystickOpen(device);
}

// Closes the pad and unplugs it; false when SDL2 could not unplug it.
inline bool UnplugVirtualPad(SDL_Joystick* joystick)
{
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            return SDL_JoystickDetachVirtual(i) == 0;
    }
    return false;
}

} // namespace testsupport
