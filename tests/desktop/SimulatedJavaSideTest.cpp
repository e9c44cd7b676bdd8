// The desktop's simulated Java side as a parent meets it: the grown-up gate in front of every
// link out of the game (a question a reading grown-up answers), and the adverts' close crosses
// (large, and only after 5 s), the only way out of an advert besides the back key after them.
#include "hosts/desktop/SimulatedJavaSide.h"

#include "engine/storage/Store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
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
    // A tap on the key of the digit, or on the point: down, one frame, up.
    void tapKey(int digit) { tapAt(GrownUpGate::keyBox(digit, kW, kH)); }
    void tapAt(SimulatedJavaSide::Box b) {
        EXPECT_TRUE(pressAt(b));
        hold(1.0 / 30);
        EXPECT_TRUE(java_.release());
    }
    [[nodiscard]] int asked(int i) const { return java_.view().question[static_cast<size_t>(i)]; }
    [[nodiscard]] bool saidSomethingWith(const std::string& text) {
        std::lock_guard lock(mutex_);
        for (const std::string& s : said_)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    // The Java side answers on its own thread, as the phone does. Bounded generously: on a
    // loaded machine, or under an emulator, a second is not enough.
    template <class Pred> static bool eventually(Pred holds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!holds()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void waitFor(Overlay overlay) {
        eventually([&] { return java_.view().overlay == overlay; });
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

// A child taps at random, hammers one key or the screen: back in the game, nothing opened.
TEST_F(JavaSideTest, AWrongTapLeavesTheGateWithNothingOpened) {
    const SimulatedJavaSide::Box panel = GrownUpGate::panelBox(kW, kH);
    // Each case taps the keys of these places of the question (-1: a key asked for nowhere)
    // and then, if given, the point.
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::optional<SimulatedJavaSide::Box> point = std::nullopt;
    };
    const Case cases[] = {
        {"a key that is not the first number", {-1}},
        {"the second number first", {1}},
        {"the first number twice", {0, 0}},
        {"two right, then a wrong one", {0, 1, -1}},
        {"the last number first", {2}},
        {"the panel beside the keys", {}, SimulatedJavaSide::Box{panel.x + 8, panel.y + 8, 1, 1}},
        {"the first number, then the dimmed game", {0}, SimulatedJavaSide::Box{10, 10, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java_.showStoreLink(kLink);
        ASSERT_EQ(java_.view().overlay, Overlay::Gate);
        for (int place : c.keys) {
            int digit = 1;
            if (place >= 0)
                digit = asked(place);
            else
                while (digit == asked(0) || digit == asked(1) || digit == asked(2))
                    ++digit;
            tapKey(digit);
        }
        if (c.point) tapAt(*c.point);
        EXPECT_EQ(java_.view().overlay, Overlay::None);
        EXPECT_TRUE(java_.view().url.empty());
        hold(5); // nothing comes back by itself
        EXPECT_EQ(java_.view().overlay, Overlay::None);
    }
    EXPECT_FALSE(saidSomethingWith(kLink));
    EXPECT_TRUE(saidSomethingWith("nothing opened"));
}

TEST_F(JavaSideTest, TheNumbersTappedInOrderShowTheAddressWithoutOpeningIt) {
    java_.showStoreLink(kLink);
    const GrownUpGate::Question q = java_.view().question;
    static const char* const words[] = {"",     "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
    EXPECT_TRUE(saidSomethingWith(std::string("tap ") + words[q[0]] + ", " + words[q[1]] + ", " +
                                  words[q[2]]));
    for (int i = 0; i < GrownUpGate::kDigits; ++i) {
        EXPECT_EQ(java_.view().answered, i);
        EXPECT_TRUE(java_.view().url.empty());
        hold(2); // a grown-up may take their time
        tapKey(q[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(java_.view().overlay, Overlay::StoreLink);
    EXPECT_EQ(java_.view().url, kLink);
    EXPECT_TRUE(saidSomethingWith(std::string("(not opened): ") + kLink));
    EXPECT_TRUE(java_.view().closable);
    tapAt(SimulatedJavaSide::closeBox(Overlay::StoreLink, kW, kH));
    EXPECT_EQ(java_.view().overlay, Overlay::None);
}

// New numbers each time: never the question just asked, and many different ones in a row.
TEST_F(JavaSideTest, EveryGateAsksANewQuestion) {
    std::set<GrownUpGate::Question> seen;
    GrownUpGate::Question before{};
    for (int n = 0; n < 200; ++n) {
        java_.showStoreLink(kLink);
        const GrownUpGate::Question q = java_.view().question;
        for (int d : q) {
            EXPECT_GE(d, 1);
            EXPECT_LE(d, 9);
        }
        EXPECT_TRUE(q[0] != q[1] && q[1] != q[2] && q[0] != q[2]) << "a number asked twice";
        EXPECT_NE(q, before) << "the same question twice in a row";
        before = q;
        seen.insert(q);
        EXPECT_TRUE(java_.back());
    }
    EXPECT_GT(seen.size(), 100u); // 504 questions there are
}

// Two sides started alike ask alike, so the desktop starts each from a random seed.
TEST(GrownUpGateQuestions, TheQuestionsFollowTheirSeed) {
    GrownUpGate a(7), b(7), c(8);
    bool differ = false;
    for (int n = 0; n < 10; ++n) {
        a.ask(), b.ask(), c.ask();
        EXPECT_EQ(a.question(), b.question());
        differ = differ || a.question() != c.question();
    }
    EXPECT_TRUE(differ);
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

// Watched to its end, a video gives its reward and still waits for its cross, as a phone's
// does: it never closes by itself. Closed before the end, it gives nothing.
TEST_F(JavaSideTest, AVideoWatchedToItsEndGivesTheRewardAndWaitsForItsCross) {
    sol::Store::install(sol::makeMemoryStore());
    const SimulatedJavaSide::Box cross = SimulatedJavaSide::closeBox(Overlay::Rewarded, kW, kH);
    auto reward = [] { return sol::Store::shared().getBool("video10Viewed", false); };

    java_.receiveCppMessage(R"({"calling_method_name":"callUnityAd10"})");
    waitFor(Overlay::Rewarded);
    hold(SimulatedJavaSide::kCloseAfter);
    tapAt(cross);
    EXPECT_EQ(java_.view().overlay, Overlay::None);
    hold(SimulatedJavaSide::kVideoLength);
    EXPECT_FALSE(reward()); // closed early

    java_.receiveCppMessage(R"({"calling_method_name":"callUnityAd10"})");
    waitFor(Overlay::Rewarded);
    ASSERT_EQ(java_.view().overlay, Overlay::Rewarded);
    hold(SimulatedJavaSide::kVideoLength + 10);
    EXPECT_EQ(java_.view().overlay, Overlay::Rewarded);
    EXPECT_EQ(java_.view().progress, 1.0);
    EXPECT_TRUE(eventually(reward)); // the reward comes from the Java side's thread
    EXPECT_TRUE(saidSomethingWith("watched to its end"));
    tapAt(cross);
    EXPECT_EQ(java_.view().overlay, Overlay::None);
    sol::Store::install(sol::makeMemoryStore());
}

// The game keeps the strip it was told about as a share of its height, and the window stretches
// the game: the banner, measured once, must stretch with it, or a window made taller shows a
// black band under it and one made shorter hides the top of the game beneath it.
TEST_F(JavaSideTest, TheBannerKeepsItsShareOfTheWindowWhenTheWindowIsResized) {
    java_.setWindowHeight(640);
    java_.receiveCppMessage(R"({"calling_method_name":"loadAdMobBanner"})");
    eventually([&] { return java_.view().bannerHeight != 0; });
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

    // Halfway through the question, with the finger still on a key.
    java_.showStoreLink(kLink);
    tapKey(asked(0));
    EXPECT_TRUE(pressAt(GrownUpGate::keyBox(asked(1), kW, kH)));
    EXPECT_TRUE(java_.back());
    EXPECT_EQ(java_.view().overlay, Overlay::None);
    EXPECT_TRUE(java_.release()); // its release was the gate's too
    EXPECT_FALSE(saidSomethingWith(kLink));
    EXPECT_TRUE(saidSomethingWith("left with the back key, nothing opened"));

    java_.showStoreLink(kLink);
    for (int i = 0; i < GrownUpGate::kDigits; ++i)
        tapKey(asked(i));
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
        java_.backDown();
        EXPECT_TRUE(java_.back()); // swallowed before the cross shows
        EXPECT_EQ(java_.view().overlay, overlay);
        // Held down across the moment the cross comes, the key is still the early one's.
        hold(SimulatedJavaSide::kCloseAfter - 0.5);
        java_.backDown();
        hold(1);
        EXPECT_TRUE(java_.view().closable);
        EXPECT_TRUE(java_.back());
        EXPECT_EQ(java_.view().overlay, overlay);
        // Pressed with the cross there, it closes the advert.
        java_.backDown();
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

// The crosses and the gate's keys keep their size in design points in any window shape, the
// keys and the numbers apart from each other and on the gate's panel.
TEST(JavaSideGeometry, TargetsKeepTheirDesignSizeInEveryWindow) {
    struct Window {
        int w, h;
    };
    for (const Window win : {Window{960, 640}, Window{480, 320}, Window{1920, 1080},
                             Window{1280, 640}, Window{700, 900}, Window{333, 222}}) {
        SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
        const double toDesignX = 960.0 / win.w, toDesignY = 640.0 / win.h;
        struct Target {
            std::string name;
            SimulatedJavaSide::Box box;
            int size;
        };
        std::vector<Target> targets{
            {"advert's close", SimulatedJavaSide::closeBox(Overlay::Interstitial, win.w, win.h),
             64},
            {"video's close", SimulatedJavaSide::closeBox(Overlay::Rewarded, win.w, win.h), 64},
            {"link's close", SimulatedJavaSide::closeBox(Overlay::StoreLink, win.w, win.h), 64}};
        std::vector<SimulatedJavaSide::Box> onGate;
        for (int d = 1; d <= 9; ++d) {
            targets.push_back({"key " + std::to_string(d), GrownUpGate::keyBox(d, win.w, win.h),
                               GrownUpGate::kKeySize});
            onGate.push_back(targets.back().box);
            EXPECT_EQ(GrownUpGate::keyAt(onGate.back().x + onGate.back().w / 2,
                                         onGate.back().y + onGate.back().h / 2, win.w, win.h),
                      d);
        }
        for (int i = 0; i < GrownUpGate::kDigits; ++i)
            onGate.push_back(GrownUpGate::wordBox(i, win.w, win.h));
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            EXPECT_GE(t.box.w * toDesignX, t.size);
            EXPECT_GE(t.box.h * toDesignY, t.size);
            EXPECT_GE(t.box.x, 0);
            EXPECT_GE(t.box.y, 0);
            EXPECT_LE(t.box.x + t.box.w, win.w);
            EXPECT_LE(t.box.y + t.box.h, win.h);
        }
        const SimulatedJavaSide::Box panel =
            SimulatedJavaSide::panelBox(Overlay::Gate, win.w, win.h);
        for (size_t i = 0; i < onGate.size(); ++i) {
            const SimulatedJavaSide::Box& a = onGate[i];
            EXPECT_TRUE(a.x >= panel.x && a.y >= panel.y && a.x + a.w <= panel.x + panel.w &&
                        a.y + a.h <= panel.y + panel.h)
                << i << " is off the gate's panel";
            for (size_t j = i + 1; j < onGate.size(); ++j) {
                const SimulatedJavaSide::Box& b = onGate[j];
                EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y ||
                            b.y + b.h <= a.y)
                    << i << " and " << j << " overlap";
            }
        }
    }
}

} // namespace
} // namespace lagovine::desktop
