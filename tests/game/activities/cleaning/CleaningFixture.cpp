/*
 * Starts the game on the cleaning scene and plays the activity forward by simulated touches, so a
 * test can begin at the task it checks. The until methods form a chain: each one calls the one
 * before it, performs that task's tap or drag, then waits until the next task takes touches. A
 * later starting point therefore replays everything before it, and a changed wait or step affects
 * every method further down. Call just one of them per test, on a freshly started scene.
 */
#include "tests/game/activities/cleaning/CleaningFixture.h"

#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include <string>

namespace lagovine::test {

void CleaningFixture::SetUp() {
    GameTest::SetUp();
    runFirst(GamePlaySceneCleaning::createScene());
}

sol::Node* CleaningFixture::layer() const {
    // ADD_FAILURE marks the test failed but carries on, so a node must still be returned; the
    // ASSERT macros cannot be used in a method that returns a value.
    if (sol::Node* l = layerOf<GamePlaySceneCleaning>(director_->runningScene())) return l;
    ADD_FAILURE() << "no cleaning layer";
    return director_->runningScene();
}

void CleaningFixture::expectOnlyOwnPlaceTakes(const std::string& item,
                                              const std::vector<std::string>& others,
                                              const std::string& own,
                                              const std::string& dropSound) {
    const sol::Vec2 home = position(item);
    // Counted once before the loop: every refusal must leave this number unchanged, and the final
    // drag must raise it by exactly one.
    const int drops = effectCount(dropSound);
    for (const std::string& other : others) {
        SCOPED_TRACE(item + " onto " + other);
        down(at(item));
        const sol::Vec2 place = at(other);
        move(place);
        EXPECT_EQ(position(item), place) << "the item stays with the finger";
        EXPECT_EQ(effectCount(dropSound), drops) << "refused";
        up(place);
        EXPECT_EQ(position(item), home);
        // Outlasts the 0.3 s the scene stays busy after a refused release; a shorter wait would
        // make the next pick-up fail.
        wait(0.4);
    }
    drag(at(item), at(own));
    EXPECT_EQ(effectCount(dropSound), drops + 1) << item << " onto " << own;
}

// --- the activity, task by task ---------------------------------------------------------------

void CleaningFixture::untilItemsLive() {
    wait(3.1);
}

void CleaningFixture::untilCutterLive() {
    untilItemsLive();
    for (int i = 0; i < 9; ++i) {
        const std::string item = "DirtyitemBg/item" + std::to_string(i);
        drag(at(item), at("DirtyitemBg/DustBin"));
        // The scene takes no other item for 1.5 s while one falls into the bin.
        wait(1.6);
    }
    wait(2.9);
}

void CleaningFixture::untilChairLive() {
    untilCutterLive();
    drag(at("cutter"), at("fixgrass1"));
    wait(6.5);
}

void CleaningFixture::untilChairBrushLive() {
    untilChairLive();
    tap(at("repairitem0"));
    wait(1.6);
}

void CleaningFixture::untilGlueLive() {
    untilChairBrushLive();
    tap(at("ChairRepairBg/item0"));
    wait(5.8);
}

void CleaningFixture::untilHammerLive() {
    untilGlueLive();
    drag(at("ChairRepairBg/item1"), at("ChairRepairBg/dummy"));
    wait(4.1);
}

void CleaningFixture::untilSpeakerLive() {
    untilHammerLive();
    drag(at("ChairRepairBg/item2"), at("ChairRepairBg/dummy"));
    wait(7.6);
}

void CleaningFixture::untilWiresLive() {
    untilSpeakerLive();
    tap(at("repairitem1"));
    wait(2.1);
}

void CleaningFixture::untilWireOneLive() {
    untilWiresLive();
    drag(at("SpeakerRepairingBg/item0"), at("SpeakerRepairingBg/colled0"));
    wait(1.1);
}

void CleaningFixture::untilScrewdriverLive() {
    untilWireOneLive();
    // Starts at 1 because wire 0 is already in its socket.
    for (int i = 1; i < 3; ++i) {
        const std::string n = std::to_string(i);
        drag(at("SpeakerRepairingBg/item" + n), at("SpeakerRepairingBg/colled" + n));
        wait(1.1);
    }
    wait(4.1);
}

void CleaningFixture::untilPoolLive() {
    untilScrewdriverLive();
    tap(at("SpeakerRepairingBg/item3"));
    wait(8.3);
}

void CleaningFixture::untilDrillLive() {
    untilPoolLive();
    tap(at("repairitem2"));
    wait(2.1);
}

void CleaningFixture::untilTrowelLive() {
    untilDrillLive();
    down(at("PoolRepairingBg/Tool0"));
    // One unbroken touch: a tile goes when the finger itself reaches it, so each centre is visited
    // before letting go.
    for (int i = 0; i < 10; ++i)
        move(at("PoolRepairingBg/blacktail" + std::to_string(i)));
    up(at("PoolRepairingBg/blacktail9"));
    wait(2.6);
}

void CleaningFixture::untilTilesLive() {
    untilTrowelLive();
    down(at("PoolRepairingBg/Tool1"));
    for (int patch = 1; patch <= 3; ++patch) {
        const sol::Vec2 c = at("PoolRepairingBg/cementtail" + std::to_string(patch));
        // The 121st move finishes a patch, and the 122nd, over the finished patch, restarts the
        // count for the next one.
        for (int i = 0; i < 122; ++i)
            move({c.x + (i % 2 ? 8.0f : -8.0f), c.y});
    }
    up(at("PoolRepairingBg/cementtail3"));
    wait(3.1);
}

void CleaningFixture::untilTileOneLive() {
    untilTilesLive();
    drag(at("PoolRepairingBg/tail0"), at("PoolRepairingBg/cementtail1"));
    wait(2.1);
}

void CleaningFixture::untilPipeLive() {
    untilTileOneLive();
    // Patches are numbered from 1, so tile 1 goes to cementtail2 and tile 2 to cementtail3.
    for (int i = 1; i < 3; ++i) {
        const std::string n = std::to_string(i);
        drag(at("PoolRepairingBg/tail" + n),
             at("PoolRepairingBg/cementtail" + std::to_string(i + 1)));
        wait(2.1);
    }
    wait(5.1);
}

} // namespace lagovine::test
