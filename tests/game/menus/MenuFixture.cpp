/*
 * Builds a full director for each test around an in-memory store, recording audio and a recording
 * platform, so game code runs unchanged while its effects can be read back. Time moves only when
 * runFirst(), wait(), tap() or back() steps a frame, which keeps timings repeatable. Messages for
 * the Java side land in the peer and log lines in a list, and the counting helpers read those
 * records. SetUp() and TearDown() must mirror each other, since the store, log sink and Java peer
 * are installed outside the fixture.
 */
#include "tests/game/menus/MenuFixture.h"

#include "engine/storage/Store.h"
#include "game/app/settings.h"

#include <cstdlib>

namespace lagovine::test {

// Finds the name by plain text search: {"calling_method_name":"showAd"} yields showAd. The key
// must match exactly, with no space after the colon, and a message without it is recorded as "?"
// so that it still counts.
void MessagePeer::receiveCppMessage(const std::string& json) {
    static const std::string key = "\"calling_method_name\":\"";
    const size_t at = json.find(key);
    std::string name = "?";
    if (at != std::string::npos) {
        const size_t from = at + key.size();
        name = json.substr(from, json.find('"', from) - from);
    }
    std::lock_guard lock(mutex_);
    names_.push_back(name);
}

// Returns a copy made under the lock, so callers can walk it while further messages arrive.
std::vector<std::string> MessagePeer::names() const {
    std::lock_guard lock(mutex_);
    return names_;
}

void MenuFixture::SetUp() {
    sol::Store::install(sol::makeMemoryStore());
    previousSink_ =
        sol::setLogSink([this](const sol::LogLine& line) { logs_.push_back(line.text); });
    problemsBefore_ = sol::assetProblemCount();
    auto platform = std::make_unique<RecordingPlatform>();
    // The raw pointer is taken before ownership moves to the director, and is valid only until
    // director_ is reset.
    platform_ = platform.get();
    director_ = std::make_unique<sol::Director>(std::make_unique<sol::RecordingAudio>(),
                                                std::move(platform));
    director_->setAnimationInterval(1.0 / 30);
    director_->setDesignResolution({960, 640});
    director_->setFrameSize({960, 640});
    const char* pack = std::getenv("LAGOVINE_TEST_ASSETS");
    director_->files().setAssetRoot(pack ? pack : LAGOVINE_TEST_ASSETS);
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        director_->files().addSearchPath(path);
    setJavaPeer(&peer_);
}

void MenuFixture::TearDown() {
    // The director goes first, so anything its scenes send or log while being destroyed still
    // finds the peer and the sink.
    director_.reset();
    setJavaPeer(nullptr);
    sol::setLogSink(std::move(previousSink_));
    if (!expectAssetProblems_) {
        EXPECT_EQ(sol::assetProblemCount(), problemsBefore_) << "asset problems were logged";
    }
}

void MenuFixture::seedStartValues() {
    using namespace settings;
    set(soundState, true);
    set(effectState, true);
    set(touchState, true);
    set(bannerAllowed, false);
    for (BoolKey k :
         {downloadAdImageComplete, downloadExitImageComplete, downloadThumbImageComplete})
        set(k, false);
}

void MenuFixture::runFirst(std::unique_ptr<sol::Scene> scene) {
    ASSERT_NE(scene, nullptr);
    director_->runWithScene(std::move(scene));
    director_->stepFrame(director_->animationInterval());
}

void MenuFixture::wait(double seconds) {
    const double dt = director_->animationInterval();
    // The small slack absorbs rounding in the running sum, which could otherwise add a frame.
    // Times round up to whole frames: at 1/30 s, 0.1 s takes three frames and 0.05 s takes two.
    for (double t = 0; t < seconds - 1e-9; t += dt)
        director_->stepFrame(dt);
}

void MenuFixture::tap(sol::Vec2 design) {
    // Touches are queued in pixels from the top, while design coordinates start at the bottom:
    // {60, 50} becomes {60, 590}. Down and up get a frame each, so a tap also moves time on by two
    // frames.
    const sol::Vec2 px{design.x, 640 - design.y};
    director_->queueTouchDown(0, px);
    director_->stepFrame(director_->animationInterval());
    director_->queueTouchUp(0, px);
    director_->stepFrame(director_->animationInterval());
}

void MenuFixture::back() {
    director_->queueKeyReleased(sol::KeyCode::Back);
    director_->stepFrame(director_->animationInterval());
}

sol::RecordingAudio& MenuFixture::audio() const {
    return static_cast<sol::RecordingAudio&>(director_->audio());
}

int MenuFixture::effectCount(const std::string& file) const {
    int n = 0;
    for (const auto& e : audio().events())
        if (e.kind == sol::RecordingAudio::Event::Kind::Effect && e.file == file) ++n;
    return n;
}

int MenuFixture::sentCount(const std::string& name) const {
    int n = 0;
    for (const std::string& s : peer_.names())
        if (s == name) ++n;
    return n;
}

// Matches whole lines, not parts of them.
bool MenuFixture::logged(const std::string& line) const {
    for (const std::string& l : logs_)
        if (l == line) return true;
    return false;
}

sol::Vec2 MenuFixture::worldCentre(const sol::Node* node) {
    const sol::Rect box = node->boundingBox();
    const sol::Vec2 c = box.center();
    // The bounding box is in the parent's space, so the parent does the conversion; a node without
    // a parent is already in world space.
    return node->parent() ? node->parent()->convertToWorldSpace(c) : c;
}

} // namespace lagovine::test
