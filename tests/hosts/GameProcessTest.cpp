// The process set up once: every piece is in place while the process lives, and each goes in
// the reverse order of its coming, so nothing is used after what it stands on has gone.
#include "hosts/common/GameProcess.h"

#include "game/app/AppDelegate.h"
#include "game/bridge/JavaPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lagovine::hosts {
namespace {

using Lines = std::vector<std::string>;

class SilentPeer final : public JavaPeer {
public:
    void receiveCppMessage(const std::string&) override {}
};

// What the director's going finds still in place.
class WitnessPlatform final : public sol::Platform {
public:
    WitnessPlatform(Lines& seen, const sol::Store* store) : seen_(seen), store_(store) {}
    // The director owns its platform, so this destructor runs while the director is being taken
    // down and records what is still there at that moment.
    ~WitnessPlatform() override {
        seen_.push_back(std::string("java ") + (javaPeer() ? "linked" : "gone"));
        // Only addresses are compared, so a store that has already gone is not touched.
        seen_.push_back(std::string("store ") +
                        (&sol::Store::shared() == store_ ? "kept" : "gone"));
        // This reaches the test's logged_ list only if the process's own sink is still installed.
        sol::log("director goes");
    }
    void openURL(const std::string&) override {}
    void endProcess(int) override {}

private:
    Lines& seen_;
    const sol::Store* store_;
};

class GameProcessTest : public ::testing::Test {
protected:
    // Catches whatever is logged while no process has its sink installed. The sink found before is
    // kept and put back by the destructor.
    GameProcessTest() {
        previous_ = sol::setLogSink([this](const sol::LogLine& l) { before_.push_back(l.text); });
    }
    ~GameProcessTest() override { sol::setLogSink(std::move(previous_)); }

    // The callbacks hold this fixture and made, so both must outlive the process. The process owns
    // the store; made receives its bare address, which after the process ends is good for
    // comparing only.
    GameProcess::Parts parts(sol::Store** made) {
        GameProcess::Parts p;
        p.log = [this](const sol::LogLine& l) { logged_.push_back(l.text); };
        p.store = [this, made] {
            auto s = sol::makeMemoryStore();
            *made = s.get();
            sol::log("store opened"); // the log is in place by then
            return s;
        };
        p.java = &peer_;
        return p;
    }

    Lines before_, logged_, seen_;
    SilentPeer peer_;
    sol::LogSink previous_;
};

TEST_F(GameProcessTest, EveryPieceIsInPlaceWhileTheProcessLives) {
    sol::Store* store = nullptr;
    {
        // The inner block ends the process before the checks below it, so they see what its
        // destructor left behind.
        GameProcess process(parts(&store));
        EXPECT_EQ(&sol::Store::shared(), store);
        EXPECT_EQ(javaPeer(), &peer_);
        EXPECT_EQ(sol::Director::get(), &process.director());
        sol::log("running");
    }
    EXPECT_EQ(logged_, (Lines{"store opened", "running"}));
    EXPECT_EQ(javaPeer(), nullptr);
    EXPECT_EQ(sol::Director::get(), nullptr);
    sol::log("after");
    EXPECT_EQ(before_, Lines{"after"}); // the log sink before it is back
}

TEST_F(GameProcessTest, TheDirectorGoesAfterTheJavaSideAndBeforeTheStoreAndTheLog) {
    sol::Store* store = nullptr;
    {
        GameProcess::Parts p = parts(&store);
        // The process starts without a director so that the test can open one carrying the witness
        // platform.
        p.withDirector = false;
        GameProcess process(std::move(p));
        EXPECT_FALSE(process.hasDirector());
        process.openDirector({}, std::make_unique<WitnessPlatform>(seen_, store));
    }
    // The witness saw the Java link already cut and the store still shared, which fixes the
    // director's place between them; its last log line shows that the sink outlasts it too.
    EXPECT_EQ(seen_, (Lines{"java gone", "store kept"}));
    EXPECT_EQ(logged_.back(), "director goes");
    EXPECT_NE(&sol::Store::shared(), store);
}

TEST_F(GameProcessTest, AClosedDirectorLeavesTheRestAndAnotherCanOpen) {
    sol::Store* store = nullptr;
    GameProcess process(parts(&store));
    process.closeDirector();
    EXPECT_EQ(sol::Director::get(), nullptr);
    EXPECT_EQ(&sol::Store::shared(), store);
    EXPECT_EQ(javaPeer(), &peer_);
    // Closing must have cleared Director::get() first; the new director then takes that place on
    // the same store and peer.
    sol::Director& again = process.openDirector();
    EXPECT_EQ(sol::Director::get(), &again);
}

TEST_F(GameProcessTest, StartUpRunsTheHandlerAndItGoesFirst) {
    sol::Store* store = nullptr;
    {
        GameProcess process(parts(&store));
        process.start();
        ASSERT_TRUE(applicationSlot());
        // Launched without an asset pack, the handler still runs its start-up.
        EXPECT_NE(std::find(logged_.begin(), logged_.end(),
                            "lagovine native entry: creating the application handler"),
                  logged_.end());
    }
    // The handler made by start() must not outlive the process, so the slot is empty again.
    EXPECT_FALSE(applicationSlot());
}

} // namespace
} // namespace lagovine::hosts
