// What SDL keeps to itself of the window system's own events (SDL_SYSWMEVENT). Apart from
// the window's handler, since the window system's headers define names the rest of the host uses.
#pragma once

#include <SDL.h>

#include <optional>

namespace lagovine::desktop {

struct PressPoint {
    int x = 0, y = 0; // in window pixels
};

// The left button's press carried by a window system event, or none: SDL drops such a press
// when it still counts the button down from a release it never heard.
std::optional<PressPoint> leftPress(const SDL_SysWMmsg* msg);

} // namespace lagovine::desktop
