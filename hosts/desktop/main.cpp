// The desktop host: the game in a real window. Mouse as one touch, Escape and Backspace as
// the back key, minimised as background (sound paused), F11 fullscreen, and a simulated
// Java side for adverts, rewarded videos and the photo gallery. Frames drawn by the engine's
// software renderer go straight onto the window's surface (no GL), stretched to the window;
// the game steps in fixed frames from the wall clock, as on the device.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/render/Capture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/app/AppDelegate.h"
#include "hosts/common/ClassNames.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SimulatedJavaSide.h"
#include "hosts/desktop/WindowSystemEvents.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using lagovine::desktop::SdlAudio;
using lagovine::desktop::SimulatedJavaSide;

namespace {

// SDL's window and SDL itself, let go on every way out of main: the window first, then SDL.
struct SdlWindowFree {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowFree>;

// Made after a successful SDL_Init.
struct SdlQuit {
    SdlQuit() = default;
    SdlQuit(const SdlQuit&) = delete;
    SdlQuit& operator=(const SdlQuit&) = delete;
    ~SdlQuit() { SDL_Quit(); }
};

// Longest wall time caught up at once, in seconds.
constexpr double kLongestCatchUp = 1.0;

struct Options {
    std::string assets = "build/assets";
    std::string data;     // the user's data folder unless given
    std::string eventLog; // lines a test can read: scenes, touches, messages
    int width = 960, height = 640;
};

std::string xdgFolder(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/" + fallback;
}

// The events a tester (or the window test) follows.
class EventLog {
public:
    explicit EventLog(const std::string& path) {
        if (!path.empty()) out_.open(path, std::ios::app);
    }
    void line(const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        if (out_) out_ << text << std::endl;
    }

private:
    std::ofstream out_;
};

class DesktopPlatform final : public sol::Platform {
public:
    DesktopPlatform(SimulatedJavaSide& java, EventLog& log) : java_(java), log_(log) {}
    void openURL(const std::string& url) override { java_.showStoreLink(url); }
    void endProcess(int status) override {
        log_.line("process ends with status " + std::to_string(status));
        exitStatus = status;
    }
    void captureScreen(const std::string& path,
                       std::function<void(bool, const std::string&)> done) override {
        pendingCapture = path;
        pendingDone = std::move(done);
    }
    int exitStatus = -1;
    std::string pendingCapture;
    std::function<void(bool, const std::string&)> pendingDone;

private:
    SimulatedJavaSide& java_;
    EventLog& log_;
};

// Pictures of the host's own overlays, decoded once, in straight alpha as SDL blends.
class HostPictures {
public:
    explicit HostPictures(const sol::FileUtils& files) : files_(files) {}
    ~HostPictures() {
        for (auto& [n, s] : surfaces_)
            if (s) SDL_FreeSurface(s);
    }
    HostPictures(const HostPictures&) = delete;
    HostPictures& operator=(const HostPictures&) = delete;
    SDL_Surface* get(const std::string& name) {
        if (auto it = surfaces_.find(name); it != surfaces_.end()) return it->second;
        SDL_Surface* s = nullptr;
        if (auto bytes = files_.readAsset(name)) {
            if (auto img = sol::decodePng(*bytes)) {
                s = SDL_CreateRGBSurfaceWithFormat(0, img->width, img->height, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
                if (s) {
                    for (int y = 0; y < img->height; ++y) {
                        auto* row =
                            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s->pitch);
                        for (int x = 0; x < img->width; ++x)
                            row[x] = straight(img->pixels[static_cast<size_t>(y) * img->width + x]);
                    }
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                }
            }
        }
        if (!s) sol::reportAssetProblem("desktop: host picture %s missing", name.c_str());
        surfaces_[name] = s;
        return s;
    }

private:
    static uint32_t straight(uint32_t px) {
        const uint32_t a = px >> 24;
        auto un = [a](uint32_t c) {
            return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0;
        };
        return a << 24 | un(px >> 16 & 0xff) << 16 | un(px >> 8 & 0xff) << 8 | un(px & 0xff);
    }
    const sol::FileUtils& files_;
    std::map<std::string, SDL_Surface*> surfaces_;
};

SDL_Rect rect(SimulatedJavaSide::Box b) {
    return {b.x, b.y, b.w, b.h};
}

void fill(SDL_Surface* s, SDL_Rect r, uint8_t red, uint8_t green, uint8_t blue) {
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

// The window's pixels darkened, as black at alpha over them would.
void dim(SDL_Surface* s, uint8_t alpha) {
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return;
    const uint32_t keep = 255 - alpha;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t px = row[x];
            // Every byte scaled alike; the window's alpha byte, if any, is not looked at.
            const uint32_t rb = ((px & 0x00ff00ff) * keep + 0x00800080) >> 8 & 0x00ff00ff;
            const uint32_t ag = ((px >> 8 & 0x00ff00ff) * keep + 0x00800080) & 0xff00ff00;
            row[x] = rb | ag;
        }
    }
}

void blit(HostPictures& pics, const char* name, SDL_Surface* window, SDL_Rect to) {
    if (SDL_Surface* s = pics.get(name)) SDL_BlitScaled(s, nullptr, window, &to);
}

void drawOverlays(SDL_Surface* window, HostPictures& pics, const SimulatedJavaSide::View& v) {
    using Overlay = SimulatedJavaSide::Overlay;
    const int w = window->w, h = window->h;
    if (v.banner && v.bannerHeight > 0) {
        const SimulatedJavaSide::Box strip = v.bannerBox(w, h);
        blit(pics, "desktop/banner.png", window, {strip.x, strip.y, strip.w, strip.h});
    }
    if (v.overlay == Overlay::None) return;
    dim(window, 140);
    const char* picture = v.overlay == Overlay::Interstitial ? "desktop/interstitial.png"
                          : v.overlay == Overlay::Rewarded   ? "desktop/rewarded.png"
                          : v.overlay == Overlay::Gate       ? "desktop/gate.png"
                                                             : "desktop/storelink.png";
    SDL_Rect panel = rect(SimulatedJavaSide::panelBox(v.overlay, w, h));
    blit(pics, picture, window, panel);
    if (v.overlay == Overlay::Rewarded) {
        SDL_Rect bar{panel.x + panel.w / 10, panel.y + panel.h * 3 / 4, panel.w * 8 / 10,
                     panel.h / 30 + 4};
        fill(window, bar, 200, 230, 201);
        bar.w = static_cast<int>(bar.w * v.progress);
        fill(window, bar, 46, 125, 50);
    }
    if (v.overlay == Overlay::Gate) {
        // Under the hold button, a bar fills while it is held.
        SDL_Rect hold = rect(SimulatedJavaSide::holdBox(w, h));
        blit(pics, "desktop/hold.png", window, hold);
        SDL_Rect bar{hold.x, hold.y + hold.h + h * 4 / 640, hold.w, h * 10 / 640 + 1};
        fill(window, bar, 187, 222, 251);
        bar.w = static_cast<int>(bar.w * v.progress);
        fill(window, bar, 21, 101, 192);
    }
    if (v.closable)
        blit(pics, "desktop/close.png", window, rect(SimulatedJavaSide::closeBox(v.overlay, w, h)));
}

// The game's frame on the window's own surface (no GL): copied when the sizes agree,
// stretched bilinearly otherwise.
void present(const sol::Renderer& renderer, SDL_Surface* window) {
    // The frame is opaque, so its bits read the same as the window's usual XRGB.
    const Uint32 format = window->format->format == SDL_PIXELFORMAT_RGB888
                              ? SDL_PIXELFORMAT_RGB888
                              : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(renderer.pixels()), renderer.width(), renderer.height(), 32,
        renderer.width() * 4, format);
    if (!frame) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (window->w == frame->w && window->h == frame->h) {
        SDL_BlitSurface(frame, nullptr, window, nullptr);
    } else if (window->format->format == format) {
        SDL_SoftStretchLinear(frame, nullptr, window, nullptr);
    } else {
        SDL_BlitScaled(frame, nullptr, window, nullptr);
    }
    SDL_FreeSurface(frame);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string size;
        if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--data") {
            if (!value(o.data)) return false;
        } else if (a == "--event-log") {
            if (!value(o.eventLog)) return false;
        } else if (a == "--size") {
            if (!value(size) || std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2)
                return false;
        } else {
            return false;
        }
    }
    return o.width > 0 && o.height > 0;
}

} // namespace

int main(int argc, char** argv) {
    const Uint64 started = SDL_GetPerformanceCounter();
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: lagovine-desktop [--assets DIR] [--data DIR] [--event-log "
                             "FILE] [--size WxH]\n");
        return 2;
    }
    EventLog events(opt.eventLog);
    std::string data = opt.data.empty() ? sol::device::writableFolder() : opt.data;
    if (data.size() > 1 && data.back() == '/') data.pop_back();
    const std::string gallery = xdgFolder("XDG_PICTURES_DIR", "Pictures") + "/lagovine";
    std::error_code ec;
    fs::create_directories(data, ec);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "lagovine-desktop: cannot start the window system (%s)\n",
                     SDL_GetError());
        return 1;
    }
    // The game draws in software: the window's own surface shows it, with no GL stack loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window system's own events: the one place a press SDL swallows still shows.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const SdlQuit sdlShutdown; // made before the window, so it runs after the window is gone
    const SdlWindow owned(SDL_CreateWindow("lagovine: a day at the pool", SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                                           SDL_WINDOW_RESIZABLE));
    SDL_Window* window = owned.get();
    if (!window || !SDL_GetWindowSurface(window)) {
        std::fprintf(stderr, "lagovine-desktop: cannot open a window (%s)\n", SDL_GetError());
        return 1;
    }

    sol::Store::install(sol::openFileStore(data + "/settings.db"));
    SimulatedJavaSide java(gallery, data + "/GalleryImageName.png",
                           [&](const std::string& s) { events.line(s); });
    lagovine::setJavaPeer(&java);
    {
        // Names resolve through the director's search paths, which start-up sets.
        auto resolve = [](const std::string& name) {
            const sol::Director* d = sol::Director::get();
            return d ? d->files().fullPath(name).value_or("") : std::string();
        };
        auto platform = std::make_unique<DesktopPlatform>(java, events);
        DesktopPlatform* platformPtr = platform.get();
        auto director = std::make_unique<sol::Director>(std::make_unique<SdlAudio>(resolve),
                                                        std::move(platform));
        director->files().setAssetRoot(opt.assets);
        director->files().setWritablePath(data);
        director->setFrameSize({static_cast<float>(opt.width), static_cast<float>(opt.height)});
        java.setWindowHeight(opt.height);
        director->createView("thisGame");
        // Drawn once per shown frame below, not once per step: catching up draws nothing.
        sol::Renderer renderer(960, 640);
        HostPictures pictures(director->files());

        lagovine::nativeEntry(nullptr);
        lagovine::applicationSlot()->applicationDidFinishLaunching();
        events.line("window open");

        std::string lastScene;
        bool shown = false, minimised = false, fullscreen = false, quit = false, drawn = false;
        // The press the game has (down, not yet let go); a press cut short by the background;
        // SDL counting the button down after that press was let go unseen.
        bool gameTouch = false, pressLost = false, sdlButtonStale = false;
        // A press goes to the overlay on top, else to the game.
        auto pressAt = [&](int x, int y, int w, int h) {
            sdlButtonStale = false;
            if (java.press(x, y, w, h)) return;
            events.line("touch down " + std::to_string(x) + " " + std::to_string(y));
            director->queueTouchDown(0, {static_cast<float>(x), static_cast<float>(y)});
            gameTouch = true;
        };
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 launched = SDL_GetPerformanceCounter();
        auto seconds = [&](Uint64 from, Uint64 to) {
            return static_cast<double>(to - from) / frequency;
        };
        // Game time follows wall time in whole steps, as on the device and in the runner:
        // every timed step lands on the frame it lands on there.
        const double step = director->animationInterval();
        double owed = step; // wall time not yet stepped: the first frame is due at once
        Uint64 last = launched;
        while (!quit && platformPtr->exitStatus < 0) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) shown = true;
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                        e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        // Some window systems hide a new window once before it is first drawn.
                        if (shown && !minimised) {
                            minimised = true;
                            // A window hidden under a held button never hears its release:
                            // the press ends here, as a phone cancels its touch when the game
                            // leaves the screen, and a grown-up gate held is let go.
                            pressLost = java.release() || gameTouch;
                            if (gameTouch) director->queueTouchCancel(0);
                            gameTouch = false;
                            director->audio().pauseAll();
                            lagovine::applicationSlot()->applicationDidEnterBackground();
                            events.line("background");
                        }
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                               e.window.event == SDL_WINDOWEVENT_SHOWN ||
                               e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        if (minimised) {
                            minimised = false;
                            // SDL still counts the button down when it was let go in the
                            // background, and then swallows the next press: only its release
                            // comes through.
                            sdlButtonStale = pressLost && (SDL_GetMouseState(nullptr, nullptr) &
                                                           SDL_BUTTON_LMASK);
                            pressLost = false;
                            lagovine::applicationSlot()->applicationWillEnterForeground();
                            director->audio().resumeAll();
                            events.line("foreground");
                        }
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GetWindowSize(window, &w, &h);
                        director->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
                        java.setWindowHeight(h);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) pressAt(e.button.x, e.button.y, w, h);
                    break;
                case SDL_SYSWMEVENT:
                    // SDL drops this press (it still counts the button down): the press
                    // starts here, where it was made, and the moves that follow drag it.
                    if (sdlButtonStale)
                        if (auto press = lagovine::desktop::leftPress(e.syswm.msg))
                            pressAt(press->x, press->y, w, h);
                    break;
                case SDL_MOUSEMOTION:
                    if (gameTouch)
                        director->queueTouchMove(
                            0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    // The release of a press SDL swallowed: a tap where it was let go.
                    if (sdlButtonStale) pressAt(e.button.x, e.button.y, w, h);
                    if (java.release()) break;
                    if (gameTouch)
                        director->queueTouchUp(
                            0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    gameTouch = false;
                    break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                        e.key.keysym.sym == SDLK_BACKSPACE) {
                        // Under an overlay the key is the overlay's, not the hidden game's.
                        if (java.back()) break;
                        director->queueKeyReleased(e.key.keysym.sym == SDLK_BACKSPACE
                                                       ? sol::KeyCode::Backspace
                                                       : sol::KeyCode::Back);
                    } else if (e.key.keysym.sym == SDLK_F11) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(window,
                                                fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                    break;
                default:
                    break;
                }
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const double elapsed = seconds(last, now);
            last = now;
            if (minimised) {
                SDL_Delay(50); // no time passes in the background
                continue;
            }
            owed += elapsed;
            // A stall this long (a debugger, a suspended machine) is not caught up.
            if (owed > kLongestCatchUp) owed = step;
            bool stepped = false;
            while (owed >= step && platformPtr->exitStatus < 0) {
                owed -= step;
                java.tick(step);
                director->stepFrame(step);
                stepped = true;
                if (!platformPtr->pendingCapture.empty()) {
                    const std::string path = platformPtr->pendingCapture;
                    platformPtr->pendingCapture.clear();
                    const bool ok = sol::captureToPng(*director, renderer, path);
                    if (auto done = std::move(platformPtr->pendingDone)) done(ok, path);
                }
                const std::string scene = lagovine::hosts::sceneClass(director->runningScene());
                if (scene != lastScene) {
                    lastScene = scene;
                    char clock[96];
                    std::snprintf(clock, sizeof clock, " (game %.3f s, wall %.3f s)",
                                  director->time(), seconds(launched, SDL_GetPerformanceCounter()));
                    events.line("scene " + scene + clock);
                }
            }
            if (stepped) {
                renderer.drawFrame(*director);
                if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
                    present(renderer, surface);
                    drawOverlays(surface, pictures, java.view());
                    SDL_UpdateWindowSurface(window);
                    if (!drawn) {
                        drawn = true;
                        char first[64];
                        std::snprintf(first, sizeof first, "first frame shown after %.0f ms",
                                      seconds(started, SDL_GetPerformanceCounter()) * 1000);
                        events.line(first);
                    }
                }
            }
            // Sleep until the next step is due.
            const double wait = step - owed - seconds(now, SDL_GetPerformanceCounter());
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        lagovine::setJavaPeer(nullptr);
        lagovine::applicationSlot().reset();
        director.reset();
    }
    return 0;
}
