// The window's events as the game meets them: the mouse as one touch, Escape and Backspace as
// the back key (its going down told to the overlay too, which counts only a press begun with
// its cross shown), minimised as the background, F11 fullscreen, a new size as the view's. A
// press goes to the simulated Java side's overlay on top, else to the game; the press state
// lives here, since the window system loses some of it:
// - a window hidden under a held button never hears its release: the press ends with the
//   background, as a phone cancels its touch when the game leaves the screen;
// - SDL then still counts the button down and swallows the next press (only its release comes
//   through); the window system's own event still shows that press, so it starts there.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace sol {
class Director;
}

namespace lagovine::desktop {

class SimulatedJavaSide;

// What the handler asks of the window itself; SdlWindowSystem is the real one, a test stands
// in for it.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // The window's size in pixels now.
    [[nodiscard]] virtual SDL_Point size() const = 0;
    // Whether SDL counts the left button down.
    [[nodiscard]] virtual bool leftButtonDown() const = 0;
    virtual void setFullscreen(bool on) = 0;
};

class SdlWindowSystem final : public WindowSystem {
public:
    explicit SdlWindowSystem(SDL_Window* window) : window_(window) {}
    [[nodiscard]] SDL_Point size() const override;
    [[nodiscard]] bool leftButtonDown() const override;
    void setFullscreen(bool on) override;

private:
    SDL_Window* window_;
};

class DesktopWindow {
public:
    // say: the event lines a tester follows ("touch down 10 20", "background").
    DesktopWindow(WindowSystem& system, sol::Director& director, SimulatedJavaSide& java,
                  std::function<void(const std::string&)> say);

    void handle(const SDL_Event& e);

    [[nodiscard]] bool quitAsked() const { return quit_; }
    // Minimised or hidden: no time passes and nothing is drawn.
    [[nodiscard]] bool inBackground() const { return background_; }

private:
    void windowEvent(const SDL_WindowEvent& e);
    void enterBackground();
    void enterForeground();
    void pressAt(int x, int y);
    void release(int x, int y);
    void keyUp(SDL_Keycode key);

    WindowSystem& system_;
    sol::Director& director_;
    SimulatedJavaSide& java_;
    std::function<void(const std::string&)> say_;
    bool quit_ = false;
    bool shown_ = false; // some window systems hide a new window once before it is first drawn
    bool background_ = false;
    bool fullscreen_ = false;
    bool gameTouch_ = false;      // the game has a press down, not yet let go
    bool pressLost_ = false;      // a press was cut short by the background
    bool sdlButtonStale_ = false; // SDL counts the button down after that press was let go unseen
};

} // namespace lagovine::desktop
