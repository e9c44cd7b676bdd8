/*
 * Plays the injuries activity through simulated touches and waits, so that a test can start at the
 * stage it is about. SetUp runs the scene, and a few helpers find the layer, read a board's first
 * timeline and make rubbing or dropping gestures. Each until method after the first calls the one
 * before it and then adds its own gesture and wait. A test therefore calls just the one it needs,
 * on a fresh scene, and a changed wait or target in an early stage affects the later ones.
 */
#include "tests/game/activities/injuries/InjuriesFixture.h"

#include "engine/timeline/Timeline.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"

namespace lagovine::test {

void InjuriesFixture::SetUp() {
    GameTest::SetUp();
    runFirst(GamePlaySceneinjuries::createScene());
}

// If the layer is not found, a failure is recorded and the running scene is returned in its place,
// so callers can go on without a null check.
sol::Node* InjuriesFixture::layer() const {
    if (sol::Node* l = layerOf<GamePlaySceneinjuries>(director_->runningScene())) return l;
    ADD_FAILURE() << "no injuries layer";
    return director_->runningScene();
}

// Takes the first timeline on the board, which the node keeps owning. With none it records a
// failure and returns null, which the two readers below turn into an empty name and false.
sol::Timeline* InjuriesFixture::boardTimeline(const std::string& board) const {
    const auto& timelines = node(board)->timelines();
    if (timelines.empty()) {
        ADD_FAILURE() << board << " runs no timeline";
        return nullptr;
    }
    return timelines.front().get();
}

std::string InjuriesFixture::boardAnimation(const std::string& board) const {
    const sol::Timeline* t = boardTimeline(board);
    return t ? t->currentAnimation() : "";
}

bool InjuriesFixture::boardLooping(const std::string& board, const std::string& animation) const {
    const sol::Timeline* t = boardTimeline(board);
    return t && t->isPlaying() && t->currentAnimation() == animation;
}

// Swings 8 units to either side of the area's centre, starting on the right, so each move after
// the first covers 16. It sends moves only: the caller must already have a touch down and has to
// lift it afterwards.
void InjuriesFixture::rub(const std::string& area, int n) {
    const sol::Vec2 c = at(area);
    for (int i = 0; i < n; ++i)
        move({c.x + (i % 2 ? -8.0f : 8.0f), c.y});
}

void InjuriesFixture::cancel() {
    // The cancel is only queued, so a frame has to run before the activity sees it.
    director_->queueTouchCancel(0);
    frames(1);
}

void InjuriesFixture::dropOn(const std::string& tool, const std::string& target) {
    down(at(tool));
    move(at(target));
    up(at(target));
}

// --- the activity, tool by tool ----------------------------------------------------------------

void InjuriesFixture::untilCleanerLive() {
    wait(3.6);
}

void InjuriesFixture::untilMagnifierLive() {
    untilCleanerLive();
    down(at("workingBg1/item0"));
    rub("workingBg1/dummy", 236);
    up(at("workingBg1/dummy"));
    wait(2.1);
}

void InjuriesFixture::untilBonePointLive() {
    untilMagnifierLive();
    drag(at("workingBg1/item1"), at("workingBg1/dummy"));
    wait(4.6);
}

void InjuriesFixture::untilPlasterLive() {
    untilBonePointLive();
    tap(at("grid/Bone1"));
    wait(1.1);
    tap(at("grid/Bone2"));
    wait(6.6);
}

void InjuriesFixture::untilClothLive() {
    untilPlasterLive();
    drag(at("workingBg1/item2"), at("workingBg1/dummy"));
    wait(7.6);
}

void InjuriesFixture::untilPluckerLive() {
    untilClothLive();
    drag(at("workingBg2/item0"), at("workingBg2/dummyitem4"));
    wait(7.1);
}

void InjuriesFixture::untilThermometerLive() {
    untilPluckerLive();
    // Drops the same tool on dummyitem0 to dummyitem3 in turn; dummyitem4 was the target of the
    // stage before. With the extra wait after the loop, 12.2 passes after the last drop.
    for (int p = 0; p < 4; ++p) {
        drag(at("workingBg2/item1"), at("workingBg2/dummyitem" + std::to_string(p)));
        wait(6.1);
    }
    wait(6.1);
}

void InjuriesFixture::untilColdClothLive() {
    untilThermometerLive();
    dropOn("workingBg3/btn0", "workingBg3/dummy0");
    wait(5.6);
}

void InjuriesFixture::untilTowelLive() {
    untilColdClothLive();
    dropOn("workingBg3/btn1", "workingBg3/dummy1");
    wait(4.1);
}

void InjuriesFixture::untilStethoscopeLive() {
    untilTowelLive();
    // btn1 is used a second time: the stage before dropped it on dummy1, and now it is held down
    // and rubbed over dummy0, where btn0 was dropped earlier.
    down(at("workingBg3/btn1"));
    rub("workingBg3/dummy0", 236);
    up(at("workingBg3/dummy0"));
    wait(2.6);
}

// The longest chain: the waits of the stages alone add up to 80.6, before counting the frames the
// gestures take.
void InjuriesFixture::untilMachineLive() {
    untilStethoscopeLive();
    dropOn("workingBg3/btn2", "workingBg3/dummy2");
    wait(5.1);
}

} // namespace lagovine::test
