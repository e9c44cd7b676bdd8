// The desktop window's events as the game and the simulated Java side hear them: the press the
// window system loses in the background, the press SDL swallows after it, overlays on top,
// the back key, the view's size and fullscreen.
#include "hosts/desktop/DesktopWindow.h"

#include "engine/audio/Audio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "hosts/desktop/SimulatedJavaSide.h"
#include "tests/desktop/X11Press.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lagovine::desktop {
namespace {

using Lines = std::vector<std::string>;
constexpr double kDt = 1.0 / 30;

class FakeWindowSystem final : public WindowSystem {
public:
    [[nodiscard]] SDL_Point size() const override { return pixels; }
    [[nodiscard]] bool leftButtonDown() const override { return buttonDown; }
    void setFullscreen(bool on) override { fullscreen.push_back(on); }

    SDL_Point pixels{960, 640};
    bool buttonDown = false;
    std::vector<bool> fullscreen;
};

// Counts the whole-device pauses; plays nothing.
class PausingAudio final : public sol::Audio {
public:
    explicit PausingAudio(Lines& heard) : heard_(heard) {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void setBackgroundMusicVolume(float) override {}
    [[nodiscard]] float backgroundMusicVolume() const override { return 1; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void pauseAll() override { heard_.push_back("audio paused"); }
    void resumeAll() override { heard_.push_back("audio resumed"); }

private:
    Lines& heard_;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    DesktopWindowTest()
        : director_(std::make_unique<PausingAudio>(heard_), std::make_unique<sol::QuietPlatform>()),
          java_("", "", [](const std::string&) {}),
          window_(system_, director_, java_, [this](const std::string& s) { said_.push_back(s); }) {
        director_.setFrameSize({960, 640});
        director_.runWithScene(sol::Scene::create());
        // The game's touches and keys as they arrive, in window pixels.
        auto touches = std::make_unique<sol::TouchListener>();
        touches->onBegan = [this](sol::Touch& t) { return hear("began", t), true; };
        touches->onMoved = [this](sol::Touch& t) { hear("moved", t); };
        touches->onEnded = [this](sol::Touch& t) { hear("ended", t); };
        touches->onCancelled = [this](sol::Touch&) { heard_.push_back("cancelled"); };
        director_.dispatcher().addTouchListener(std::move(touches), 1);
        auto keys = std::make_unique<sol::KeyboardListener>();
        keys->onKeyReleased = [this](sol::KeyCode k) {
            heard_.push_back(k == sol::KeyCode::Back ? "back" : "backspace");
        };
        director_.dispatcher().addKeyboardListener(std::move(keys), 1);
        nativeEntry(nullptr); // the handler that stops and starts the frame loop
        windowEvent(SDL_WINDOWEVENT_EXPOSED);
    }
    ~DesktopWindowTest() override { applicationSlot().reset(); }

    void hear(const char* what, const sol::Touch& t) {
        heard_.push_back(std::string(what) + " " + std::to_string(int(t.locationInView.x)) + " " +
                         std::to_string(int(t.locationInView.y)));
    }
    // What the game heard by the end of the next frame, and what it had heard before.
    Lines frame() {
        director_.stepFrame(kDt);
        return std::exchange(heard_, {});
    }

    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        window_.handle(e);
    }
    void button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        window_.handle(e);
    }
    void down(int x, int y) { button(SDL_MOUSEBUTTONDOWN, x, y); }
    void up(int x, int y) { button(SDL_MOUSEBUTTONUP, x, y); }
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        window_.handle(e);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        window_.handle(e);
    }
    // The key going down; held, it repeats that.
    void keyDown(SDL_Keycode k, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        window_.handle(e);
    }
    // The window system's own event of a left press, as SDL passes it on.
    void systemPress(int x, int y) {
        const auto msg = x11LeftPress(x, y);
        SDL_Event e{};
        e.type = SDL_SYSWMEVENT;
        e.syswm.msg = msg.get();
        window_.handle(e);
    }
    // Minimised with the button held, let go there, and back: SDL still counts it down.
    void backgroundWithPressLost(bool sdlStillCountsItDown) {
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        system_.buttonDown = sdlStillCountsItDown;
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        system_.buttonDown = false;
    }

    Lines heard_;
    Lines said_;
    FakeWindowSystem system_;
    sol::Director director_;
    SimulatedJavaSide java_;
    DesktopWindow window_;
};

TEST_F(DesktopWindowTest, APressMovesAndEndsInWindowPixels) {
    down(100, 200);
    motion(120, 210);
    up(130, 220);
    EXPECT_EQ(frame(), (Lines{"began 100 200", "moved 120 210", "ended 130 220"}));
    EXPECT_EQ(said_, Lines{"touch down 100 200"});
    // Moves and releases with no press down are nobody's.
    motion(5, 5);
    up(5, 5);
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(DesktopWindowTest, ThePressHeldIntoTheBackgroundEndsThere) {
    down(100, 200);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(window_.inBackground());
    EXPECT_EQ(said_, (Lines{"touch down 100 200", "background"}));
    // No frame runs in the background; the game hears the press end when it is back.
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(window_.inBackground());
    EXPECT_EQ(frame(), (Lines{"audio paused", "audio resumed", "began 100 200", "cancelled"}));
    // The release made in the background comes later, if at all: it is no one's.
    up(300, 300);
    motion(310, 310);
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(DesktopWindowTest, AfterALostReleaseThePressSdlSwallowsStartsWhereItWasMade) {
    down(100, 200);
    backgroundWithPressLost(true);
    frame();
    // SDL drops the next press and passes on the window system's event of it, then its moves.
    systemPress(400, 300);
    motion(420, 310);
    up(440, 320);
    EXPECT_EQ(frame(), (Lines{"began 400 300", "moved 420 310", "ended 440 320"}));
    // Once a press has come through, the window system's events are SDL's again.
    systemPress(10, 10);
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(DesktopWindowTest, AfterALostReleaseAPressSeenOnlyByItsReleaseIsATapThere) {
    down(100, 200);
    backgroundWithPressLost(true);
    frame();
    up(440, 320);
    EXPECT_EQ(frame(), (Lines{"began 440 320", "ended 440 320"}));
}

TEST_F(DesktopWindowTest, SdlCountingNoButtonDownLeavesTheNextPressToSdl) {
    // Let go before the window came back, or nothing held at all: SDL hears the next press.
    for (bool pressHeld : {true, false}) {
        if (pressHeld) down(100, 200);
        backgroundWithPressLost(false);
        frame();
        systemPress(400, 300);
        up(440, 320);
        EXPECT_EQ(frame(), Lines{}) << (pressHeld ? "a press held" : "no press held");
    }
}

TEST_F(DesktopWindowTest, AWindowHiddenBeforeItIsFirstShownIsNotInTheBackground) {
    DesktopWindow fresh(system_, director_, java_,
                        [this](const std::string& s) { said_.push_back(s); });
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    fresh.handle(hidden);
    EXPECT_FALSE(fresh.inBackground());
    EXPECT_EQ(said_, Lines{});
}

TEST_F(DesktopWindowTest, AnOverlayOnTopTakesThePressAndTheBackKey) {
    java_.showStoreLink("market://search?q=pub:Ketterblu");
    const SimulatedJavaSide::View gate = java_.view();
    int wrong = 1;
    while (std::count(gate.question.begin(), gate.question.end(), wrong))
        ++wrong;
    const SimulatedJavaSide::Box wrongKey = GrownUpGate::keyBox(wrong, 960, 640);
    down(wrongKey.x + 1, wrongKey.y + 1);
    motion(wrongKey.x + 2, wrongKey.y + 2);
    up(wrongKey.x + 2, wrongKey.y + 2); // a wrong key: back to the game with nothing opened
    EXPECT_EQ(java_.view().overlay, SimulatedJavaSide::Overlay::None);
    java_.showStoreLink("market://search?q=pub:Ketterblu");
    key(SDLK_ESCAPE); // the gate's too
    EXPECT_EQ(java_.view().overlay, SimulatedJavaSide::Overlay::None);
    EXPECT_EQ(frame(), Lines{});
    EXPECT_EQ(said_, Lines{});
    // With no overlay up the keys are the game's.
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(frame(), (Lines{"back", "back", "backspace"}));
}

TEST_F(DesktopWindowTest, TheGateOutlivesTheBackgroundAndThePressSdlSwallowsAnswersIt) {
    java_.showStoreLink("market://search?q=pub:Ketterblu");
    const GrownUpGate::Question q = java_.view().question;
    auto centre = [](int digit) {
        const SimulatedJavaSide::Box b = GrownUpGate::keyBox(digit, 960, 640);
        return SDL_Point{b.x + b.w / 2, b.y + b.h / 2};
    };
    down(centre(q[0]).x, centre(q[0]).y);
    backgroundWithPressLost(true);
    EXPECT_EQ(java_.view().overlay, SimulatedJavaSide::Overlay::Gate);
    EXPECT_EQ(java_.view().answered, 1);
    EXPECT_EQ(frame(), (Lines{"audio paused", "audio resumed"}));
    // The press SDL swallows is the gate's, as any press is while the gate is up.
    systemPress(centre(q[1]).x, centre(q[1]).y);
    up(centre(q[1]).x, centre(q[1]).y);
    down(centre(q[2]).x, centre(q[2]).y);
    up(centre(q[2]).x, centre(q[2]).y);
    EXPECT_EQ(java_.view().overlay, SimulatedJavaSide::Overlay::StoreLink);
    EXPECT_EQ(frame(), Lines{});
}

// An advert closes only by its cross, or by the back key pressed once the cross shows: played
// as the window hears it, whatever comes before the cross (the order that once closed one by
// itself about 6 s in, a tap behind it and an Escape, and its neighbours) leaves the advert up
// until its cross is used.
TEST_F(DesktopWindowTest, NothingBeforeItsCrossClosesAnAdvert) {
    const SimulatedJavaSide::Box cross =
        SimulatedJavaSide::closeBox(SimulatedJavaSide::Overlay::Interstitial, 960, 640);
    const SDL_Point onCross{cross.x + cross.w / 2, cross.y + cross.h / 2};
    struct Step {
        double at; // seconds since the advert came
        std::function<void()> act;
    };
    struct Case {
        const char* what;
        const char* advert;
        std::vector<Step> steps;
    };
    auto escapeDown = [this](bool repeat) { keyDown(SDLK_ESCAPE, repeat); };
    const Case cases[] = {
        {"a tap behind it, then Escape",
         "requestAdMobInterstitial",
         {{1.0, [&] { down(300, 300), up(300, 300); }},
          {2.0, [&] { escapeDown(false), key(SDLK_ESCAPE); }}}},
        {"Escape held down across the moment its cross comes",
         "requestAdMobInterstitial",
         {{4.5, [&] { escapeDown(false); }}, {5.5, [&] { key(SDLK_ESCAPE); }}}},
        {"Escape held, repeating, across its cross",
         "requestAdMobInterstitial",
         {{4.5, [&] { escapeDown(false); }},
          {4.9, [&] { escapeDown(true); }},
          {5.3, [&] { escapeDown(true); }},
          {5.6, [&] { key(SDLK_ESCAPE); }}}},
        {"a press behind it held onto the cross and let go there",
         "requestAdMobInterstitial",
         {{4.0, [&] { down(300, 300); }},
          {5.5, [&] { motion(onCross.x, onCross.y); }},
          {6.0, [&] { up(onCross.x, onCross.y); }}}},
        {"a press on the cross before it shows, let go after",
         "requestAdMobInterstitial",
         {{4.8, [&] { down(onCross.x, onCross.y); }}, {5.3, [&] { up(onCross.x, onCross.y); }}}},
        {"taps behind and back keys, the window minimised and back",
         "requestAdMobInterstitial",
         {{0.5, [&] { down(100, 100), up(100, 100); }},
          {1.0, [&] { escapeDown(false), key(SDLK_ESCAPE), key(SDLK_BACKSPACE); }},
          {2.0, [&] { windowEvent(SDL_WINDOWEVENT_MINIMIZED); }},
          {2.0, [&] { windowEvent(SDL_WINDOWEVENT_RESTORED); }},
          {3.0, [&] { down(500, 300), up(500, 300); }}}},
        {"a rewarded video watched to its end", "callUnityAd10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java_.receiveCppMessage(R"({"calling_method_name":"loadAdMobInterstitial"})");
        java_.receiveCppMessage(std::string(R"({"calling_method_name":")") + c.advert + "\"}");
        // The Java side answers on its own thread; bounded generously for a loaded machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (java_.view().overlay == SimulatedJavaSide::Overlay::None &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const SimulatedJavaSide::Overlay advert = java_.view().overlay;
        ASSERT_NE(advert, SimulatedJavaSide::Overlay::None);
        double shown = 0;
        size_t next = 0;
        while (shown < SimulatedJavaSide::kVideoLength + 4) {
            while (next < c.steps.size() && c.steps[next].at <= shown + 1e-9)
                c.steps[next++].act();
            if (!window_.inBackground()) java_.tick(kDt), shown += kDt;
            for (const std::string& heard : frame())
                if (heard.rfind("audio", 0) != 0) ADD_FAILURE() << "the game heard " << heard;
            ASSERT_EQ(java_.view().overlay, advert) << "closed at " << shown << " s";
        }
        // The back key pressed with the cross there closes it.
        escapeDown(false);
        key(SDLK_ESCAPE);
        EXPECT_EQ(java_.view().overlay, SimulatedJavaSide::Overlay::None);
        EXPECT_EQ(frame(), Lines{});
    }
}

TEST_F(DesktopWindowTest, ANewSizeIsTheViewsAndF11SwitchesFullscreen) {
    system_.pixels = {1920, 1280};
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(director_.frameSize().width, 1920);
    EXPECT_EQ(director_.frameSize().height, 1280);
    key(SDLK_F11);
    key(SDLK_F11);
    EXPECT_EQ(system_.fullscreen, (std::vector<bool>{true, false}));
}

TEST_F(DesktopWindowTest, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(window_.quitAsked());
    SDL_Event e{};
    e.type = SDL_QUIT;
    window_.handle(e);
    EXPECT_TRUE(window_.quitAsked());
}

} // namespace
} // namespace lagovine::desktop
