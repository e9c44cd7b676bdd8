#include "hosts/desktop/DesktopWindow.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Director.h"
#include "game/app/AppDelegate.h"
#include "hosts/desktop/SimulatedJavaSide.h"
#include "hosts/desktop/WindowSystemEvents.h"

#include <utility>

namespace lagovine::desktop {
namespace {
bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_BACKSPACE;
}
} // namespace

SDL_Point SdlWindowSystem::size() const {
    SDL_Point p{0, 0};
    SDL_GetWindowSize(window_, &p.x, &p.y);
    return p;
}

bool SdlWindowSystem::leftButtonDown() const {
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

void SdlWindowSystem::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

DesktopWindow::DesktopWindow(WindowSystem& system, sol::Director& director, SimulatedJavaSide& java,
                             std::function<void(const std::string&)> say)
    : system_(system), director_(director), java_(java), say_(std::move(say)) {}

void DesktopWindow::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) pressAt(e.button.x, e.button.y);
        break;
    case SDL_SYSWMEVENT:
        // SDL drops this press (it still counts the button down): the press starts here,
        // where it was made, and the moves that follow drag it.
        if (sdlButtonStale_)
            if (auto press = leftPress(e.syswm.msg)) pressAt(press->x, press->y);
        break;
    case SDL_MOUSEMOTION:
        if (gameTouch_)
            director_.queueTouchMove(
                0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) release(e.button.x, e.button.y);
        break;
    case SDL_KEYDOWN:
        // Held, a key repeats its going down; only the first one is a press.
        if (!e.key.repeat && isBackKey(e.key.keysym.sym)) java_.backDown();
        break;
    case SDL_KEYUP:
        keyUp(e.key.keysym.sym);
        break;
    default:
        break;
    }
}

void DesktopWindow::windowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_EXPOSED) shown_ = true;
    if (e.event == SDL_WINDOWEVENT_MINIMIZED || e.event == SDL_WINDOWEVENT_HIDDEN) {
        if (shown_ && !background_) enterBackground();
    } else if (e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN ||
               e.event == SDL_WINDOWEVENT_EXPOSED) {
        if (background_) enterForeground();
    } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const SDL_Point size = system_.size();
        director_.setFrameSize({static_cast<float>(size.x), static_cast<float>(size.y)});
        java_.setWindowHeight(size.y);
    }
}

void DesktopWindow::enterBackground() {
    background_ = true;
    // A press on an overlay ends too.
    pressLost_ = java_.release() || gameTouch_;
    if (gameTouch_) director_.queueTouchCancel(0);
    gameTouch_ = false;
    director_.audio().pauseAll();
    applicationSlot()->applicationDidEnterBackground();
    say_("background");
}

void DesktopWindow::enterForeground() {
    background_ = false;
    // A button let go in the background leaves SDL counting it down: it swallows the next
    // press, and only that press's release comes through.
    sdlButtonStale_ = pressLost_ && system_.leftButtonDown();
    pressLost_ = false;
    applicationSlot()->applicationWillEnterForeground();
    director_.audio().resumeAll();
    say_("foreground");
}

void DesktopWindow::pressAt(int x, int y) {
    sdlButtonStale_ = false;
    const SDL_Point size = system_.size();
    if (java_.press(x, y, size.x, size.y)) return;
    say_("touch down " + std::to_string(x) + " " + std::to_string(y));
    director_.queueTouchDown(0, {static_cast<float>(x), static_cast<float>(y)});
    gameTouch_ = true;
}

void DesktopWindow::release(int x, int y) {
    // The release of a press SDL swallowed: a tap where it was let go.
    if (sdlButtonStale_) pressAt(x, y);
    if (java_.release()) return;
    if (gameTouch_) director_.queueTouchUp(0, {static_cast<float>(x), static_cast<float>(y)});
    gameTouch_ = false;
}

void DesktopWindow::keyUp(SDL_Keycode key) {
    if (isBackKey(key)) {
        // Under an overlay the key is the overlay's, not the hidden game's.
        if (java_.back()) return;
        director_.queueKeyReleased(key == SDLK_BACKSPACE ? sol::KeyCode::Backspace
                                                         : sol::KeyCode::Back);
    } else if (key == SDLK_F11) {
        fullscreen_ = !fullscreen_;
        system_.setFullscreen(fullscreen_);
    }
}

} // namespace lagovine::desktop
