// The game's shell: the sound helper, the touch lock, banner scaling, the interstitial
// preload, the exit layer, start-up and the splash bar.
#include "engine/actions/Action.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "game/ads/exitMenu.h"
#include "game/ads/loadAd.h"
#include "game/app/AppDelegate.h"
#include "game/app/settings.h"
#include "game/menus/MainMenu.h"
#include "tests/support/GameFixture.h"

namespace lagovine::test {
namespace {

// A plain scene layer of the common kind.
class Probe : public loadAd {};

// Adds a scene with one bare layer to the common game fixture, so the shared layer code can be
// tested without a real menu.
class ShellTest : public GameTest {
protected:
    // A running scene holding one probe layer.
    Probe* runProbe() {
        // The scene owns the layer and the director owns the scene, so the returned pointer holds
        // only while that scene lives.
        auto scene = sol::Scene::create();
        Probe* layer = scene->addChild(std::make_unique<Probe>());
        director_->runWithScene(std::move(scene));
        return layer;
    }
};

TEST_F(ShellTest, MusicVolumeFollowsTheStoredSwitchWhenBuilt) {
    struct Case {
        const char* stored; // nullptr: never stored
        float volume;
    } cases[] = {{"true", 1.0f}, {"false", 0.0f}, {nullptr, 0.0f}};
    for (const Case& c : cases) {
        // Each case needs an empty store, or the last one would read the "false" left by the case
        // before it instead of finding nothing.
        sol::Store::install(sol::makeMemoryStore());
        if (c.stored) store().write("soundState", c.stored);
        // Starting from a volume that no case expects shows that building Music applies the
        // switch, on or off.
        audio_->setBackgroundMusicVolume(0.5f);
        Music music;
        EXPECT_EQ(audio_->backgroundMusicVolume(), c.volume) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(music.isSoundOn(), c.volume == 1.0f);
    }
}

TEST_F(ShellTest, MusicStartsOnlyWhileOnButEffectsAlwaysSound) {
    settings::set(settings::soundState, false);
    Music off;
    off.playbackGroundMusic("bg.mp3");
    // Goes through the same object that has just refused to start music, which shows that effects
    // do not look at the switch.
    off.playEffect("sounds/selection.mp3", false);
    EXPECT_EQ(audio_->music(), "");
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);

    settings::set(settings::soundState, true);
    Music on;
    on.playbackGroundMusic("bg.mp3");
    EXPECT_EQ(audio_->music(), "bg.mp3");
}

TEST_F(ShellTest, SoundButtonTogglesOnlyWhileTouchesAreAllowed) {
    settings::set(settings::soundState, true);
    Probe* layer = runProbe();
    layer->addSoundButton(60, 50, layer);
    sol::MenuItemImage* button = layer->button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalImage(), "soundOn.png");

    // Locked after the layer is built, since its constructor opens the lock.
    layer->disableSceneTouch();
    tap({60, 50});
    EXPECT_TRUE(settings::get(settings::soundState)) << "a locked scene only bounces the button";
    EXPECT_EQ(button->normalImage(), "soundOn.png");
    // The running action is the bounce, the only visible answer to a touch on a locked scene.
    EXPECT_GT(button->numberOfRunningActions(), 0u);
    wait(0.5);
    EXPECT_FLOAT_EQ(button->scaleX(), 1.0f);

    layer->enableSceneTouch();
    tap({60, 50});
    EXPECT_FALSE(settings::get(settings::soundState));
    EXPECT_EQ(button->normalImage(), "soundOff.png");
    EXPECT_EQ(button->selectedImage(), "soundOff.png");
    EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);

    // A second touch brings back both the stored switch and the volume, so the toggle works in
    // both directions.
    tap({60, 50});
    EXPECT_TRUE(settings::get(settings::soundState));
    EXPECT_EQ(audio_->backgroundMusicVolume(), 1.0f);
}

TEST_F(ShellTest, SoundButtonShowAndHideBeforeItExistsDoNothing) {
    Music music;
    music.hideSoundBtn();
    music.showSoundBtn();
    EXPECT_EQ(music.button(), nullptr);
}

TEST_F(ShellTest, EveryNewLayerOpensTheTouchLock) {
    settings::set(settings::touchState, false);
    Probe first;
    EXPECT_TRUE(first.isSceneTouchEnable());
    first.disableSceneTouch();
    EXPECT_FALSE(settings::get(settings::touchState));
    // Constructed only for its side effect on the stored lock, which is then read through the
    // first layer.
    Probe second;
    EXPECT_TRUE(first.isSceneTouchEnable()) << "one lock for the whole process";
}

TEST_F(ShellTest, TouchLockReadsOpenWhenNeverStored) {
    Probe layer;
    // Replacing the store drops the value written by the constructor, which leaves the key absent
    // and tests the default.
    sol::Store::install(sol::makeMemoryStore());
    EXPECT_TRUE(layer.isSceneTouchEnable());
}

// One row of inputs and expected results for setSceneScale(). When scaleY is set, a banner height
// is taken as known and adData holds it in pixels; allowed matters only when scaleY is not set.
struct BannerCase {
    const char* what;
    bool scaleY, allowed;
    int adData;
    float frameHeight;
    std::vector<std::string> sent;
    float scale; // expected vertical scale of the layer
    bool anchoredAtBottom;
};

class BannerScaling : public ShellTest, public ::testing::WithParamInterface<BannerCase> {};

// The expected scale is 1 - adData / frameHeight, used only when the banner is higher than zero
// and lower than the screen. 100 on 1280 and 50 on 640 both give 0.921875. A height of 700 on 640
// would turn negative, so the layer keeps scale 1 and its own anchor, though showAd is still sent.
TEST_P(BannerScaling, SqueezesOnlyUnderAKnownBanner) {
    const BannerCase& c = GetParam();
    // A width of 1.5 times the height keeps the 960 by 640 shape of the design at every frame
    // height.
    director_->setFrameSize({c.frameHeight * 1.5f, c.frameHeight});
    settings::set(settings::scaleY, c.scaleY);
    settings::set(settings::bannerAllowed, c.allowed);
    settings::set(settings::adData, c.adData);
    Probe layer;
    // Cleared after the layer is built, so the list holds only what setSceneScale() sends.
    java_.clear();
    layer.setSceneScale(&layer);
    std::vector<std::string> names;
    for (const auto& m : java_.sent()) names.push_back(m.name);
    EXPECT_EQ(names, c.sent);
    EXPECT_FLOAT_EQ(layer.scaleY(), c.scale);
    EXPECT_EQ(layer.anchorPoint() == sol::Vec2(0, 0), c.anchoredAtBottom);
    // Only the row that asks for a new banner has a load request whose parameters can be checked.
    if (c.allowed && !c.scaleY) {
        EXPECT_EQ(java_.sent().front().params, R"({"bundleid":"loadADMob"})");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerScaling,
    ::testing::Values(BannerCase{"nothing known, nothing allowed", false, false, 0, 640, {}, 1.0f, false},
                      BannerCase{"allowed: asks for a banner", false, true, 0, 640, {"loadAdMobBanner"}, 1.0f, false},
                      BannerCase{"100 px on 1280", true, false, 100, 1280, {"showAd"}, 0.921875f, true},
                      BannerCase{"known wins over allowed", true, true, 50, 640, {"showAd"}, 0.921875f, true},
                      BannerCase{"zero height", true, false, 0, 640, {"showAd"}, 1.0f, false},
                      BannerCase{"taller than the screen", true, false, 700, 640, {"showAd"}, 1.0f, false}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so "100 px on 1280" becomes
        // "100_px_on_1280". The descriptions must stay distinct after this replacement.
        std::string n = p.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ShellTest, BannerScaleIsLoggedWithTheJavaSideNumbers) {
    director_->setFrameSize({1920, 1280});
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 100);
    Probe layer;
    layer.setSceneScale(&layer);
    // The banner height is logged as a floating-point number and the screen height as a whole one,
    // so the texts differ in form. The scale is 1 - 100 / 1280.
    EXPECT_TRUE(logged("ad size form java 100.000000"));
    EXPECT_TRUE(logged("device scene height 1280"));
    EXPECT_TRUE(logged("scale of scene 0.921875"));
}

TEST_F(ShellTest, InterstitialPreloadSendsOneRequest) {
    Probe layer;
    java_.clear();
    layer.loadInterAd(&layer, nullptr);
    ASSERT_EQ(java_.sent().size(), 1u);
    EXPECT_EQ(java_.sent()[0].name, "loadAdMobInterstitial");
    EXPECT_EQ(java_.sent()[0].params, R"({"bundleid":"loadADMob"})");
}

TEST_F(ShellTest, ExitLayerAppliesTheBannerScalingToItsScene) {
    director_->setFrameSize({960, 640});
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 64);
    Probe scene;
    java_.clear();
    // The layer to scale is the second argument: 64 of 640 pixels leaves 0.9 for it, while the
    // exit layer itself stays at full size.
    auto exit = exitMenu::createExitMenu(nullptr, &scene);
    ASSERT_NE(exit, nullptr);
    EXPECT_FLOAT_EQ(scene.scaleY(), 0.9f);
    EXPECT_EQ(java_.count("showAd"), 1);
    EXPECT_FLOAT_EQ(exit->scaleY(), 1.0f);
}

TEST_F(ShellTest, StartUpConfiguresTheEngineSeedsKeysAndRunsTheConsentScene) {
    std::vector<std::string> writes;
    // Records every write in order, including repeated ones, so the check covers the sequence and
    // not just the final values.
    store().setWriteObserver([&](const std::string& key, const std::string& value) {
        writes.push_back(key + "=" + value);
    });
    nativeEntry(nullptr);
    ASSERT_TRUE(applicationSlot());
    EXPECT_TRUE(applicationSlot()->applicationDidFinishLaunching());
    // Removed before the checks, because the observer refers to a local vector that ends with this
    // test.
    store().setWriteObserver(nullptr);

    // The interval is a float widened to double, so an exact comparison with 1.0 / 30 would fail.
    EXPECT_EQ(director_->animationInterval(), static_cast<double>(0.033333335f));
    EXPECT_TRUE(director_->hasView());
    EXPECT_EQ(director_->designSize(), sol::Size(960, 640));
    const std::vector<std::string> paths{"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"};
    // Only the last six paths are compared, since the list may already hold others from the
    // fixture.
    EXPECT_EQ(std::vector<std::string>(director_->files().searchPaths().end() - 6,
                                       director_->files().searchPaths().end()),
              paths);
    // Order matters here: touchState appears twice, first from building the consent layer and
    // again from start-up's own seeding.
    const std::vector<std::string> expected{
        "justOnce=true",     "touchState=true", // the consent layer's own construction
        "scaleY=false",      "adData=0",        "soundState=true", "effectState=true", "firstStart=true",
        "touchState=true",   "bannerAllowed=false", "useCase=2",   "load=5",           "show=1",
        "isAdLoaded=false",  "unityAdLoaded=false"};
    EXPECT_EQ(writes, expected);
    ASSERT_EQ(java_.sent().size(), 1u);
    EXPECT_EQ(java_.sent()[0].name, "loadAdMobBanner");
    EXPECT_EQ(java_.sent()[0].params, "") << "start-up's request has no parameters";
    // Kept as one local copy, so the iterators used below all belong to the same container.
    const auto lines = logs();
    const auto appLine = std::find(lines.begin(), lines.end(), "app delegate");
    ASSERT_NE(appLine, lines.end());
    EXPECT_EQ(std::count(lines.begin(), appLine, "policy"), 2) << "the consent scene is built before";
    ASSERT_NE(director_->runningScene(), nullptr);
    EXPECT_FALSE(director_->inTransition()) << "the first scene runs without a transition";
    // The slot outlives the test body, so it is emptied to keep this application from reaching the
    // next test.
    applicationSlot().reset();
}

TEST_F(ShellTest, BackgroundStopsTheSplashBarAndForegroundResumesIt) {
    nativeEntry(nullptr);
    applicationSlot()->applicationDidFinishLaunching();
    // 0.4 s after the consent scene settles, the fade to the splash begins.
    frames(12);
    EXPECT_TRUE(logged("policy splash call"));
    EXPECT_TRUE(director_->inTransition());
    // Looks the bar up each time through the running scene, which during a transition is already
    // the incoming one.
    auto bar = [&] {
        return dynamic_cast<sol::LoadingBar*>(director_->runningScene()->findDescendant("LoadingBar_0"));
    };
    ASSERT_NE(bar(), nullptr);
    EXPECT_FLOAT_EQ(bar()->percent(), 1.5f) << "the first step runs at creation";
    // Three frames make one step of 1.5 percent, so ten more steps after the first give 11 * 1.5 =
    // 16.5.
    frames(30); // ten steps of 0.1 s
    EXPECT_FLOAT_EQ(bar()->percent(), 16.5f);

    applicationSlot()->applicationDidEnterBackground();
    // Three seconds would be 30 steps if the bar kept running, so an unchanged value proves that
    // it stopped.
    frames(90);
    EXPECT_FLOAT_EQ(bar()->percent(), 16.5f);
    applicationSlot()->applicationWillEnterForeground();
    // One step's worth of frames gives 18.0: the bar goes on from where it stopped and does not
    // catch up on the time in the background.
    frames(3);
    EXPECT_FLOAT_EQ(bar()->percent(), 18.0f);

    // 67 steps in all: 55 more after the twelfth, the last one asks for the main menu.
    frames(3 * 55 - 1);
    // 54 of the 55 steps are done here: 18 + 54 * 1.5 = 99. The next step would reach 100.5, so
    // the single frame below is the one that fills the bar.
    EXPECT_FLOAT_EQ(bar()->percent(), 99.0f);
    EXPECT_FALSE(director_->inTransition());
    frames(1);
    EXPECT_TRUE(director_->inTransition()) << "a full bar asks for the main menu";
    EXPECT_TRUE(settings::get(settings::touchState));
    ASSERT_FALSE(director_->runningScene()->children().empty());
    // The main menu can be found while the transition still runs, because the incoming scene
    // already counts as the running one.
    EXPECT_NE(dynamic_cast<MainMenu*>(director_->runningScene()->children().front().get()), nullptr);
    applicationSlot().reset();
}

} // namespace
} // namespace lagovine::test
