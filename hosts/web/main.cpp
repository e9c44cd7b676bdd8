// The browser host: the game in a web page. The page (page.js) owns the canvas, the pointer,
// the keys, the page's visibility, Web Audio, the browser's storage and the simulated Java
// side (javaside.js); this file is the game's side of it. The page chooses the density from the
// canvas's size in device pixels and loads that density's pack; the engine's software renderer
// draws the frame at the density's size and only what it composed anew is copied onto the
// canvas, which the browser scales over the whole window. The game steps in fixed frames from
// the wall clock, on the browser's animation frames, as on a device.
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/AppDelegate.h"
#include "game/bridge/JavaPeer.h"
#include "game/bridge/NativeCall.h"
#include "hosts/common/ClassNames.h"
#include "hosts/common/FrameLoopPlatform.h"
#include "hosts/common/GameProcess.h"
#include "hosts/common/GrownUpGate.h"
#include "hosts/web/WebAudio.h"
#include "hosts/web/WebStore.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lagovine::web {
namespace {

constexpr const char* kAssets = "/assets"; // where the page's loader puts the pack
constexpr const char* kData = "/data";     // the game's writable folder, for this visit
// Longest wall time caught up at once, in seconds.
constexpr double kLongestCatchUp = 1.0;
constexpr int kFinger = 0;

EM_JS(int, pageDensity, (), { return Module.page.density; });
EM_JS(void, pageStart, (void* handle, int width, int height, const char* photo),
      { Module.page.start(handle, width, height, UTF8ToString(photo)); });
// The frame in canvas bytes and the rectangles of it to put on the canvas (x, y, w, h each).
EM_JS(void, pagePresent, (const uint32_t* rgba, int width, int height, const int* rects, int count),
      {
          Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                              height, HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
      });
// Times in ms: medians, and means (the browser's clock ticks in steps of up to 0.1 ms, which
// a mean over many frames sees through); a present is the conversion, then the canvas's put.
EM_JS(void, pageTimings,
      (double drawMs, double drawMeanMs, double presentMs, double presentMeanMs,
       double convertMeanMs, double putMeanMs, double frames, double rects, double presentedPixels,
       double wholePixels),
      {
          Module.page.timings = {drawMs,    drawMeanMs, presentMs, presentMeanMs,   convertMeanMs,
                                 putMeanMs, frames,     rects,     presentedPixels, wholePixels};
      });
EM_JS(void, pageWholeFrame, (const uint32_t* rgba, int width, int height), {
    Module.page.wholeFrame = new ImageData(
        new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice(), width, height);
});
EM_JS(void, pageScene, (const char* name, int settled),
      { Module.page.scene(UTF8ToString(name), !!settled); });
EM_JS(void, pageNode, (int found, float x, float y, int visible),
      { Module.page.node = found ? {x, y, visible : !!visible} : null; });
EM_JS(void, pageGateLayout, (const char* json),
      { Module.page.java.gateLayout(JSON.parse(UTF8ToString(json))); });
EM_JS(void, pageGateAsked, (const char* words, int first, int second, int third), {
    Module.page.java.gateAsked(UTF8ToString(words), [ first, second, third ]);
});
EM_JS(void, pageJavaMessage, (const char* json), { Module.page.java.receive(UTF8ToString(json)); });
EM_JS(void, pageOpenLink, (const char* url), { Module.page.java.openLink(UTF8ToString(url)); });
EM_JS(void, pageEnded, (int status), { Module.page.ended(status); });

// Messages to the Java side go to the page's, which answers later through page_native_call.
class PageJavaPeer final : public JavaPeer {
public:
    void receiveCppMessage(const std::string& json) override { pageJavaMessage(json.c_str()); }
};

class PagePlatform final : public hosts::FrameLoopPlatform {
public:
    void openURL(const std::string& url) override { pageOpenLink(url.c_str()); }

private:
    void tellEnd(int status) override { sol::log("process ends with status %d", status); }
};

// A run of timings in milliseconds, for the page's figures: the median and the mean.
class Timings {
public:
    struct Summary {
        double median = 0, mean = 0;
    };
    void add(double ms) { values_.push_back(ms); }
    Summary take() {
        if (values_.empty()) return {};
        std::nth_element(values_.begin(), values_.begin() + values_.size() / 2, values_.end());
        const Summary s{values_[values_.size() / 2],
                        std::accumulate(values_.begin(), values_.end(), 0.0) / values_.size()};
        values_.clear();
        return s;
    }
    [[nodiscard]] size_t count() const { return values_.size(); }

private:
    std::vector<double> values_;
};

// The frame is opaque ARGB in words; the canvas takes RGBA in bytes.
void toCanvasBytes(const uint32_t* from, uint32_t* to, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t px = from[i];
        to[i] = 0xff000000u | (px & 0x0000ff00u) | (px >> 16 & 0xffu) | (px & 0xffu) << 16;
    }
}

// The density the page chose for the canvas (it loaded that density's pack).
int chosenDensity() {
    const int density = pageDensity();
    if (density >= 1 && density <= sol::kMaxDensity) return density;
    sol::log("page: density %d is not 1, 2 or 3; drawing at 1", density);
    return 1;
}

sol::Renderer frameRenderer(int density) {
    const sol::Size frame = sol::framePixels(sol::Director::kDefaultDesign, density);
    return sol::Renderer(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

// Names resolve through the director's search paths, which start-up sets.
std::string resolveAsset(const std::string& name) {
    const sol::Director* d = sol::Director::get();
    return d ? d->files().fullPath(name).value_or("") : std::string();
}

class Page {
public:
    Page() : process_(parts(peer_, platform_)), director_(process_.director()) {
        std::error_code ec;
        std::filesystem::create_directories(kData, ec);
        director_.files().setAssetRoot(kAssets);
        director_.files().setWritablePath(kData);
        // Kept until the page is reloaded, as a phone keeps it for the process: the browser
        // scales the canvas to any later size.
        director_.textures().setDensity(density_);
        sol::log("page: density %d, a frame of %d x %d pixels", density_, renderer_.width(),
                 renderer_.height());
        // Touches come in canvas pixels, the frame's own.
        director_.setFrameSize(
            {static_cast<float>(renderer_.width()), static_cast<float>(renderer_.height())});
        director_.createView("thisGame");
        canvas_.resize(static_cast<size_t>(renderer_.width()) * renderer_.height());
        const std::string photo =
            director_.files().writablePath() + GamePlaySceneDressUp::kPhotoFile;
        pageStart(this, renderer_.width(), renderer_.height(), photo.c_str());
        reportGateLayout();
        process_.start();
        last_ = emscripten_get_now() / 1000;
    }

    // One animation frame of the browser: the steps that are due, then one frame drawn.
    void frame() {
        const double now = emscripten_get_now() / 1000;
        const double elapsed = now - last_;
        last_ = now;
        if (hidden_ || platform_->ended()) return;
        const double step = director_.animationInterval();
        owed_ += elapsed;
        // A stall this long (a debugger, a tab the browser froze) is not caught up.
        if (owed_ > kLongestCatchUp) owed_ = step;
        bool stepped = false;
        while (owed_ >= step && !platform_->ended()) {
            owed_ -= step;
            director_.stepFrame(step);
            stepped = true;
            afterStep();
        }
        if (platform_->ended()) {
            pageEnded(platform_->exitStatus());
            return;
        }
        if (stepped) draw();
    }

    // Pointer events as the one finger, in frame pixels; phase 0 down, 1 move, 2 up, 3 cancel.
    void touch(int phase, float x, float y) {
        const sol::Vec2 at{x, y};
        switch (phase) {
        case 0:
            if (touching_) director_.queueTouchCancel(kFinger);
            director_.queueTouchDown(kFinger, at);
            touching_ = true;
            break;
        case 1:
            if (touching_) director_.queueTouchMove(kFinger, at);
            break;
        case 2:
            if (touching_) director_.queueTouchUp(kFinger, at);
            touching_ = false;
            break;
        default:
            if (touching_) director_.queueTouchCancel(kFinger);
            touching_ = false;
            break;
        }
    }

    void back() { director_.queueKeyReleased(sol::KeyCode::Back); }

    // The page hidden (another tab, the phone's home screen) is the background: the sound
    // pauses, no time passes and a press held ends; shown again, it is the foreground.
    void setShown(bool shown) {
        if (shown == !hidden_) return;
        hidden_ = !shown;
        if (hidden_) {
            if (touching_) director_.queueTouchCancel(kFinger);
            touching_ = false;
            director_.audio().pauseAll();
            applicationSlot()->applicationDidEnterBackground();
        } else {
            owed_ = 0;
            last_ = emscripten_get_now() / 1000;
            applicationSlot()->applicationWillEnterForeground();
            director_.audio().resumeAll();
        }
    }

    // Draw and present times since the last call (median and mean), how many frames they
    // cover, the rectangles put on the canvas and their pixels against whole frames'.
    void reportTimings() {
        const auto frames = static_cast<double>(drawTimes_.count());
        const Timings::Summary drawn = drawTimes_.take(), presented = presentTimes_.take();
        pageTimings(drawn.median, drawn.mean, presented.median, presented.mean,
                    convertTimes_.take().mean, putTimes_.take().mean, frames,
                    static_cast<double>(std::exchange(presentedRects_, 0)),
                    static_cast<double>(std::exchange(presentedPixels_, 0)),
                    static_cast<double>(std::exchange(wholePixels_, 0)));
    }

    // The next present puts the whole frame on the canvas (the canvas lost what it showed).
    void repaint() { repaint_ = true; }
    // Every present whole, for a tester who compares the two ways.
    void presentWhole(bool on) { presentWhole_ = on; }

    // The frame last drawn, all of it converted afresh, for a tester to set beside the canvas.
    void reportWholeFrame() {
        std::vector<uint32_t> whole(canvas_.size());
        toCanvasBytes(renderer_.pixels(), whole.data(), whole.size());
        pageWholeFrame(whole.data(), renderer_.width(), renderer_.height());
    }

    // Where a node of the running scene is (its box's centre, in frame pixels) and whether it
    // is shown, for a tester who then touches it as a player would. path: names, each a descendant
    // of the one before.
    void reportNode(const std::string& path) {
        sol::Node* node = director_.runningScene();
        for (size_t at = 0; node && at <= path.size();) {
            const size_t end = std::min(path.find('/', at), path.size());
            node = node->findDescendant(path.substr(at, end - at));
            at = end + 1;
        }
        if (!node) {
            pageNode(0, 0, 0, 0);
            return;
        }
        const sol::Rect box = node->boundingBox();
        const sol::Vec2 centre =
            (node->parent() ? node->parent()->nodeToWorldTransform().applyToRect(box) : box)
                .center();
        pageNode(1, centre.x * director_.scaleX(),
                 director_.frameSize().height - centre.y * director_.scaleY(),
                 node->isVisibleInTree());
    }

    // The grown-up gate's question, the desktop's: a new one, told to the page.
    void askGate() {
        gate_.ask();
        const auto& q = gate_.question();
        pageGateAsked(gate_.inWords().c_str(), q[0], q[1], q[2]);
    }
    // 0 right, 1 passed, 2 wrong (the gate is to close with nothing opened).
    int tapGate(int digit) { return static_cast<int>(gate_.tap(digit)); }

private:
    // Where the gate's panel, keys and words are, in design points (the page stretches the
    // design area as the window does).
    void reportGateLayout() {
        auto box = [](hosts::Box b) {
            return "[" + std::to_string(b.x) + "," + std::to_string(b.y) + "," +
                   std::to_string(b.w) + "," + std::to_string(b.h) + "]";
        };
        const int w = 960, h = 640;
        std::string json = "{\"panel\":" + box(hosts::GrownUpGate::panelBox(w, h)) + ",\"keys\":[";
        for (int d = 1; d <= 9; ++d)
            json += (d > 1 ? "," : "") + box(hosts::GrownUpGate::keyBox(d, w, h));
        json += "],\"words\":[";
        for (int i = 0; i < hosts::GrownUpGate::kDigits; ++i)
            json += (i > 0 ? "," : "") + box(hosts::GrownUpGate::wordBox(i, w, h));
        pageGateLayout((json + "]}").c_str());
    }

    // The browser's storage, Web Audio, the page as the host, the page's Java side.
    static hosts::GameProcess::Parts parts(PageJavaPeer& peer, PagePlatform*& platform) {
        auto host = std::make_unique<PagePlatform>();
        platform = host.get();
        return {.store = [] { return WebStore::open(); },
                .audio = std::make_unique<WebAudio>(&resolveAsset),
                .platform = std::move(host),
                .java = &peer};
    }

    void afterStep() {
        platform_->takeCapture(director_, renderer_);
        const sol::Scene* scene = director_.runningScene();
        const bool settled = scene && !director_.inTransition();
        if (scene != lastScene_ || settled != lastSettled_) {
            lastScene_ = scene;
            lastSettled_ = settled;
            pageScene(hosts::sceneClass(scene).c_str(), settled);
        }
    }

    // The frame brought up to date, then only what it composed anew converted and put on the
    // canvas.
    void draw() {
        const double start = emscripten_get_now();
        renderer_.setDesignSize(director_.designSize());
        // A capture composed frames of its own in between: their damage never reached the canvas.
        if (renderer_.stats().frames != presentedFrames_) repaint_ = true;
        renderer_.drawFrame(director_);
        presentedFrames_ = renderer_.stats().frames;
        const double drawn = emscripten_get_now();
        chooseRects();
        const int width = renderer_.width();
        for (const Rect& r : rects_) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                const size_t at = static_cast<size_t>(y) * width + r.x;
                toCanvasBytes(renderer_.pixels() + at, canvas_.data() + at,
                              static_cast<size_t>(r.w));
            }
            presentedPixels_ += static_cast<int64_t>(r.w) * r.h;
        }
        wholePixels_ += static_cast<int64_t>(width) * renderer_.height();
        presentedRects_ += static_cast<int64_t>(rects_.size());
        const double converted = emscripten_get_now();
        static_assert(sizeof(Rect) == 4 * sizeof(int));
        pagePresent(canvas_.data(), width, renderer_.height(),
                    reinterpret_cast<const int*>(rects_.data()), static_cast<int>(rects_.size()));
        const double put = emscripten_get_now();
        drawTimes_.add(drawn - start);
        presentTimes_.add(put - drawn);
        convertTimes_.add(converted - drawn);
        putTimes_.add(put - converted);
    }

    // What goes to the canvas: the frame's damage; the whole frame when the canvas lost what
    // it showed, or when half the frame or more is new (one whole put then costs less than
    // the rectangles: measured in Chromium).
    void chooseRects() {
        const int width = renderer_.width(), height = renderer_.height();
        int64_t damaged = 0;
        for (const sol::PixelRect& r : renderer_.damage())
            damaged += r.area();
        rects_.clear();
        if (repaint_ || presentWhole_ || 2 * damaged >= int64_t{width} * height) {
            rects_.push_back({0, 0, width, height});
            repaint_ = false;
            return;
        }
        for (const sol::PixelRect& r : renderer_.damage())
            rects_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }

    PageJavaPeer peer_;                // before the process, which links it
    PagePlatform* platform_ = nullptr; // the director's, set as the process is made
    hosts::GameProcess process_;
    sol::Director& director_;
    const int density_ = chosenDensity();
    sol::Renderer renderer_ = frameRenderer(density_);
    // What the canvas shows, in its bytes; each present converts only the rectangles it puts.
    std::vector<uint32_t> canvas_;
    struct Rect {
        int x, y, w, h; // as the page reads them
    };
    std::vector<Rect> rects_;
    bool repaint_ = true, presentWhole_ = false;
    uint64_t presentedFrames_ = 0; // the renderer's frame count at the last present
    int64_t presentedRects_ = 0, presentedPixels_ = 0, wholePixels_ = 0;
    double last_ = 0, owed_ = 0;
    bool hidden_ = false, touching_ = false;
    const sol::Scene* lastScene_ = nullptr;
    bool lastSettled_ = false;
    Timings drawTimes_, presentTimes_, convertTimes_, putTimes_;
    hosts::GrownUpGate gate_{std::random_device{}()};
};

} // namespace
} // namespace lagovine::web

using lagovine::web::Page;

// What the page calls, with the handle it was given at the start.
extern "C" {
EMSCRIPTEN_KEEPALIVE void page_touch(Page* page, int phase, float x, float y) {
    page->touch(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void page_back(Page* page) {
    page->back();
}
EMSCRIPTEN_KEEPALIVE void page_shown(Page* page, int shown) {
    page->setShown(shown != 0);
}
// The Java side's answer (an envelope of the native method), on the page's one thread.
EMSCRIPTEN_KEEPALIVE void page_native_call(Page*, const char* json) {
    lagovine::handleNativeCall(json);
}
EMSCRIPTEN_KEEPALIVE void page_gate_ask(Page* page) {
    page->askGate();
}
EMSCRIPTEN_KEEPALIVE int page_gate_tap(Page* page, int digit) {
    return page->tapGate(digit);
}
EMSCRIPTEN_KEEPALIVE void page_find_node(Page* page, const char* path) {
    page->reportNode(path);
}
EMSCRIPTEN_KEEPALIVE void page_timings(Page* page) {
    page->reportTimings();
}
EMSCRIPTEN_KEEPALIVE void page_repaint(Page* page) {
    page->repaint();
}
EMSCRIPTEN_KEEPALIVE void page_present_whole(Page* page, int on) {
    page->presentWhole(on != 0);
}
EMSCRIPTEN_KEEPALIVE void page_whole_frame(Page* page) {
    page->reportWholeFrame();
}
}

int main() {
    // The page lives as long as the tab, as the game lives as long as its process on a phone:
    // the browser's animation frames drive it from here on and the tab's end takes it away.
    auto page = std::make_unique<Page>();
    emscripten_set_main_loop_arg([](void* p) { static_cast<Page*>(p)->frame(); }, page.release(), 0,
                                 false);
    return 0;
}
