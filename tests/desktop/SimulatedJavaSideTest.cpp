// The desktop's simulated Java side as a parent meets it: the grown-up gate in front of every
// link out of the game, and the pretend interstitial's close cross (large, and only after 5 s).
#include "hosts/desktop/SimulatedJavaSide.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lagovine::desktop {
namespace {

using Overlay = SimulatedJavaSide::Overlay;
constexpr const char* kLink = "market://search?q=pub:Ketterblu";
constexpr int kW = 960, kH = 640;

class JavaSideTest : public ::testing::Test {
protected:
    JavaSideTest()
        : java_("", "", [this](const std::string& s) {
              std::lock_guard lock(mutex_);
              said_.push_back(s);
          }) {}

    // Time passes in frames of the game's interval.
    void hold(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30)
            java_.tick(1.0 / 30);
    }
    bool pressAt(SimulatedJavaSide::Box b) {
        return java_.press(b.x + b.w / 2, b.y + b.h / 2, kW, kH);
    }
    [[nodiscard]] bool saidSomethingWith(const std::string& text) {
        std::lock_guard lock(mutex_);
        for (const std::string& s : said_)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    // The Java side answers on its own thread, as the phone does.
    void waitFor(Overlay overlay) {
        for (int i = 0; i < 200 && java_.view().overlay != overlay; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::mutex mutex_;
    std::vector<std::string> said_;
    SimulatedJavaSide java_;
};

TEST_F(JavaSideTest, ALinkOutWaitsBehindTheGateAndShowsNothingYet) {
    java_.showStoreLink(kLink);
    EXPECT_EQ(java_.view().overlay, Overlay::Gate);
    EXPECT_TRUE(java_.view().url.empty());
    EXPECT_FALSE(java_.view().closable); // no cross to tap past it
    EXPECT_FALSE(saidSomethingWith(kLink));
    // The finger that tapped "more games" lifts: that is the game's touch, the gate stays.
    EXPECT_FALSE(java_.release());
    EXPECT_EQ(java_.view().overlay, Overlay::Gate);
}

// A child taps, presses a while or hammers the screen: back in the game, nothing opened.
TEST_F(JavaSideTest, TapsAndShortPressesLeaveTheGateWithNothingOpened) {
    const SimulatedJavaSide::Box holdBox = SimulatedJavaSide::holdBox(kW, kH);
    struct Case {
        const char* what;
        int x, y;
        double held;
    };
    const Case cases[] = {
        {"a tap on the button", holdBox.x + holdBox.w / 2, holdBox.y + holdBox.h / 2, 1.0 / 30},
        {"a press just short of the time", holdBox.x + 2, holdBox.y + 2,
         SimulatedJavaSide::kHoldToPass - 0.1},
        {"a long press beside the button", holdBox.x - 5, holdBox.y, 10},
        {"a press on the dimmed game", 10, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java_.showStoreLink(kLink);
        EXPECT_TRUE(java_.press(c.x, c.y, kW, kH)); // the game does not see it
        hold(c.held);
        EXPECT_EQ(java_.view().overlay, Overlay::Gate);
        EXPECT_TRUE(java_.release());
        EXPECT_EQ(java_.view().overlay, Overlay::None);
        EXPECT_TRUE(java_.view().url.empty());
        hold(5); // nothing comes back by itself
        EXPECT_EQ(java_.view().overlay, Overlay::None);
    }
    EXPECT_FALSE(saidSomethingWith(kLink));
    EXPECT_TRUE(saidSomethingWith("nothing opened"));
}

TEST_F(JavaSideTest, HeldForThreeSecondsTheGateShowsTheAddressWithoutOpeningIt) {
    java_.showStoreLink(kLink);
    EXPECT_TRUE(pressAt(SimulatedJavaSide::holdBox(kW, kH)));
    hold(1.5);
    EXPECT_NEAR(java_.view().progress, 0.5, 0.02); // the button shows how far along it is
    hold(1.5);
    EXPECT_EQ(java_.view().overlay, Overlay::StoreLink);
    EXPECT_EQ(java_.view().url, kLink);
    EXPECT_TRUE(saidSomethingWith(std::string("(not opened): ") + kLink));
    EXPECT_TRUE(java_.release()); // letting go now keeps the address on screen
    EXPECT_EQ(java_.view().overlay, Overlay::StoreLink);
    EXPECT_TRUE(java_.view().closable);
    EXPECT_TRUE(pressAt(SimulatedJavaSide::closeBox(Overlay::StoreLink, kW, kH)));
    EXPECT_TRUE(java_.release());
    EXPECT_EQ(java_.view().overlay, Overlay::None);
}

TEST_F(JavaSideTest, TheInterstitialClosesOnlyAfterFiveSeconds) {
    java_.receiveCppMessage(R"({"calling_method_name":"loadAdMobInterstitial"})");
    java_.receiveCppMessage(R"({"calling_method_name":"requestAdMobInterstitial"})");
    waitFor(Overlay::Interstitial);
    ASSERT_EQ(java_.view().overlay, Overlay::Interstitial);
    const SimulatedJavaSide::Box cross = SimulatedJavaSide::closeBox(Overlay::Interstitial, kW, kH);
    hold(SimulatedJavaSide::kCloseAfter - 0.2);
    EXPECT_FALSE(java_.view().closable);
    EXPECT_TRUE(pressAt(cross)); // swallowed, the advert stays
    java_.release();
    EXPECT_EQ(java_.view().overlay, Overlay::Interstitial);
    hold(0.2);
    EXPECT_TRUE(java_.view().closable);
    EXPECT_TRUE(pressAt({cross.x + cross.w + 2, cross.y, 1, 1})); // beside the cross
    java_.release();
    EXPECT_EQ(java_.view().overlay, Overlay::Interstitial);
    EXPECT_TRUE(pressAt(cross));
    java_.release();
    EXPECT_EQ(java_.view().overlay, Overlay::None);
}

// The game keeps the strip it was told about as a share of its height, and the window stretches
// the game: the banner, measured once, must stretch with it, or a window made taller shows a
// black band under it and one made shorter hides the top of the game beneath it.
TEST_F(JavaSideTest, TheBannerKeepsItsShareOfTheWindowWhenTheWindowIsResized) {
    java_.setWindowHeight(640);
    java_.receiveCppMessage(R"({"calling_method_name":"loadAdMobBanner"})");
    for (int i = 0; i < 400 && java_.view().bannerHeight == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const SimulatedJavaSide::View v = java_.view();
    ASSERT_EQ(v.bannerHeight, 50);
    struct Case {
        int w, h, strip;
    };
    for (const Case c : {Case{960, 640, 50}, Case{960, 840, 66}, Case{960, 400, 31},
                         Case{1920, 1280, 100}, Case{320, 200, 16}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const SimulatedJavaSide::Box strip = v.bannerBox(c.w, c.h);
        EXPECT_EQ(strip.x, 0);
        EXPECT_EQ(strip.y, 0);
        EXPECT_EQ(strip.w, c.w);
        EXPECT_EQ(strip.h, c.strip);
    }
}

// The back key under an overlay is the overlay's, never the game's beneath it: the gate and
// the link leave with nothing opened; an advert closes only once its cross is there.
TEST_F(JavaSideTest, TheBackKeyBelongsToTheOverlayOnTop) {
    EXPECT_FALSE(java_.back()); // nothing on top: the game's

    java_.showStoreLink(kLink);
    EXPECT_TRUE(pressAt(SimulatedJavaSide::holdBox(kW, kH)));
    hold(1);
    EXPECT_TRUE(java_.back());
    EXPECT_EQ(java_.view().overlay, Overlay::None);
    hold(SimulatedJavaSide::kHoldToPass); // the press still down passes nothing
    EXPECT_EQ(java_.view().overlay, Overlay::None);
    EXPECT_TRUE(java_.release()); // its release was the gate's too
    EXPECT_FALSE(saidSomethingWith(kLink));
    EXPECT_TRUE(saidSomethingWith("nothing opened"));

    java_.showStoreLink(kLink);
    EXPECT_TRUE(pressAt(SimulatedJavaSide::holdBox(kW, kH)));
    hold(SimulatedJavaSide::kHoldToPass);
    java_.release();
    ASSERT_EQ(java_.view().overlay, Overlay::StoreLink);
    EXPECT_TRUE(java_.back());
    EXPECT_EQ(java_.view().overlay, Overlay::None);

    for (const char* advert : {"requestAdMobInterstitial", "callUnityAd10"}) {
        SCOPED_TRACE(advert);
        const Overlay overlay = advert[0] == 'r' ? Overlay::Interstitial : Overlay::Rewarded;
        java_.receiveCppMessage(R"({"calling_method_name":"loadAdMobInterstitial"})");
        java_.receiveCppMessage(std::string(R"({"calling_method_name":")") + advert + R"("})");
        waitFor(overlay);
        ASSERT_EQ(java_.view().overlay, overlay);
        EXPECT_TRUE(java_.back()); // swallowed before the cross shows
        EXPECT_EQ(java_.view().overlay, overlay);
        hold(SimulatedJavaSide::kCloseAfter);
        EXPECT_TRUE(java_.back());
        EXPECT_EQ(java_.view().overlay, Overlay::None);
        EXPECT_FALSE(java_.back());
    }
}

// A link asked for while an advert shows is dropped, not stacked under it.
TEST_F(JavaSideTest, NoGateOverAnAdvert) {
    java_.receiveCppMessage(R"({"calling_method_name":"callUnityAd10"})");
    waitFor(Overlay::Rewarded);
    ASSERT_EQ(java_.view().overlay, Overlay::Rewarded);
    java_.showStoreLink(kLink);
    EXPECT_EQ(java_.view().overlay, Overlay::Rewarded);
}

// The crosses and the hold button keep their size in design points in any window shape.
TEST(JavaSideGeometry, TargetsKeepTheirDesignSizeInEveryWindow) {
    struct Window {
        int w, h;
    };
    for (const Window win : {Window{960, 640}, Window{480, 320}, Window{1920, 1080},
                             Window{1280, 640}, Window{700, 900}, Window{333, 222}}) {
        SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
        const double toDesignX = 960.0 / win.w, toDesignY = 640.0 / win.h;
        struct Target {
            const char* name;
            SimulatedJavaSide::Box box;
            int size;
        };
        for (const Target& t :
             {Target{"advert's close",
                     SimulatedJavaSide::closeBox(Overlay::Interstitial, win.w, win.h), 64},
              Target{"video's close", SimulatedJavaSide::closeBox(Overlay::Rewarded, win.w, win.h),
                     64},
              Target{"link's close", SimulatedJavaSide::closeBox(Overlay::StoreLink, win.w, win.h),
                     64},
              Target{"hold", SimulatedJavaSide::holdBox(win.w, win.h), 64}}) {
            SCOPED_TRACE(t.name);
            EXPECT_GE(t.box.w * toDesignX, t.size);
            EXPECT_GE(t.box.h * toDesignY, t.size);
            EXPECT_GE(t.box.x, 0);
            EXPECT_GE(t.box.y, 0);
            EXPECT_LE(t.box.x + t.box.w, win.w);
            EXPECT_LE(t.box.y + t.box.h, win.h);
        }
        // The hold button sits on the gate's panel.
        const SimulatedJavaSide::Box panel =
            SimulatedJavaSide::panelBox(Overlay::Gate, win.w, win.h);
        const SimulatedJavaSide::Box hold = SimulatedJavaSide::holdBox(win.w, win.h);
        EXPECT_GE(hold.y, panel.y);
        EXPECT_LE(hold.y + hold.h, panel.y + panel.h);
    }
}

} // namespace
} // namespace lagovine::desktop
