/*
 * Shares one state between two threads. receiveCppMessage turns a bridge message into a queued
 * task, which run takes and handle carries out on the object's own thread; tick, press, release
 * and back move the overlay along from the window's side. The queue, the view and the hold
 * counters are guarded by mutex_. Calls that leave the class, say_ and handleNativeCall, are made
 * with the mutex released, so code they reach can call back in without a deadlock.
 */
#include "hosts/desktop/SimulatedJavaSide.h"

#include "game/bridge/NativeCall.h"

#include <jansson.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace lagovine::desktop {
namespace {
constexpr double kBannerDesignHeight = 50; // the strip's height on a 640-high window

// A name no photo in the gallery has yet: the time taken, and a number when that is in use.
std::filesystem::path newPhotoName(const std::string& gallery) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Two photos in the same second get the plain name and then the same name ending in -2.
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? "" : "-" + std::to_string(n);
        auto path =
            std::filesystem::path(gallery) / ("lagovine-" + std::string(stamp) + suffix + ".png");
        std::error_code ec;
        // With an error code, exists returns false on failure instead of throwing, so an
        // unreadable folder ends the search too.
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

// Builds the shape receiveCppMessage reads, with the answer always sent as text: a banner height
// of 50 travels as the string "50" under bundleid.
std::string envelope(const char* name, const std::string& bundleid) {
    json_t* root = json_object();
    json_object_set_new(root, "calling_method_name", json_string(name));
    json_t* params = json_object();
    json_object_set_new(params, "bundleid", json_string(bundleid.c_str()));
    json_object_set_new(root, "calling_method_params", params);
    char* text = json_dumps(root, JSON_COMPACT);
    std::string out = text ? text : "";
    free(text);
    // The set_new calls handed their values over to root, so this one release frees the whole
    // tree; the dumped text is a separate allocation.
    json_decref(root);
    return out;
}
} // namespace

SimulatedJavaSide::SimulatedJavaSide(std::string gallery, std::string photo,
                                     std::function<void(const std::string&)> say)
    : gallery_(std::move(gallery)), photo_(std::move(photo)), say_(std::move(say)),
      thread_([this] { run(); }) {}

SimulatedJavaSide::~SimulatedJavaSide() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    // Joined with the mutex free, because run needs it to see quit_. A task already running is
    // finished first.
    thread_.join();
}

void SimulatedJavaSide::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SimulatedJavaSide::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
            // Tested before the queue, so tasks still waiting at shutdown are dropped.
            if (quit_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs outside the lock: handle takes the same non-recursive mutex, and its banner wait
        // would otherwise hold up the window's thread.
        task();
    }
}

void SimulatedJavaSide::receiveCppMessage(const std::string& json) {
    json_error_t error;
    json_t* root = json_loads(json.c_str(), 0, &error);
    const char* name =
        root ? json_string_value(json_object_get(root, "calling_method_name")) : nullptr;
    // Copied before the tree is released, since name points into it. Broken JSON or a missing name
    // ends up as an empty message and is dropped.
    const std::string message = name ? name : "";
    json_decref(root);
    if (message.empty()) return;
    // The phone answers on its own thread, never inside the game's call.
    post([this, message] { handle(message); });
}

void SimulatedJavaSide::handle(const std::string& name) {
    if (name == "loadAdMobBanner") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int height;
        {
            std::lock_guard lock(mutex_);
            // Rounded to the nearest pixel: a 720-high window gives 56.25, so 56. The window
            // height is stored beside it for later scaling.
            height = static_cast<int>(kBannerDesignHeight * windowHeight_ / 640.0 + 0.5);
            view_.bannerHeight = height;
            view_.bannerMeasuredAt = windowHeight_;
        }
        handleNativeCall(envelope("returnFromBanner", std::to_string(height)));
    } else if (name == "showAd" || name == "hideAd") {
        std::lock_guard lock(mutex_);
        view_.banner = name == "showAd";
    } else if (name == "loadAdMobInterstitial") {
        std::lock_guard lock(mutex_);
        interstitialLoaded_ = true;
    } else if (name == "requestAdMobInterstitial") {
        std::lock_guard lock(mutex_);
        // One load pays for one showing. A request made while another overlay is up is ignored and
        // keeps the loaded advert for later.
        if (interstitialLoaded_ && view_.overlay == Overlay::None) {
            interstitialLoaded_ = false;
            view_.overlay = Overlay::Interstitial;
            view_.closable = false;
            shownFor_ = 0;
        }
    } else if (name == "callUnityAd10") {
        // Sent before the lock is taken and before the video appears; the answer for a watched
        // video comes later, from tick.
        handleNativeCall(envelope("returnFromUnity", "0"));
        std::lock_guard lock(mutex_);
        view_.overlay = Overlay::Rewarded;
        view_.closable = false;
        view_.progress = 0;
        shownFor_ = 0;
    } else if (name == "savePhoto") {
        std::error_code ec;
        std::filesystem::create_directories(gallery_, ec);
        const auto target = newPhotoName(gallery_);
        // Never over an older photo: the game rewrites its own file for every picture taken.
        std::filesystem::copy_file(photo_, target, std::filesystem::copy_options::none, ec);
        say_(ec ? "gallery: the photo could not be saved (" + ec.message() + ")"
                : "gallery: photo saved as " + target.string());
    }
}

void SimulatedJavaSide::setWindowHeight(int pixels) {
    std::lock_guard lock(mutex_);
    // Affects only banners measured from now on; bannerBox scales one that was already measured.
    windowHeight_ = pixels;
}

void SimulatedJavaSide::tick(double dt) {
    bool watched = false;
    // Both results are noted under the lock and acted on after it is released.
    std::string passed;
    {
        std::lock_guard lock(mutex_);
        if (view_.overlay == Overlay::None) return;
        shownFor_ += dt;
        if (view_.overlay == Overlay::Gate) {
            // Time counts only while the button is held, and each new press starts again from 0.
            if (holding_) heldFor_ += dt;
            view_.progress = std::min(1.0, heldFor_ / kHoldToPass);
            if (heldFor_ >= kHoldToPass - 1e-6) { // frame times add up with rounding
                holding_ = false;
                view_.overlay = Overlay::StoreLink;
                view_.url = pendingUrl_;
                view_.progress = 0;
                passed = pendingUrl_;
            }
        }
        // Worked out after the gate step, so a link that has just appeared can be closed in the
        // same tick.
        view_.closable = view_.overlay == Overlay::StoreLink ||
                         (view_.overlay != Overlay::Gate && shownFor_ >= kCloseAfter - 1e-6);
        if (view_.overlay == Overlay::Rewarded) {
            view_.progress = std::min(1.0, shownFor_ / kVideoLength);
            // At 5 s the bar stands at 0.625 and the cross appears; only at 8 s does the video end
            // as watched. Closing it earlier makes the next tick return at the top, so no reward
            // is posted.
            if (shownFor_ >= kVideoLength) {
                view_.overlay = Overlay::None;
                watched = true;
            }
        }
    }
    if (!passed.empty()) say_("grown-up gate passed; store link (not opened): " + passed);
    // Posted so that the game hears this answer on the same thread as the others.
    if (watched) post([] { handleNativeCall(envelope("returnFromUnity", "10")); });
}

bool SimulatedJavaSide::press(int x, int y, int windowW, int windowH) {
    std::lock_guard lock(mutex_);
    if (view_.overlay == Overlay::None) return false;
    pressed_ = true;
    if (view_.overlay == Overlay::Gate) {
        holding_ = holdBox(windowW, windowH).contains(x, y);
        heldFor_ = 0;
    } else if (view_.closable && closeBox(view_.overlay, windowW, windowH).contains(x, y)) {
        view_.overlay = Overlay::None; // a video closed early unlocks nothing
    }
    // True even when the press hit nothing: while an overlay is up, the game below gets no
    // presses.
    return true;
}

bool SimulatedJavaSide::release() {
    bool leftGate = false;
    {
        std::lock_guard lock(mutex_);
        // After a passed gate pressed_ is still set, so letting go of the button is swallowed here
        // and leaves the link on screen.
        if (!pressed_) return false; // the touch that asked for the link is the game's
        pressed_ = false;
        holding_ = false;
        if (view_.overlay == Overlay::Gate) {
            // Let go too soon, or pressed beside the button: back to the game, nothing opened.
            view_.overlay = Overlay::None;
            view_.progress = 0;
            pendingUrl_.clear();
            leftGate = true;
        }
    }
    if (leftGate) say_("grown-up gate: let go before the end, nothing opened");
    return true;
}

bool SimulatedJavaSide::back() {
    bool leftGate = false;
    {
        std::lock_guard lock(mutex_);
        if (view_.overlay == Overlay::None) return false;
        leftGate = view_.overlay == Overlay::Gate;
        // An advert whose cross is not yet shown stays up, but the key still counts as taken.
        if (leftGate || view_.closable) {
            view_.overlay = Overlay::None;
            view_.progress = 0;
            view_.url.clear();
            pendingUrl_.clear();
            holding_ = false; // a press still down is the overlay's to its release
        }
    }
    if (leftGate) say_("grown-up gate: left with the back key, nothing opened");
    return true;
}

void SimulatedJavaSide::showStoreLink(const std::string& url) {
    {
        std::lock_guard lock(mutex_);
        if (view_.overlay != Overlay::None) return; // never over an advert or another link
        view_.overlay = Overlay::Gate;
        view_.closable = false;
        view_.progress = 0;
        view_.url.clear();
        pendingUrl_ = url;
        holding_ = pressed_ = false;
        heldFor_ = 0;
        shownFor_ = 0;
    }
    say_("grown-up gate: hold the button for 3 s to see a link out of the game");
}

SimulatedJavaSide::Box SimulatedJavaSide::panelBox(Overlay overlay, int w, int h) {
    const int ph = overlay == Overlay::Gate ? 280 : overlay == Overlay::StoreLink ? 240 : 400;
    // Sizes are design units scaled to the window: at 1920 x 1280 the gate is 1200 x 560 pixels,
    // centred at 360, 360.
    const int pw = w * 600 / 960, phPx = h * ph / 640;
    return {(w - pw) / 2, (h - phPx) / 2, pw, phPx};
}

SimulatedJavaSide::Box SimulatedJavaSide::closeBox(Overlay overlay, int w, int h) {
    const Box panel = panelBox(overlay, w, h);
    // Rounded up, so the cross is never below its size in design points.
    const int sw = (w * kCloseSize + 959) / 960, sh = (h * kCloseSize + 639) / 640;
    // A quarter of the cross sticks out past the panel's top and right edges. At 960 x 640 an
    // advert panel ends at x 780 and starts at y 120, so the 64-pixel cross sits at 732, 104.
    return {panel.x + panel.w - sw * 3 / 4, panel.y - sh / 4, sw, sh};
}

SimulatedJavaSide::Box SimulatedJavaSide::holdBox(int w, int h) {
    const Box panel = panelBox(Overlay::Gate, w, h);
    const int sw = (w * kHoldSize + 959) / 960, sh = (h * kHoldSize + 639) / 640;
    // Centred across the panel, 34 design units above its lower edge: at 960 x 640 the button is
    // at 420, 306.
    return {panel.x + (panel.w - sw) / 2, panel.y + panel.h - sh - h * 34 / 640, sw, sh};
}

SimulatedJavaSide::Box SimulatedJavaSide::View::bannerBox(int w, int h) const {
    // The game keeps the strip it was told about as a share of its height and the window
    // stretches the game, so the strip stretches with the window too.
    if (bannerMeasuredAt <= 0) return {0, 0, w, bannerHeight};
    // Adding half the divisor rounds to the nearest pixel: 56 pixels measured at 720 become 84 in
    // a 1080-high window.
    const long scaled = (2L * bannerHeight * h + bannerMeasuredAt) / (2L * bannerMeasuredAt);
    return {0, 0, w, static_cast<int>(scaled)};
}

SimulatedJavaSide::View SimulatedJavaSide::view() const {
    // Hands out a copy taken under the lock, so the caller can draw from it while the other thread
    // goes on changing the original.
    std::lock_guard lock(mutex_);
    return view_;
}

} // namespace lagovine::desktop
