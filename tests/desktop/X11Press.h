// The X11 window system's own event of a left press, as SDL passes such events on.
#pragma once

#include <SDL.h>

#include <memory>

namespace lagovine::desktop {

std::shared_ptr<SDL_SysWMmsg> x11LeftPress(int x, int y);

} // namespace lagovine::desktop
