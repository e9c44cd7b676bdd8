/*
 * Brings the sun-bathing activity to a chosen moment by simulated touches and waits, and reads
 * back its timelines, sounds and popup. The waits build on each other: the dumbbell's turns come
 * after all the items, handed over in order. Moments counted from a touch go through waitFrom
 * instead, which works on frame numbers.
 */
#include "tests/game/activities/sunbathing/SunBathingFixture.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include <cmath>

namespace lagovine::test {

void SunBathingFixture::SetUp() {
    GameTest::SetUp();
    runFirst(GamePlaySceneSunBathing::createScene());
    entered = frame();
}

void SunBathingFixture::untilItemLive(int n) {
    wait(6.1); // the tray comes, the boy asks for his cap, the cap is pointed at
    // n may be kItems - 1 at most, since kItemSteps has no entry for the towel.
    for (int i = 0; i < n; ++i) {
        handOver(i);
        wait(kItemSteps[i] + 0.1);
    }
}

void SunBathingFixture::untilDumbbellLive(int turn) {
    untilItemLive(kItems - 1);
    handOver(kItems - 1);
    wait(kTowelSteps + 0.1);
    for (int t = 0; t < turn; ++t) {
        touchDumbbell();
        wait(kTurn + 0.1);
    }
}

void SunBathingFixture::handOver(int i) {
    drag(at(item(i)), at(target(i)));
}

uint64_t SunBathingFixture::dropOn(int i) {
    down(at(item(i)));
    move(at(target(i)));
    return frame();
}

void SunBathingFixture::waitFrom(uint64_t eventFrame, double seconds) {
    // The event's own frame counts as the first, hence the minus one: with frames of 1/30 s, 6 s
    // from frame 100 end at frame 279. Rounding keeps a quotient just under a whole number from
    // losing a frame.
    const auto until = eventFrame - 1 + static_cast<uint64_t>(std::llround(seconds / kDt));
    while (frame() < until)
        frames(1);
}

sol::Timeline* SunBathingFixture::timeline(const std::string& path, int index) const {
    const auto& all = node(path)->timelines();
    if (index >= static_cast<int>(all.size())) {
        // This fails the test without ending it, so playing() has to cope with the null.
        ADD_FAILURE() << path << " runs no timeline " << index;
        return nullptr;
    }
    return all[index].get();
}

std::string SunBathingFixture::playing(const std::string& path, int index) const {
    const sol::Timeline* t = timeline(path, index);
    return t ? t->currentAnimation() : "";
}

int SunBathingFixture::clipCount(const std::string& folder, int n) const {
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += effectCount(folder + std::to_string(i) + ".mp3");
    return count;
}

bool SunBathingFixture::popupShown() const {
    for (const sol::Scene* scene : {director_->runningScene(), director_->outgoingScene()})
        if (scene && scene->findDescendant("replay")) return true;
    return false;
}

} // namespace lagovine::test
