// The desktop's stand-in for the Android application's Java side. It answers the bridge the
// way the phone would, on its own thread and through the same native entry: a banner height
// after "loadAdMobBanner", a pretend interstitial, a rewarded video, and the photo gallery.
// What a child sees of it (banner strip, advert panels) is drawn by the host's window.
#pragma once

#include "game/bridge/JavaPeer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lagovine::desktop {

class SimulatedJavaSide final : public JavaPeer {
public:
    enum class Overlay { None, Interstitial, Rewarded, StoreLink };
    static constexpr double kCloseAfter = 5.0;  // adverts in children's apps: closable within 5 s
    static constexpr double kVideoLength = 8.0; // a rewarded video watched to the end

    // gallery: where "savePhoto" copies the photo; photo: the game's photo file.
    SimulatedJavaSide(std::string gallery, std::string photo,
                      std::function<void(const std::string&)> say);
    ~SimulatedJavaSide() override;

    void receiveCppMessage(const std::string& json) override;

    // Main thread: the window height in pixels (for the banner), time passing, and clicks.
    void setWindowHeight(int pixels);
    void tick(double dt);
    // True when the click was for an overlay (the game does not see it).
    bool click(bool onCloseButton);
    void showStoreLink(const std::string& url);

    struct View {
        Overlay overlay = Overlay::None;
        bool closable = false;
        double progress = 0; // rewarded video, 0..1
        bool banner = false;
        int bannerHeight = 0;
    };
    [[nodiscard]] View view() const;

private:
    void post(std::function<void()> task);
    void run();
    void handle(const std::string& name);

    std::string gallery_, photo_;
    std::function<void(const std::string&)> say_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    View view_;
    double shownFor_ = 0;
    bool interstitialLoaded_ = false;
    int windowHeight_ = 640;
    std::thread thread_; // last: starts after everything it uses
};

} // namespace lagovine::desktop
