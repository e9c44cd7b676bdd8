// The cleaning scene running as the first scene of a headless director over the built asset
// pack, with touches in design points and helpers that play the activity up to a task. Any
// asset problem logged while the scene runs fails the test.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "game/bridge/JavaPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lagovine::test {

class CleaningFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets seconds pass in frames of 1/30 s.
    void wait(double seconds);
    // One raw touch event at a design point, then one frame.
    void down(sol::Vec2 p);
    void move(sol::Vec2 p);
    void up(sol::Vec2 p);
    // Down at a, n moves along the line to b, up at b.
    void drag(sol::Vec2 a, sol::Vec2 b, int n = 10);
    void tap(sol::Vec2 p);

    // "a/b/c": a is the first node so named below the scene, each further name a direct child.
    [[nodiscard]] sol::Node* node(const std::string& path) const;
    // The centre of a node's box in design (world) space.
    [[nodiscard]] sol::Vec2 at(const std::string& path) const;
    [[nodiscard]] sol::Vec2 position(const std::string& path) const;

    [[nodiscard]] sol::RecordingAudio& audio() const;
    [[nodiscard]] int effectCount(const std::string& file) const;
    [[nodiscard]] int stopCount() const;
    // The activity layer (the scene's one child of the activity's class).
    [[nodiscard]] sol::Node* layer() const;

public:
    // The activity played through touches up to the moment the named task is live (public so
    // that tables of cases can name them).
    void untilItemsLive();   // the nine dirty items
    void untilCutterLive();  // after the ninth item is in the bin
    void untilChairLive();   // repair item 0, after the grass is cut
    void untilGlueLive();    // the chair board is up and its brush was used
    void untilHammerLive();  // the glue is on the chair
    void untilSpeakerLive(); // repair item 1, after the chair
    void untilWiresLive();   // the loudspeaker board is up
    void untilWireOneLive(); // wire 0 is in its socket
    void untilPoolLive();    // repair item 2, after the loudspeaker
    void untilDrillLive();   // the pool board is up
    void untilTrowelLive();  // the ten broken tiles are gone
    void untilTilesLive();   // the three patches are set
    void untilTileOneLive(); // tile 0 is on its patch
    void untilPipeLive();    // repair item 3, after the new tiles

protected:
    // From here on the test leaves the activity: asset problems of the scenes that follow are
    // theirs, not this test's.
    void leavingActivity() { problemsAtLeave_ = sol::assetProblemCount(); }

    std::unique_ptr<sol::Director> director_;

private:
    class NullPlatform final : public sol::Platform {
    public:
        void openURL(const std::string&) override {}
        void endProcess(int) override {}
    };
    class QuietPeer final : public JavaPeer {
    public:
        void receiveCppMessage(const std::string&) override {}
    };
    QuietPeer peer_;
    sol::LogSink previousSink_;
    int problemsBefore_ = 0;
    int problemsAtLeave_ = -1;
    std::vector<std::string> logs_;
};

} // namespace lagovine::test
