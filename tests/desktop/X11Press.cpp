// Apart from the tests, since the window system's headers define names gtest uses.
#include "tests/desktop/X11Press.h"

#include <SDL_syswm.h>

namespace lagovine::desktop {

std::shared_ptr<SDL_SysWMmsg> x11LeftPress(int x, int y) {
    auto msg = std::make_shared<SDL_SysWMmsg>();
    msg->subsystem = SDL_SYSWM_X11;
    msg->msg.x11.event.type = ButtonPress;
    msg->msg.x11.event.xbutton.button = Button1;
    msg->msg.x11.event.xbutton.x = x;
    msg->msg.x11.event.xbutton.y = y;
    return msg;
}

} // namespace lagovine::desktop
