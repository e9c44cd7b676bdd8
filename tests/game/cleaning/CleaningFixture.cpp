/*
 * Plays the cleaning activity without a display by stepping a director in frames of 1/30 s and
 * queueing touches, so that a test can begin at a chosen task. SetUp installs an empty store, a
 * log sink, the asset paths and the scene; TearDown removes them and fails the test if asset
 * problems were counted. The until functions form a chain: one runs its predecessor, makes that
 * task's touches and waits out what follows. Call just one of them per test, on the scene as SetUp
 * left it, because a second call would replay tasks already done.
 */
#include "tests/game/cleaning/CleaningFixture.h"

#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include <cstdlib>
#include <sstream>

namespace lagovine::test {
namespace {
constexpr double kDt = 1.0 / 30;
} // namespace

void CleaningFixture::SetUp() {
    // Installed before the scene is created, so nothing stored by an earlier test can affect it.
    sol::Store::install(sol::makeMemoryStore());
    // The sink captures this, so TearDown has to put the previous one back before the fixture is
    // destroyed.
    previousSink_ =
        sol::setLogSink([this](const sol::LogLine& line) { logs_.push_back(line.text); });
    // The counter runs on across tests, so only the difference from this value belongs to this
    // one.
    problemsBefore_ = sol::assetProblemCount();
    director_ = std::make_unique<sol::Director>(std::make_unique<sol::RecordingAudio>(),
                                                std::make_unique<NullPlatform>());
    director_->setAnimationInterval(kDt);
    director_->setDesignResolution({960, 640});
    // With frame and design the same size, one design unit is one pixel and view() has only to
    // flip y.
    director_->setFrameSize({960, 640});
    // The environment variable wins over the path compiled in through the macro of the same name.
    const char* pack = std::getenv("LAGOVINE_TEST_ASSETS");
    director_->files().setAssetRoot(pack ? pack : LAGOVINE_TEST_ASSETS);
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        director_->files().addSearchPath(path);
    setJavaPeer(&peer_);
    auto scene = GamePlaySceneCleaning::createScene();
    // A fatal failure here makes the framework skip the test body, but TearDown still runs.
    ASSERT_NE(scene, nullptr);
    director_->runWithScene(std::move(scene));
    director_->stepFrame(kDt);
}

void CleaningFixture::TearDown() {
    // problemsAtLeave_ is -1 unless leavingActivity() was called. The count is taken before the
    // director goes, so problems logged during destruction are not included.
    const int problems =
        (problemsAtLeave_ >= 0 ? problemsAtLeave_ : sol::assetProblemCount()) - problemsBefore_;
    // The director goes first, so anything the scene logs or sends while being destroyed still
    // finds this fixture's sink and peer.
    director_.reset();
    setJavaPeer(nullptr);
    sol::setLogSink(std::move(previousSink_));
    std::ostringstream lines;
    for (const std::string& l : logs_)
        lines << "\n  " << l;
    EXPECT_EQ(problems, 0) << "asset problems were logged:" << lines.str();
}

void CleaningFixture::wait(double seconds) {
    // Rounds up to whole frames: 1.6 s is 48 frames. The small margin stops the rounding error of
    // the repeated additions from adding one more.
    for (double t = 0; t < seconds - 1e-9; t += kDt)
        director_->stepFrame(kDt);
}

// Design points to view pixels (top-left origin) for the 960 x 640 view.
static sol::Vec2 view(sol::Vec2 p) {
    // Design space has y upwards and the view has it downwards, so (100, 600) becomes (100, 40).
    return {p.x, 640 - p.y};
}

void CleaningFixture::down(sol::Vec2 p) {
    director_->queueTouchDown(0, view(p));
    director_->stepFrame(kDt);
}
void CleaningFixture::move(sol::Vec2 p) {
    director_->queueTouchMove(0, view(p));
    director_->stepFrame(kDt);
}
void CleaningFixture::up(sol::Vec2 p) {
    director_->queueTouchUp(0, view(p));
    director_->stepFrame(kDt);
}

void CleaningFixture::drag(sol::Vec2 a, sol::Vec2 b, int n) {
    down(a);
    // Starts at 1 because down() already covers a, and ends with t = 1 exactly on b. From x = 0 to
    // 100 with n = 10 the moves land on 10, 20 and so on to 100; the whole drag takes n + 2
    // frames.
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    up(b);
}

void CleaningFixture::tap(sol::Vec2 p) {
    down(p);
    up(p);
}

sol::Node* CleaningFixture::node(const std::string& path) const {
    std::istringstream names(path);
    std::string name;
    sol::Node* n = nullptr;
    while (std::getline(names, name, '/')) {
        // The first name is searched through the whole scene, later ones only among direct
        // children. For "ChairRepairBg/item0" this picks the item0 of that board, even if another
        // board has one too.
        n = n ? n->getChildByName(name) : director_->runningScene()->findDescendant(name);
        if (!n) ADD_FAILURE() << "no node " << path;
        // After the recorded failure the scene stands in, so callers can use the result without a
        // null check.
        if (!n) return director_->runningScene();
    }
    return n;
}

sol::Vec2 CleaningFixture::at(const std::string& path) const {
    const sol::Node* n = node(path);
    const sol::Vec2 c = n->boundingBox().center();
    // The bounding box is in the parent's space, so it is the parent that converts it. A node
    // without a parent needs no conversion.
    return n->parent() ? n->parent()->convertToWorldSpace(c) : c;
}

sol::Vec2 CleaningFixture::position(const std::string& path) const {
    return node(path)->position();
}

sol::RecordingAudio& CleaningFixture::audio() const {
    // Valid because SetUp gave the director a RecordingAudio.
    return static_cast<sol::RecordingAudio&>(director_->audio());
}

int CleaningFixture::effectCount(const std::string& file) const {
    int n = 0;
    for (const auto& e : audio().events())
        if (e.kind == sol::RecordingAudio::Event::Kind::Effect && e.file == file) ++n;
    return n;
}

int CleaningFixture::stopCount() const {
    int n = 0;
    for (const auto& e : audio().events())
        if (e.kind == sol::RecordingAudio::Event::Kind::StopAllEffects) ++n;
    return n;
}

sol::Node* CleaningFixture::layer() const {
    for (const auto& child : director_->runningScene()->children())
        if (dynamic_cast<GamePlaySceneCleaning*>(child.get())) return child.get();
    ADD_FAILURE() << "no cleaning layer";
    return director_->runningScene();
}

// --- the activity, task by task ---------------------------------------------------------------

void CleaningFixture::untilItemsLive() {
    wait(3.1);
}

void CleaningFixture::untilCutterLive() {
    untilItemsLive();
    // Both positions are read again for each item, and the pause follows each drop before the next
    // item is picked up.
    for (int i = 0; i < 9; ++i) {
        const std::string item = "DirtyitemBg/item" + std::to_string(i);
        drag(at(item), at("DirtyitemBg/DustBin"));
        wait(1.6);
    }
    wait(2.9);
}

void CleaningFixture::untilChairLive() {
    untilCutterLive();
    drag(at("cutter"), at("fixgrass1"));
    wait(6.5);
}

void CleaningFixture::untilGlueLive() {
    untilChairLive();
    tap(at("repairitem0"));
    wait(1.6);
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

void CleaningFixture::untilPoolLive() {
    untilWireOneLive();
    // Wire 0 is already in place from the step before, so this starts at 1.
    for (int i = 1; i < 3; ++i) {
        const std::string n = std::to_string(i);
        drag(at("SpeakerRepairingBg/item" + n), at("SpeakerRepairingBg/colled" + n));
        wait(1.1);
    }
    wait(4.1);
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
    // One touch is held over all ten pieces; lifting it in between would make this ten separate
    // uses of the tool.
    down(at("PoolRepairingBg/Tool0"));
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
        // Rubs the patch with 122 moves that alternate between 8 units left and 8 units right of
        // its centre, so after the first one the touch travels 16 units per frame. The tool stays
        // down across all three patches, 366 moves or about 12 s.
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
    for (int i = 1; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // Tiles count from 0 and patches from 1, so tail1 goes to cementtail2 and tail2 to
        // cementtail3.
        drag(at("PoolRepairingBg/tail" + n),
             at("PoolRepairingBg/cementtail" + std::to_string(i + 1)));
        wait(2.1);
    }
    wait(5.1);
}

} // namespace lagovine::test
