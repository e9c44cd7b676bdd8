// The desktop's stand-in for the Android application's Java side. It answers the bridge the
// way the phone would, on its own thread and through the same native entry: a banner height
// after "loadAdMobBanner", a pretend interstitial, a rewarded video, and the photo gallery.
// Links out of the game (the store link) wait behind the grown-up gate (GrownUpGate.h): a
// wrong tap or the back key is back in the game with nothing opened.
// An advert closes only by its cross or the back key once the cross shows (a back press begun
// before it is ignored as a whole); a video watched to its end gives its reward and waits for
// the cross too. Every overlay event goes to `say`, so a tester can follow what happened.
// What a child sees of it (banner strip, advert panels, the gate) is drawn by the host's
// window; the places of its buttons are worked out here, in window pixels.
#pragma once

#include "game/bridge/JavaPeer.h"
#include "hosts/common/GrownUpGate.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace lagovine::desktop {

using hosts::GrownUpGate;

class SimulatedJavaSide final : public JavaPeer {
public:
    enum class Overlay { None, Interstitial, Rewarded, Gate, StoreLink };
    static constexpr double kCloseAfter = 5.0;  // adverts in children's apps: closable within 5 s
    static constexpr double kVideoLength = 8.0; // a rewarded video watched to the end
    static constexpr int kCloseSize = 64;       // the close cross, in design points

    using Box = hosts::Box;
    // Window pixels of a w x h window, which shows the 960 x 640 design area stretched.
    [[nodiscard]] static Box panelBox(Overlay overlay, int w, int h);
    // The close cross at the top right corner of the overlay's panel.
    [[nodiscard]] static Box closeBox(Overlay overlay, int w, int h);

    // gallery: where "savePhoto" copies the photo; photo: the game's photo file; seed: where
    // the gate's questions start.
    SimulatedJavaSide(std::string gallery, std::string photo,
                      std::function<void(const std::string&)> say,
                      unsigned seed = std::random_device{}());
    ~SimulatedJavaSide() override;

    void receiveCppMessage(const std::string& json) override;

    // Main thread: the window height in pixels (for the banner), time passing, and clicks.
    void setWindowHeight(int pixels);
    void tick(double dt);
    // A press and its release in window pixels; true when they were for an overlay (the game
    // does not see them). A release belongs to the overlay only when its press did.
    bool press(int x, int y, int windowW, int windowH);
    bool release();
    // The back key going down (not its repeats): an advert's back key counts only when it went
    // down with the cross already shown.
    void backDown();
    // The back key let go, taken by the overlay on top as a phone's dialog or advert takes it:
    // the gate and the link go back to the game with nothing opened, an advert closes once its
    // cross is shown (a video closed early unlocks nothing). False when no overlay is up: the
    // game's key.
    bool back();
    // The game asked to open a URL: the gate comes first, the address is shown once it is passed.
    void showStoreLink(const std::string& url);

    struct View {
        Overlay overlay = Overlay::None;
        bool closable = false;
        double progress = 0;              // rewarded video, 0..1
        GrownUpGate::Question question{}; // the gate's numbers, and how many are answered
        int answered = 0;
        bool banner = false;
        int bannerHeight = 0; // in pixels of the window height it was measured for
        int bannerMeasuredAt = 0;
        // The strip across the top of a w x h window.
        [[nodiscard]] Box bannerBox(int w, int h) const;
        std::string url; // the link, once the gate is passed
    };
    [[nodiscard]] View view() const;

private:
    void post(std::function<void()> task);
    void run();
    void handle(const std::string& name);
    // An overlay comes up (with the mutex held); the line to say once it is let go.
    std::string open(Overlay overlay);
    void close();                                                  // with the mutex held
    std::string gatePress(int x, int y, int windowW, int windowH); // with the mutex held

    std::string gallery_, photo_;
    std::function<void(const std::string&)> say_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    View view_;
    double shownFor_ = 0;
    bool interstitialLoaded_ = false;
    bool pressed_ = false;   // the press now down went to an overlay
    bool backArmed_ = false; // the back key went down with the advert's cross showing
    bool watched_ = false;   // the video on screen was watched to its end
    GrownUpGate gate_;
    std::string pendingUrl_;
    int windowHeight_ = 640;
    std::thread thread_; // last: starts after everything it uses
};

} // namespace lagovine::desktop
