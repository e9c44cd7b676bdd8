/*
 * Runs the main menu scene frame by frame and checks what it leaves behind in the stored settings,
 * the recorded audio events, the messages sent to the Java side and the opened URLs. start() seeds
 * the stored values, runs the scene and hands back the menu; the tests then move time on with
 * wait() and touch nodes at their world centre with tap(). The menu is looked up afresh from the
 * running scene, so leaving it shows as a null menu(). The sound button has its own parameterised
 * suite, which runs the same steps with touches allowed and locked.
 */
#include "tests/game/menus/MenuFixture.h"

#include "engine/scene/Menu.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/app/settings.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/MainMenu.h"

#include <algorithm>

namespace lagovine::test {
namespace {

class MainMenuTest : public MenuFixture {
protected:
    // Seeding comes first, so the scene is built and entered with sound on and touches allowed.
    MainMenu* start() {
        seedStartValues();
        runFirst(MainMenu::createScene());
        return menu();
    }
    // Looked up on every call rather than kept, because a scene change destroys the old menu. The
    // result is null when no scene runs, when the scene is empty, or when its first child is of
    // another type.
    [[nodiscard]] MainMenu* menu() const {
        sol::Scene* s = director_->runningScene();
        return s && !s->children().empty() ? dynamic_cast<MainMenu*>(s->children().front().get())
                                           : nullptr;
    }
    // Needs the menu to be the running scene, since the result of menu() is used without a check.
    [[nodiscard]] sol::Node* find(const char* name) const { return menu()->findDescendant(name); }
    // Searches direct children only and returns the first emitter, or null when there is none.
    [[nodiscard]] sol::ParticleEmitter* particles() const {
        for (const auto& c : menu()->children())
            if (auto* p = dynamic_cast<sol::ParticleEmitter*>(c.get())) return p;
        return nullptr;
    }
};

TEST_F(MainMenuTest, EnteringStoresItsKeysStartsMusicAndHidesTheBanner) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        seedStartValues();
        settings::set(settings::soundState, soundOn);
        // Both this 4 and the true below differ from what is expected after entry, so the checks
        // pass only if the menu itself writes 0 and false.
        settings::set(settings::HandPointerPosition, 4);
        settings::set(settings::isAdShowing, true);
        audio_->clear();
        // The Java record is not cleared between rounds, so the check is relative to this count.
        const int hides = java_.count("hideAd");
        director_->replaceScene(MainMenu::createScene());
        wait(0.1);
        EXPECT_TRUE(settings::get(settings::bannerAllowed));
        EXPECT_EQ(settings::get(settings::HandPointerPosition), 0);
        EXPECT_TRUE(settings::get(settings::isOnMain));
        EXPECT_FALSE(settings::get(settings::isAdShowing));
        EXPECT_EQ(java_.count("hideAd"), hides + 1);
        int started = 0; // a track already running stays, muted, when music is off
        for (const auto& e : audio_->events())
            if (e.kind == sol::RecordingAudio::Event::Kind::Music && e.file == "bg.mp3" && e.loop)
                ++started;
        EXPECT_EQ(started, soundOn ? 1 : 0);
        ASSERT_NE(menu()->button(), nullptr);
        EXPECT_EQ(menu()->button()->normalImage(), soundOn ? "soundOn.png" : "soundOff.png");
        wait(1.0); // let the fade end before the next round
    }
}

TEST_F(MainMenuTest, IntroPlaysWelcomeThenMakesTheTitleReady) {
    start();
    wait(0.9);
    EXPECT_EQ(effectCount("sounds/welcome.mp3"), 0);
    wait(0.2);
    EXPECT_EQ(effectCount("sounds/welcome.mp3"), 1);
    wait(1.8); // 2.9 s
    EXPECT_FALSE(menu()->isTitleReady());
    wait(0.3); // 3.2 s: 1.0 + 0.4 + 1.66 have passed
    EXPECT_TRUE(menu()->isTitleReady());
    EXPECT_EQ(effectCount("sounds/welcome.mp3"), 1);
}

TEST_F(MainMenuTest, TitleReplaysWelcomeOncePerSecond) {
    start();
    wait(3.2);
    // The centre is taken after the intro, when the title has reached the state in which it
    // accepts touches.
    const sol::Vec2 title = worldCentre(find("title"));
    tap(title);
    wait(0.3);
    tap(title); // within 1 s of the first: ignored
    // A touch plays "welcome.mp3" while the intro plays "sounds/welcome.mp3", so this count leaves
    // the intro's sound out.
    EXPECT_EQ(effectCount("welcome.mp3"), 1);
    EXPECT_FALSE(menu()->isTitleReady());
    wait(1.0);
    EXPECT_TRUE(menu()->isTitleReady());
    tap(title);
    EXPECT_EQ(effectCount("welcome.mp3"), 2);
}

TEST_F(MainMenuTest, TitleBeforeTheIntroEndsDoesNothing) {
    start();
    // The welcome sound has started by 1.5 s, but the title becomes ready only at about 3.06 s, so
    // this touch falls inside the intro.
    wait(1.5);
    tap(worldCentre(find("title")));
    EXPECT_EQ(effectCount("welcome.mp3"), 0);
    wait(2.0);
    EXPECT_TRUE(menu()->isTitleReady()); // the early touch did not disturb the intro
}

TEST_F(MainMenuTest, MoreGamesOpensTheStorePage) {
    start();
    tap(worldCentre(find("moreFun")));
    // Comparing the whole list also proves that one touch opens one page.
    EXPECT_EQ(platform_->urls, std::vector<std::string>{"market://search?q=pub:Ketterblu"});
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    EXPECT_NE(menu(), nullptr); // the menu stays
    // An active emitter shows that the touch reached the menu layer as well as the button.
    EXPECT_TRUE(particles()->isActive());
}

TEST_F(MainMenuTest, NoTouchReachesTheMenuWhileThePanelIsShowing) {
    start();
    wait(3.2);
    // Set after start(), because entering the menu stores false here. The wait before it lets the
    // title become ready, so only the panel can be what stops its touch.
    settings::set(settings::isAdShowing, true);
    for (const char* name : {"moreFun", "title", "playBtn"})
        tap(worldCentre(find(name)));
    EXPECT_TRUE(platform_->urls.empty());
    EXPECT_EQ(effectCount("welcome.mp3"), 0);
    EXPECT_EQ(java_.count("showAd"), 0);
    EXPECT_FALSE(particles()->isActive());
    EXPECT_NE(menu(), nullptr);
}

TEST_F(MainMenuTest, PlayLeavesForTheSelectionBoard) {
    start();
    settings::set(settings::firstLoad, true);
    // The board's own pictures belong to its scene, not to this test.
    assetProblemsNotMineFromHere();
    tap(worldCentre(find("playBtn")));
    EXPECT_FALSE(settings::get(settings::firstLoad));
    EXPECT_FALSE(settings::get(settings::isOnMain));
    const std::vector<std::string> s = java_.names();
    const auto show = std::find(s.begin(), s.end(), "showAd");
    const auto request = std::find(s.begin(), s.end(), "requestAdMobInterstitial");
    // Both must be found before their order is compared: a missing request would sit at end(), and
    // the order check would then pass for any found showAd.
    ASSERT_NE(show, s.end());
    ASSERT_NE(request, s.end());
    EXPECT_LT(show, request);
    EXPECT_EQ(java_.count("loadAdMobInterstitial"), 0);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 2);

    sol::Scene* board = director_->runningScene();
    ASSERT_FALSE(board->children().empty());
    EXPECT_NE(dynamic_cast<GamePlaySceneSelection*>(board->children().front().get()), nullptr);
}

// One case per run of the menu: a locked scene lets the button bounce and changes nothing.
class SoundButtonTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundButtonTest, TogglesOnlyWhileTouchesAreAllowed) {
    const bool locked = GetParam();
    start();
    sol::MenuItemImage* button = menu()->button();
    ASSERT_NE(button, nullptr);
    // Stored after start(), because building a layer opens the touch lock and would undo an
    // earlier false.
    settings::set(settings::touchState, !locked);
    tap(worldCentre(button));
    const bool soundAfter = locked; // music starts on; an allowed touch switches it off
    EXPECT_EQ(settings::get(settings::soundState), soundAfter);
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), soundAfter ? 1.0f : 0.0f);
    EXPECT_EQ(button->normalImage(), soundAfter ? "soundOn.png" : "soundOff.png");
    // tap() steps only a couple of frames, so the button is still in the middle of its bounce
    // here.
    EXPECT_LT(button->scaleX(), 1.0f); // it bounces either way
    // The sound button takes its touch: the menu below sees nothing of it.
    EXPECT_FALSE(particles()->isActive());
    if (!locked) {
        tap(worldCentre(button));
        EXPECT_TRUE(settings::get(settings::soundState));
        EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Lock, SoundButtonTest, ::testing::Values(false, true));

} // namespace
} // namespace lagovine::test
