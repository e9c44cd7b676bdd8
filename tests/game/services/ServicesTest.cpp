// The sound helper and the touch lock every layer carries.
#include "engine/actions/Action.h"
#include "engine/scene/Menu.h"
#include "game/ads/loadAd.h"
#include "game/app/settings.h"
#include "tests/support/LayerFixture.h"

namespace lagovine::test {
namespace {

TEST_F(LayerTest, MusicVolumeFollowsTheStoredSwitchWhenBuilt) {
    struct Case {
        const char* stored; // nullptr: never stored
        float volume;
    } cases[] = {{"true", 1.0f}, {"false", 0.0f}, {nullptr, 0.0f}};
    for (const Case& c : cases) {
        // A fresh store per case keeps the value of the previous case from leaking into the one
        // that stores nothing.
        sol::Store::install(sol::makeMemoryStore());
        if (c.stored) store().write("soundState", c.stored);
        // Half volume is none of the expected results, so the constructor must have set the volume
        // itself.
        audio_->setBackgroundMusicVolume(0.5f);
        Music music;
        EXPECT_EQ(audio_->backgroundMusicVolume(), c.volume) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(music.isSoundOn(), c.volume == 1.0f);
    }
}

TEST_F(LayerTest, MusicStartsOnlyWhileOnButEffectsAlwaysSound) {
    settings::set(settings::soundState, false);
    // Built after the switch is stored, so it starts with music off. The effect below is still
    // recorded, because the switch governs background music only.
    Music off;
    off.playbackGroundMusic("bg.mp3");
    off.playEffect("sounds/selection.mp3", false);
    EXPECT_EQ(audio_->music(), "");
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);

    settings::set(settings::soundState, true);
    Music on;
    on.playbackGroundMusic("bg.mp3");
    EXPECT_EQ(audio_->music(), "bg.mp3");
}

TEST_F(LayerTest, SoundButtonTogglesOnlyWhileTouchesAreAllowed) {
    settings::set(settings::soundState, true);
    Probe* layer = runProbe();
    layer->addSoundButton(60, 50, layer);
    sol::MenuItemImage* button = layer->button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalImage(), "soundOn.png");

    layer->disableSceneTouch();
    tap({60, 50});
    EXPECT_TRUE(settings::get(settings::soundState)) << "a locked scene only bounces the button";
    EXPECT_EQ(button->normalImage(), "soundOn.png");
    EXPECT_GT(button->numberOfRunningActions(), 0u);
    // Half a second is enough for the bounce to finish and return the button to full scale.
    wait(0.5);
    EXPECT_FLOAT_EQ(button->scaleX(), 1.0f);

    layer->enableSceneTouch();
    tap({60, 50});
    EXPECT_FALSE(settings::get(settings::soundState));
    EXPECT_EQ(button->normalImage(), "soundOff.png");
    // Both images change together, so the button does not flash the old picture while pressed.
    EXPECT_EQ(button->selectedImage(), "soundOff.png");
    EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);

    tap({60, 50});
    EXPECT_TRUE(settings::get(settings::soundState));
    EXPECT_EQ(audio_->backgroundMusicVolume(), 1.0f);
}

TEST_F(LayerTest, SoundButtonShowAndHideBeforeItExistsDoNothing) {
    Music music;
    // Neither call may create the button or fail when there is none yet.
    music.hideSoundBtn();
    music.showSoundBtn();
    EXPECT_EQ(music.button(), nullptr);
}

TEST_F(LayerTest, EveryNewLayerOpensTheTouchLock) {
    settings::set(settings::touchState, false);
    // The constructor stores true over the false above.
    Probe first;
    EXPECT_TRUE(first.isSceneTouchEnable());
    first.disableSceneTouch();
    EXPECT_FALSE(settings::get(settings::touchState));
    // Building another layer is enough to undo the lock that the first one set.
    Probe second;
    EXPECT_TRUE(first.isSceneTouchEnable()) << "one lock for the whole process";
}

TEST_F(LayerTest, TouchLockReadsOpenWhenNeverStored) {
    Probe layer;
    // The store is swapped after the layer is built, because construction would write touchState
    // and the value would no longer be absent.
    sol::Store::install(sol::makeMemoryStore());
    EXPECT_TRUE(layer.isSceneTouchEnable());
}

} // namespace
} // namespace lagovine::test
