/*
 * Starts the game in the juice stand and plays it forward by touches and waits, so that a test can
 * begin at the step it examines. The until helpers form a chain: from the second on, each first
 * calls the helper for the step before it, then drags or taps the item that is live and waits for
 * the next one. A test therefore calls one of them, once, on a fresh scene. The waits are tied to
 * the length of the activity's steps, so a step that gets longer needs a longer wait here.
 */
#include "tests/game/activities/juice/JuiceFixture.h"

#include "engine/timeline/Timeline.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

namespace lagovine::test {

// The base class sets up the game first; only then can the juice scene be created and made the
// running one.
void JuiceFixture::SetUp() {
    GameTest::SetUp();
    runFirst(GamePlaySceneJuiceMaking::createScene());
}

sol::Node* JuiceFixture::layer() const {
    if (sol::Node* l = layerOf<GamePlaySceneJuiceMaking>(director_->runningScene())) return l;
    // Records a failure without ending the test, and falls back to the running scene so that the
    // caller still has a node to work with.
    ADD_FAILURE() << "no juice stand layer";
    return director_->runningScene();
}

const sol::Timeline* JuiceFixture::timelineOf(const std::string& path) const {
    // The node must have at least one timeline, since front() on an empty list is undefined. The
    // pointer is borrowed from the node.
    return node(path)->timelines().front().get();
}

std::string JuiceFixture::playing(const std::string& path) const {
    return timelineOf(path)->currentAnimation();
}

// --- stage 1 ----------------------------------------------------------------------------------

void JuiceFixture::untilFruit0Live() {
    wait(6.1);
}

void JuiceFixture::untilFruit1Live() {
    untilFruit0Live();
    drag(at("Working1Bg/fruit0"), at("Working1Bg/dummy"));
    wait(1.6);
}

void JuiceFixture::untilSugarLive() {
    untilFruit1Live();
    drag(at("Working1Bg/fruit1"), at("Working1Bg/dummy"));
    wait(3.6);
}

void JuiceFixture::untilWaterLive() {
    untilSugarLive();
    tap(at("Working1Bg/fruit2"));
    wait(4.6);
}

void JuiceFixture::untilMilkLive() {
    untilWaterLive();
    drag(at("Working1Bg/fruit3"), at("Working1Bg/dummy"));
    wait(4.6);
}

void JuiceFixture::untilMakerLive() {
    untilMilkLive();
    drag(at("Working1Bg/fruit4"), at("Working1Bg/dummy"));
    wait(7.6);
}

void JuiceFixture::untilGarnishesLive() {
    untilMakerLive();
    tap(at("Working1Bg/machinedown"));
    wait(11.9);
}

void JuiceFixture::untilGlassLive() {
    untilGarnishesLive();
    // 2.1 s covers the 2 s for which a garnish keeps the scene busy; the extra wait after the loop
    // covers the 2 s between the tray leaving and the glass becoming live.
    for (int j = 0; j < 3; ++j) {
        tap(at("Working1Bg/glassitem" + std::to_string(j)));
        wait(2.1);
    }
    wait(2.1);
}

// --- stage 2 ----------------------------------------------------------------------------------

void JuiceFixture::untilKnifeLive() {
    untilGlassLive();
    tap(at("Working1Bg/glass"));
    wait(12.1);
}

void JuiceFixture::untilCreamLive() {
    untilKnifeLive();
    // After each of the first two cuts the knife is live again within 5.6 s; the third is followed
    // by the cream's arrival and needs 8.6 s.
    for (int cut = 0; cut < 2; ++cut) {
        tap(at("Working2Bg/item0"));
        wait(5.6);
    }
    tap(at("Working2Bg/item0"));
    wait(8.6);
}

void JuiceFixture::untilBowlSugarLive() {
    untilCreamLive();
    drag(at("Working2Bg/item1"), at("Working2Bg/item4"));
    wait(4.1);
}

void JuiceFixture::untilMixingLive() {
    untilBowlSugarLive();
    drag(at("Working2Bg/item2"), at("Working2Bg/item4"));
    wait(4.6);
}

void JuiceFixture::untilFeedingLive() {
    untilMixingLive();
    tap(at("Working2Bg/item3"));
    wait(5.1);
}

void JuiceFixture::untilLastFeedingLive() {
    untilFeedingLive();
    tap(at("Working2Bg/item4"));
    wait(5.1);
}

// --- stage 3 ----------------------------------------------------------------------------------

void JuiceFixture::untilBerriesLive() {
    untilLastFeedingLive();
    tap(at("Working2Bg/item5"));
    wait(12.6);
}

void JuiceFixture::untilMilkJugLive() {
    untilBerriesLive();
    drag(at("Working3Bg/item0"), at("Working3Bg/dummy"));
    wait(1.6);
}

void JuiceFixture::untilShakerLive() {
    untilMilkJugLive();
    drag(at("Working3Bg/item1"), at("Working3Bg/dummy"));
    wait(3.6);
}

void JuiceFixture::untilMachineLive() {
    untilShakerLive();
    tap(at("Working3Bg/item2"));
    wait(6.6);
}

void JuiceFixture::untilConeLive() {
    untilMachineLive();
    tap(at("Working3Bg/item3"));
    wait(7.1);
}

void JuiceFixture::untilIceCreamReady() {
    untilConeLive();
    tap(at("Working3Bg/item4"));
    wait(8.1);
}

} // namespace lagovine::test
