/*
 * Plays the phone's side of the bridge with two threads over one mutex. Messages from the game are
 * queued and handled one by one on the worker thread, while the main thread brings time, presses
 * and keys. Both change view_, and the window draws from a copy of it. Overlay events are worked
 * out under the lock but told to say_ after it is let go, and calls into the game are likewise
 * made without it, so either may call back in here without a deadlock. An overlay starts in open()
 * and ends in close(), except that a passed gate turns into the store link in place.
 */
#include "hosts/desktop/SimulatedJavaSide.h"

#include "engine/core/FileUtils.h"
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
    // The first photo of a second has no number, the next ends in "-2", then "-3". If the check
    // itself fails, exists() returns false and the name is taken, so an unreadable folder cannot
    // keep the loop going.
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? "" : "-" + std::to_string(n);
        auto path =
            std::filesystem::path(gallery) / ("lagovine-" + std::string(stamp) + suffix + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

// Builds the message shape that receiveCppMessage reads in the other direction: "returnFromBanner"
// with "50" gives
// {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"50"}}. Numbers
// travel as strings. The _new setters hand each value over to its parent, so releasing root frees
// the whole tree; the dumped text is separate and is freed by itself.
std::string envelope(const char* name, const std::string& bundleid) {
    json_t* root = json_object();
    json_object_set_new(root, "calling_method_name", json_string(name));
    json_t* params = json_object();
    json_object_set_new(params, "bundleid", json_string(bundleid.c_str()));
    json_object_set_new(root, "calling_method_params", params);
    char* text = json_dumps(root, JSON_COMPACT);
    std::string out = text ? text : "";
    free(text);
    json_decref(root);
    return out;
}
} // namespace

SimulatedJavaSide::SimulatedJavaSide(std::string gallery, std::string photo,
                                     std::function<void(const std::string&)> say, unsigned seed)
    : gallery_(std::move(gallery)), photo_(std::move(photo)), say_(std::move(say)), gate_(seed),
      thread_([this] { run(); }) {}

// Setting quit_ under the mutex keeps the worker from missing it between its check and its sleep.
// A task already running is waited for, the banner's 300 ms included; those still queued are
// dropped, because run() looks at quit_ first.
SimulatedJavaSide::~SimulatedJavaSide() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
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
            if (quit_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs with the mutex released, since tasks take it themselves and it is not recursive.
        task();
    }
}

void SimulatedJavaSide::receiveCppMessage(const std::string& json) {
    json_error_t error;
    json_t* root = json_loads(json.c_str(), 0, &error);
    const char* name =
        root ? json_string_value(json_object_get(root, "calling_method_name")) : nullptr;
    // Copied before the release below, because name points into the JSON tree. Text that does not
    // parse, or has no such string, ends up empty and is ignored; jansson accepts null in these
    // calls.
    const std::string message = name ? name : "";
    json_decref(root);
    if (message.empty()) return;
    // The phone answers on its own thread, never inside the game's call.
    post([this, message] { handle(message); });
}

void SimulatedJavaSide::handle(const std::string& name) {
    if (name == "loadAdMobBanner") {
        // The wait is outside the lock, so the main thread goes on ticking and drawing; later
        // messages queue behind it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int height;
        {
            std::lock_guard lock(mutex_);
            // Rounded to the nearest pixel: a 720-high window gives 50 * 720 / 640 = 56.25, so 56.
            // The window height is stored with it, because bannerBox needs the pair to rescale the
            // strip later.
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
        std::string line;
        {
            std::lock_guard lock(mutex_);
            // A loaded advert is used up by being shown, so the next request needs a new load. A
            // request under another overlay shows nothing but keeps the loaded one.
            if (interstitialLoaded_ && view_.overlay == Overlay::None) {
                interstitialLoaded_ = false;
                line = open(Overlay::Interstitial);
            }
        }
        if (!line.empty()) say_(line);
    } else if (name == "callUnityAd10") {
        // This answer goes out at once, whether or not the video can be shown; the "10" for a
        // watched video follows from tick().
        handleNativeCall(envelope("returnFromUnity", "0"));
        std::string line;
        {
            std::lock_guard lock(mutex_);
            // One overlay at a time: the video asked for under another is not shown.
            if (view_.overlay == Overlay::None) line = open(Overlay::Rewarded);
        }
        if (!line.empty()) say_(line);
    } else if (name == "savePhoto") {
        std::error_code ec;
        std::filesystem::create_directories(gallery_, ec);
        const auto target = newPhotoName(gallery_);
        // Whole or not at all (a kill or a full disk leaves no torn picture in the gallery),
        // and never over an older photo: the game rewrites its own file for every picture.
        std::string why = "cannot read " + photo_;
        const auto bytes = sol::readWholeFile(photo_);
        const bool saved =
            bytes &&
            sol::writeFileWhole(target.string(), *bytes,
                                (std::filesystem::path(gallery_) / ".lagovine-photo.part").string(),
                                false, &why);
        say_(saved ? "gallery: photo saved as " + target.string()
                   : "gallery: the photo could not be saved (" + why + ")");
    }
}

// Taken up by the next "loadAdMobBanner"; a strip already measured follows the window through
// bannerBox instead.
void SimulatedJavaSide::setWindowHeight(int pixels) {
    std::lock_guard lock(mutex_);
    windowHeight_ = pixels;
}

// Clears what the last overlay left, so its time, cross and armed back key do not count for this
// one. The store link has no case here, as it is reached through gatePress.
std::string SimulatedJavaSide::open(Overlay overlay) {
    view_.overlay = overlay;
    view_.closable = false;
    view_.progress = 0;
    view_.url.clear();
    shownFor_ = 0;
    pressed_ = backArmed_ = watched_ = false;
    switch (overlay) {
    case Overlay::Interstitial:
        return "advert: interstitial shown; its cross comes after 5 s";
    case Overlay::Rewarded:
        return "advert: rewarded video shown (8 s); its cross comes after 5 s";
    case Overlay::Gate:
        gate_.ask();
        view_.question = gate_.question();
        view_.answered = 0;
        return "grown-up gate: tap " + gate_.inWords() + " on the keys, in that order";
    default:
        return {};
    }
}

void SimulatedJavaSide::close() {
    view_.overlay = Overlay::None;
    view_.closable = false;
    view_.progress = 0;
    view_.url.clear();
    view_.answered = 0;
    pendingUrl_.clear();
    backArmed_ = false;
    // A press still down stays the overlay's to its release.
}

void SimulatedJavaSide::tick(double dt) {
    std::string line;
    bool watched = false;
    {
        std::lock_guard lock(mutex_);
        const bool advert =
            view_.overlay == Overlay::Interstitial || view_.overlay == Overlay::Rewarded;
        // The gate and the store link have no clock, so time is counted for adverts alone.
        if (!advert) return;
        shownFor_ += dt;
        // Frame times add up with rounding.
        if (!view_.closable && shownFor_ >= kCloseAfter - 1e-6) {
            view_.closable = true;
            line = "advert: its cross shows";
        }
        if (view_.overlay == Overlay::Rewarded && !watched_) {
            // Six seconds into the video this is 6 / 8 = 0.75. Once watched_ is set the block is
            // skipped, which gives the reward once per showing; a video closed earlier never gets
            // here.
            view_.progress = std::min(1.0, shownFor_ / kVideoLength);
            // The end of the video gives the reward; the video waits for its cross all the same.
            if (shownFor_ >= kVideoLength - 1e-6) {
                view_.progress = 1;
                watched = watched_ = true;
            }
        }
    }
    if (!line.empty()) say_(line);
    if (watched) {
        say_("advert: video watched to its end, the reward given; it waits for its cross");
        // post() locks the mutex, so this has to wait until the block above has let it go. Queued,
        // the reward reaches the game from the worker thread like the other answers.
        post([] { handleNativeCall(envelope("returnFromUnity", "10")); });
    }
}

// While an overlay is up it takes the press wherever it lands, so nothing reaches the game
// beneath. The window size must be the one the overlay was drawn for, or the boxes shift.
bool SimulatedJavaSide::press(int x, int y, int windowW, int windowH) {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        if (view_.overlay == Overlay::None) return false;
        // Set before the press is acted on and left alone by close(), so the release of the press
        // that closes an overlay is kept from the game as well.
        pressed_ = true;
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        if (view_.overlay == Overlay::Gate) {
            line = gatePress(x, y, windowW, windowH);
        } else if (!view_.closable) {
            line = "advert: a tap at " + at + " before its cross, the advert stays";
        } else if (closeBox(view_.overlay, windowW, windowH).contains(x, y)) {
            // A video closed early unlocks nothing.
            line = view_.overlay == Overlay::StoreLink ? "store link: closed by its cross"
                                                       : "advert: closed by its cross";
            close();
        } else {
            line = (view_.overlay == Overlay::StoreLink ? "store link: a tap at "
                                                        : "advert: a tap at ") +
                   at + " beside its cross, it stays";
        }
    }
    say_(line);
    return true;
}

std::string SimulatedJavaSide::gatePress(int x, int y, int windowW, int windowH) {
    const int key = GrownUpGate::keyAt(x, y, windowW, windowH);
    // A right number keeps the gate up and moves the tick on, the last one passes it, and a wrong
    // number or a tap beside the keys (key 0) closes it at once. The next link starts with a new
    // question from open().
    switch (gate_.tap(key)) {
    case GrownUpGate::Answer::Right:
        view_.answered = gate_.answered();
        return "grown-up gate: " + std::to_string(key) + " is right";
    case GrownUpGate::Answer::Passed: {
        const std::string url = pendingUrl_;
        // Switched in place, without close(), which would wipe the address. The link's cross shows
        // immediately, so it can be closed by the next press.
        view_.overlay = Overlay::StoreLink;
        view_.closable = true;
        view_.url = url;
        view_.answered = gate_.answered();
        return "grown-up gate passed; store link (not opened): " + url;
    }
    case GrownUpGate::Answer::Wrong:
        break;
    }
    close();
    return key ? "grown-up gate: " + std::to_string(key) + " is wrong, nothing opened"
               : "grown-up gate: a tap beside the keys, nothing opened";
}

bool SimulatedJavaSide::release() {
    std::lock_guard lock(mutex_);
    if (!pressed_) return false; // the touch that asked for the link is the game's
    pressed_ = false;
    return true;
}

void SimulatedJavaSide::backDown() {
    std::lock_guard lock(mutex_);
    // An advert's key going down at 4.9 s and up at 5.1 s finds the cross shown but was not armed,
    // so back() keeps the advert. The gate and the link do not look at this.
    backArmed_ = view_.closable;
}

bool SimulatedJavaSide::back() {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        switch (view_.overlay) {
        case Overlay::None:
            return false;
        case Overlay::Gate:
            line = "grown-up gate: left with the back key, nothing opened";
            close();
            break;
        case Overlay::StoreLink:
            line = "store link: closed with the back key";
            close();
            break;
        case Overlay::Interstitial:
        case Overlay::Rewarded:
            if (!view_.closable) {
                line = "advert: the back key before its cross, the advert stays";
            } else if (!backArmed_) {
                line = "advert: the back key went down before its cross, the advert stays";
            } else {
                line = "advert: closed with the back key";
                close();
            }
            // Used up by this release whatever came of it, so the next one needs its own key down.
            backArmed_ = false;
            break;
        }
    }
    say_(line);
    return true;
}

void SimulatedJavaSide::showStoreLink(const std::string& url) {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        if (view_.overlay != Overlay::None) return; // never over an advert or another link
        line = open(Overlay::Gate);
        // Held back from view_ until the gate is passed, so the window has no address to show
        // before that.
        pendingUrl_ = url;
    }
    say_(line);
}

// Scales the 960 x 640 design to the window and centres the result. At design size an advert is
// 600 x 400 at (180, 120) and the store link 600 x 240 at (180, 200); in a 1920 x 1080 window the
// advert is 1200 x 675 at (360, 202).
SimulatedJavaSide::Box SimulatedJavaSide::panelBox(Overlay overlay, int w, int h) {
    if (overlay == Overlay::Gate) return GrownUpGate::panelBox(w, h);
    const int ph = overlay == Overlay::StoreLink ? 240 : 400;
    const int pw = w * 600 / 960, phPx = h * ph / 640;
    return {(w - pw) / 2, (h - phPx) / 2, pw, phPx};
}

SimulatedJavaSide::Box SimulatedJavaSide::closeBox(Overlay overlay, int w, int h) {
    const Box panel = panelBox(overlay, w, h);
    // Rounded up, so the cross is never below its size in design points.
    const int sw = (w * kCloseSize + 959) / 960, sh = (h * kCloseSize + 639) / 640;
    // The cross hangs a quarter of its size out over the panel's top right corner. For an advert
    // at 960 x 640 it is 64 x 64 at (732, 104), reaching 16 past the panel's right edge and 16
    // above its top.
    return {panel.x + panel.w - sw * 3 / 4, panel.y - sh / 4, sw, sh};
}

SimulatedJavaSide::Box SimulatedJavaSide::View::bannerBox(int w, int h) const {
    // The game keeps the strip it was told about as a share of its height and the window
    // stretches the game, so the strip stretches with the window too.
    if (bannerMeasuredAt <= 0) return {0, 0, w, bannerHeight};
    // Adding half the divisor rounds to nearest: 56 pixels measured at 720 become 78 in a
    // 1000-high window (77.8 exactly). The check above keeps the divisor from being zero before a
    // banner is measured.
    const long scaled = (2L * bannerHeight * h + bannerMeasuredAt) / (2L * bannerMeasuredAt);
    return {0, 0, w, static_cast<int>(scaled)};
}

SimulatedJavaSide::View SimulatedJavaSide::view() const {
    // The copy is made under the lock, so a frame is drawn from one consistent state while the
    // worker goes on changing it.
    std::lock_guard lock(mutex_);
    return view_;
}

} // namespace lagovine::desktop
