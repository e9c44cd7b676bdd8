// The desktop host: the game in a real window. Mouse as one touch, Escape and Backspace as
// the back key, minimised as background (sound paused), F11 fullscreen, and a simulated
// Java side for adverts, rewarded videos and the photo gallery. Frames drawn by the engine's
// software renderer at the density the window's size asks for (or --density) go straight onto
// the window's surface (no GL), stretched to the window; the game steps in fixed frames from
// the wall clock, as on the device.
#include "engine/audio/Audio.h"
#include "engine/core/Device.h"
#include "engine/platform/Director.h"
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/app/AppDelegate.h"
#include "hosts/common/ClassNames.h"
#include "hosts/common/GameProcess.h"
#include "hosts/desktop/DesktopPlatform.h"
#include "hosts/desktop/DesktopWindow.h"
#include "hosts/desktop/Overlays.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SimulatedJavaSide.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace lagovine::desktop;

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

// Pictures come and go with the scenes, megabytes each (a full-screen one is 22 MB at 3x).
// glibc keeps what they leave, in a heap for each thread that decoded some (up to 8 at once):
// 121 MB where the cleaning scene at 3x needs 60. Two heaps, and what the last scene left
// given back once the next has settled (its transition over, its pictures decoded), keep that
// near 68 MB; a scene's start still reuses the last scene's memory, where memory given back at
// once (a small fixed mmap threshold) cost twice the processor time there, to fresh pages.
constexpr int kHeaps = 2;
constexpr double kTrimAfter = 1.0; // game seconds after a scene change

void keepFewHeaps() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

void givePicturesBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Longest wall time caught up at once, in seconds.
constexpr double kLongestCatchUp = 1.0;

struct Options {
    std::string assets = "build/assets";
    std::string data;     // the user's data folder unless given
    std::string eventLog; // lines a test can read: scenes, touches, messages
    int width = 960, height = 640;
    int density = 0; // pixels per design point; 0: chosen from the window's size
};

std::string xdgFolder(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/" + fallback;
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
        } else if (a == "--density") {
            std::string text;
            if (!value(text)) return false;
            const std::optional<int> density = sol::parseDensity(text);
            if (!density) {
                std::fprintf(stderr,
                             "lagovine-desktop: --density wants 1, 2 or 3 (pixels per design "
                             "point), got \"%s\"\n",
                             text.c_str());
                return false;
            }
            o.density = *density;
        } else {
            return false;
        }
    }
    return o.width > 0 && o.height > 0;
}

double seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Whether two views of the Java side draw the same over the game.
bool sameOverlays(const SimulatedJavaSide::View& a, const SimulatedJavaSide::View& b) {
    return a.overlay == b.overlay && a.closable == b.closable && a.progress == b.progress &&
           a.question == b.question && a.answered == b.answered && a.banner == b.banner &&
           a.bannerHeight == b.bannerHeight && a.bannerMeasuredAt == b.bannerMeasuredAt;
}

// Events, steps and shown frames until the window closes or the game ends its process.
void play(SDL_Window* window, sol::Director& director, DesktopPlatform& platform,
          SimulatedJavaSide& java, EventLog& events, Uint64 started) {
    SdlWindowSystem system(window);
    DesktopWindow handler(system, director, java, [&](const std::string& s) { events.line(s); });
    // Drawn once per shown frame below, not once per step: catching up draws nothing. At the
    // pictures' density, so they are copied as they are; the window's stretch comes after.
    const sol::Size frame = sol::framePixels(director.designSize(), director.textures().density());
    sol::Renderer renderer(static_cast<int>(frame.width), static_cast<int>(frame.height));
    renderer.setDesignSize(director.designSize());
    FrameStretch stretch;
    HostPictures pictures(director.files());
    std::string lastScene;
    double trimAt = -1; // game time at which the last scene's pictures are given back
    bool drawn = false;
    bool repaint = true; // the whole frame goes to the window next time
    SimulatedJavaSide::View shownView;
    std::vector<SDL_Rect> rects;
    uint64_t presentedFrames = 0; // the renderer's frame count when the window last took one
    const Uint64 launched = SDL_GetPerformanceCounter();
    // Game time follows wall time in whole steps, as on the device and in the runner:
    // every timed step lands on the frame it lands on there.
    const double step = director.animationInterval();
    double owed = step; // wall time not yet stepped: the first frame is due at once
    Uint64 last = launched;
    while (!handler.quitAsked() && !platform.ended()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The window system lost or resized what the window showed: all of it again.
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_RESTORED))
                repaint = true;
            handler.handle(e);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = seconds(last, now);
        last = now;
        if (handler.inBackground()) {
            SDL_Delay(50); // no time passes in the background
            continue;
        }
        owed += elapsed;
        // A stall this long (a debugger, a suspended machine) is not caught up.
        if (owed > kLongestCatchUp) owed = step;
        bool stepped = false;
        while (owed >= step && !platform.ended()) {
            owed -= step;
            java.tick(step);
            director.stepFrame(step);
            stepped = true;
            platform.takeCapture(director, renderer);
            const std::string scene = lagovine::hosts::sceneClass(director.runningScene());
            if (scene != lastScene) {
                lastScene = scene;
                trimAt = director.time() + kTrimAfter;
                char clock[96];
                std::snprintf(clock, sizeof clock, " (game %.3f s, wall %.3f s)", director.time(),
                              seconds(launched, SDL_GetPerformanceCounter()));
                events.line("scene " + scene + clock);
            }
        }
        if (stepped) {
            // A capture drew frames of its own: what they composed never reached the window.
            if (renderer.stats().frames != presentedFrames) repaint = true;
            renderer.drawFrame(director);
            if (trimAt >= 0 && director.time() >= trimAt) {
                trimAt = -1;
                givePicturesBack();
            }
            presentedFrames = renderer.stats().frames;
            if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
                const SimulatedJavaSide::View view = java.view();
                // Only what the frame changed goes to the window, with the banner over it, while
                // the window is the frame's size and no advert or gate (which dims everything)
                // is up; anything else shows the whole frame.
                const bool whole = repaint || surface->w != renderer.width() ||
                                   surface->h != renderer.height() ||
                                   view.overlay != SimulatedJavaSide::Overlay::None ||
                                   !sameOverlays(view, shownView);
                repaint = false;
                shownView = view;
                if (whole) {
                    present(renderer, surface, stretch);
                    drawOverlays(surface, pictures, view);
                    SDL_UpdateWindowSurface(window);
                } else {
                    rects.clear();
                    for (const sol::PixelRect& r : renderer.damage())
                        rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
                    present(renderer, surface, rects);
                    for (const SDL_Rect& r : rects) {
                        SDL_SetClipRect(surface, &r);
                        drawOverlays(surface, pictures, view);
                    }
                    SDL_SetClipRect(surface, nullptr);
                    if (!rects.empty())
                        SDL_UpdateWindowSurfaceRects(window, rects.data(),
                                                     static_cast<int>(rects.size()));
                }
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
}

} // namespace

int main(int argc, char** argv) {
    const Uint64 started = SDL_GetPerformanceCounter();
    keepFewHeaps(); // before any thread starts
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: lagovine-desktop [--assets DIR] [--data DIR] [--event-log "
                             "FILE] [--size WxH] [--density 1|2|3]\n");
        return 2;
    }
    EventLog events(opt.eventLog);
    std::string data = opt.data.empty()
                           ? sol::device::writableFolder(lagovine::kPackage, lagovine::kDataFolder)
                           : opt.data;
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

    // For the player at the terminal, not the event log: where what the game keeps is.
    std::printf("lagovine-desktop: settings in %s/settings.db, photos saved to %s/\n", data.c_str(),
                gallery.c_str());
    std::fflush(stdout);
    SimulatedJavaSide java(gallery, data + "/GalleryImageName.png",
                           [&](const std::string& s) { events.line(s); });
    // Names resolve through the director's search paths, which start-up sets.
    auto resolve = [](const std::string& name) {
        const sol::Director* d = sol::Director::get();
        return d ? d->files().fullPath(name).value_or("") : std::string();
    };
    auto platform = std::make_unique<DesktopPlatform>(java, events);
    DesktopPlatform& host = *platform;
    lagovine::hosts::GameProcess game(
        {.store = [&] { return sol::openFileStore(data + "/settings.db"); },
         .audio = std::make_unique<SdlAudio>(resolve),
         .platform = std::move(platform),
         .java = &java});
    sol::Director& director = game.director();
    director.files().setAssetRoot(opt.assets);
    director.files().setWritablePath(data);
    const sol::Size screen{static_cast<float>(opt.width), static_cast<float>(opt.height)};
    director.setFrameSize(screen);
    // Chosen once, as a phone does at start-up: a window resized later is stretched to.
    const int density =
        opt.density ? opt.density : sol::densityForScreen(screen, sol::Director::kDefaultDesign);
    director.textures().setDensity(density);
    events.line("density " + std::to_string(density));
    java.setWindowHeight(opt.height);
    director.createView("thisGame");
    game.start();
    events.line("window open");
    play(window, director, host, java, events, started);
    return 0;
}
