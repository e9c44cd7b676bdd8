// The desktop host: the game in a real window. Mouse as one touch, Escape and Backspace as
// the back key, minimised as background (sound paused), F11 fullscreen, and a simulated
// Java side for adverts, rewarded videos and the photo gallery.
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

// Pictures of the host's own overlays, uploaded once.
class HostPictures {
public:
    HostPictures(SDL_Renderer* r, const sol::FileUtils& files) : r_(r), files_(files) {}
    ~HostPictures() {
        for (auto& [n, t] : textures_)
            if (t) SDL_DestroyTexture(t);
    }
    SDL_Texture* get(const std::string& name) {
        if (auto it = textures_.find(name); it != textures_.end()) return it->second;
        SDL_Texture* t = nullptr;
        if (auto bytes = files_.readAsset(name)) {
            if (auto img = sol::decodePng(*bytes)) {
                t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      img->width, img->height);
                if (t) {
                    SDL_UpdateTexture(t, nullptr, img->pixels.data(), img->width * 4);
                    SDL_SetTextureBlendMode(
                        t, SDL_ComposeCustomBlendMode(
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
                }
            }
        }
        if (!t) sol::reportAssetProblem("desktop: host picture %s missing", name.c_str());
        textures_[name] = t;
        return t;
    }

private:
    SDL_Renderer* r_;
    const sol::FileUtils& files_;
    std::map<std::string, SDL_Texture*> textures_;
};

SDL_Rect rect(SimulatedJavaSide::Box b) {
    return {b.x, b.y, b.w, b.h};
}

void drawOverlays(SDL_Renderer* r, HostPictures& pics, const SimulatedJavaSide::View& v, int w,
                  int h) {
    using Overlay = SimulatedJavaSide::Overlay;
    if (v.banner && v.bannerHeight > 0) {
        SDL_Rect strip{0, 0, w, v.bannerHeight};
        SDL_RenderCopy(r, pics.get("desktop/banner.png"), nullptr, &strip);
    }
    if (v.overlay == Overlay::None) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 140);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderFillRect(r, &all);
    const char* picture = v.overlay == Overlay::Interstitial ? "desktop/interstitial.png"
                          : v.overlay == Overlay::Rewarded   ? "desktop/rewarded.png"
                          : v.overlay == Overlay::Gate       ? "desktop/gate.png"
                                                             : "desktop/storelink.png";
    SDL_Rect panel = rect(SimulatedJavaSide::panelBox(v.overlay, w, h));
    SDL_RenderCopy(r, pics.get(picture), nullptr, &panel);
    if (v.overlay == Overlay::Rewarded) {
        SDL_Rect bar{panel.x + panel.w / 10, panel.y + panel.h * 3 / 4, panel.w * 8 / 10,
                     panel.h / 30 + 4};
        SDL_SetRenderDrawColor(r, 200, 230, 201, 255);
        SDL_RenderFillRect(r, &bar);
        bar.w = static_cast<int>(bar.w * v.progress);
        SDL_SetRenderDrawColor(r, 46, 125, 50, 255);
        SDL_RenderFillRect(r, &bar);
    }
    if (v.overlay == Overlay::Gate) {
        // Under the hold button, a bar fills while it is held.
        SDL_Rect hold = rect(SimulatedJavaSide::holdBox(w, h));
        SDL_RenderCopy(r, pics.get("desktop/hold.png"), nullptr, &hold);
        SDL_Rect bar{hold.x, hold.y + hold.h + h * 4 / 640, hold.w, h * 10 / 640 + 1};
        SDL_SetRenderDrawColor(r, 187, 222, 251, 255);
        SDL_RenderFillRect(r, &bar);
        bar.w = static_cast<int>(bar.w * v.progress);
        SDL_SetRenderDrawColor(r, 21, 101, 192, 255);
        SDL_RenderFillRect(r, &bar);
    }
    if (v.closable) {
        SDL_Rect c = rect(SimulatedJavaSide::closeBox(v.overlay, w, h));
        SDL_RenderCopy(r, pics.get("desktop/close.png"), nullptr, &c);
    }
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
    SDL_Window* window =
        SDL_CreateWindow("lagovine: a day at the pool", SDL_WINDOWPOS_CENTERED,
                         SDL_WINDOWPOS_CENTERED, opt.width, opt.height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* sdl =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!sdl && window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        std::fprintf(stderr, "lagovine-desktop: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Texture* screen =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 960, 640);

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
        sol::Renderer renderer(960, 640);
        director->setRenderer(&renderer);
        HostPictures pictures(sdl, director->files());

        lagovine::nativeEntry(nullptr);
        lagovine::applicationSlot()->applicationDidFinishLaunching();
        events.line("window open");

        std::string lastScene;
        bool shown = false, minimised = false, fullscreen = false, quit = false;
        Uint64 last = SDL_GetPerformanceCounter();
        while (!quit && platformPtr->exitStatus < 0) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdl, &w, &h);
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
                            director->audio().pauseAll();
                            lagovine::applicationSlot()->applicationDidEnterBackground();
                            events.line("background");
                        }
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                               e.window.event == SDL_WINDOWEVENT_SHOWN ||
                               e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        if (minimised) {
                            minimised = false;
                            lagovine::applicationSlot()->applicationWillEnterForeground();
                            director->audio().resumeAll();
                            events.line("foreground");
                        }
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GetRendererOutputSize(sdl, &w, &h);
                        director->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
                        java.setWindowHeight(h);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    if (java.press(e.button.x, e.button.y, w, h)) break;
                    events.line("touch down " + std::to_string(e.button.x) + " " +
                                std::to_string(e.button.y));
                    director->queueTouchDown(
                        0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK)
                        director->queueTouchMove(
                            0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && !java.release())
                        director->queueTouchUp(
                            0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                        director->queueKeyReleased(sol::KeyCode::Back);
                    } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                        director->queueKeyReleased(sol::KeyCode::Backspace);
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
            const double dt =
                std::min(0.1, static_cast<double>(now - last) / SDL_GetPerformanceFrequency());
            last = now;
            if (minimised) {
                SDL_Delay(50);
                continue;
            }
            java.tick(dt);
            director->stepFrame(dt);
            if (!platformPtr->pendingCapture.empty()) {
                const std::string path = platformPtr->pendingCapture;
                platformPtr->pendingCapture.clear();
                const bool ok = sol::captureToPng(*director, renderer, path);
                if (auto done = std::move(platformPtr->pendingDone)) done(ok, path);
            }
            const std::string scene = lagovine::hosts::sceneClass(director->runningScene());
            if (scene != lastScene) {
                lastScene = scene;
                events.line("scene " + scene);
            }
            SDL_UpdateTexture(screen, nullptr, renderer.pixels(), renderer.width() * 4);
            SDL_RenderClear(sdl);
            SDL_RenderCopy(sdl, screen, nullptr,
                           nullptr); // exact fit: the design area fills the window
            drawOverlays(sdl, pictures, java.view(), w, h);
            SDL_RenderPresent(sdl);
            // Headroom for the fixed 30 fps the game asks for.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                                 SDL_GetPerformanceFrequency();
            const double wait = director->animationInterval() - spent;
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        lagovine::setJavaPeer(nullptr);
        lagovine::applicationSlot().reset();
        director.reset();
    }
    SDL_DestroyTexture(screen);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
