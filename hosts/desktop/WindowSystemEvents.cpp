/*
 * Picks a left button press out of a raw X11 event; in a build without SDL's X11 driver it finds
 * none, whatever the message.
 */
#include "hosts/desktop/WindowSystemEvents.h"

#include <SDL_syswm.h>

namespace lagovine::desktop {

std::optional<PressPoint> leftPress(const SDL_SysWMmsg* msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (msg && msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& e = msg->msg.x11.event;
        if (e.type == ButtonPress && e.xbutton.button == Button1)
            return PressPoint{e.xbutton.x, e.xbutton.y};
    }
#else
    (void)msg;
#endif
    return std::nullopt;
}

} // namespace lagovine::desktop
