// Several Java-side threads send every kind of message while the main thread runs frames,
// changes scenes and resizes the view. Built with ThreadSanitizer in `./lagovine test`, where
// any race report fails the run; in the other builds it checks that nothing is lost.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/app/AppDelegate.h"
#include "game/bridge/NativeCall.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/MainMenu.h"
#include "tests/support/GameFixture.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <unistd.h>

namespace lagovine::test {
namespace {

// Banner heights the threads report; the stored one is always one of them.
const char* const kHeights[] = {"40", "64", "100", "150"};

// Every kind the native method is given: answers, codes out of range, unknown names, missing
// or mistyped members, text in other scripts, and text that is no JSON at all.
std::string message(unsigned n) {
    const std::string height = kHeights[n % 4];
    const int codes[] = {0, 5, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 14, -1};
    switch (n % 12) {
    case 0:
        return R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")" +
               height + "\"}}";
    case 1:
    case 2:
        return R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":")" +
               std::to_string(codes[(n / 12) % 16]) + "\"}}";
    case 3:
        return R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"99999"}})";
    case 4:
        return R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":10}})";
    case 5:
        return R"({"calling_method_name":"somethingElse","calling_method_params":{"a":[1,2,3]}})";
    case 6:
        return R"({"calling_method_name":"returnFromUnity"})";
    case 7:
        return R"({"calling_method_name":42,"calling_method_params":"x"})";
    case 8:
        return "{\"calling_method_name\":\"r\xc3\xa9ponse \xe6\x97\xa5\xe6\x9c\xac\","
               "\"calling_method_params\":{\"bundleid\":\"\xf0\x9f\x98\x80\"}}";
    case 9:
        return R"(["returnFromUnity","10"])";
    case 10:
        return R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"abc"}})";
    default:
        return n % 48 == 11 ? "not json at all {" : R"({"calling_method_name":"hideAd"})";
    }
}

class BridgeStressTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("lagovine-stress-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The store file, with its own sync thread, is part of what runs at once.
        sol::Store::install(sol::openFileStore((folder_ / "settings.db").string()));
    }
    void TearDown() override {
        applicationSlot().reset();
        GameTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(BridgeStressTest, JavaThreadsSendWhileFramesRunScenesChangeAndTheViewResizes) {
    nativeEntry(nullptr);
    ASSERT_TRUE(applicationSlot()->applicationDidFinishLaunching());
    frames(2);

    constexpr int kThreads = 6;
    constexpr int kAtLeast = 64; // messages per thread, enough to send every code
    std::atomic<bool> done{false};
    std::atomic<int> started{0};
    std::vector<std::atomic<int>> sent(kThreads);
    std::vector<std::thread> java;
    for (int t = 0; t < kThreads; ++t) {
        java.emplace_back([&, t] {
            ++started;
            for (unsigned i = 0; !done; ++i) {
                handleNativeCall(message(i * kThreads + static_cast<unsigned>(t)));
                ++sent[static_cast<size_t>(t)];
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
    }
    while (started < kThreads)
        std::this_thread::yield();
    auto everyThreadSentEnough = [&] {
        for (const auto& n : sent)
            if (n < kAtLeast) return false;
        return true;
    };

    using Make = std::function<std::unique_ptr<sol::Scene>()>;
    const Make scenes[] = {[] { return MainMenu::createScene(); },
                           [] { return GamePlaySceneSelection::createScene(); },
                           [] { return GamePlaySceneCleaning::createScene(); }};
    const sol::Size sizes[] = {{1920, 1280}, {1280, 720}, {800, 1280}, {960, 640}};
    for (int frame = 0; frame < 150 || !everyThreadSentEnough(); ++frame) {
        if (frame % 5 == 0) director_->setFrameSize(sizes[(frame / 5) % 4]);
        if (frame % 40 == 20) director_->setDesignResolution({960, 640});
        if (frame % 30 == 0) director_->replaceScene(scenes[(frame / 30) % 3]());
        frames(1);
    }
    done = true;
    for (auto& thread : java)
        thread.join();
    frames(20);

    // Every unlock that was sent is stored, and the banner height is one that was sent.
    for (const char* key : {"video10Viewed", "video13Viewed", "video21Viewed", "video33Viewed"})
        EXPECT_TRUE(store().getBool(key)) << key;
    const std::string height = std::to_string(store().getInt("adData"));
    EXPECT_TRUE(std::set<std::string>(std::begin(kHeights), std::end(kHeights)).count(height))
        << height;
    EXPECT_TRUE(store().getBool("scaleY"));
    EXPECT_GE(java_.count("hideAd"), kThreads * kAtLeast / 12);
    ASSERT_NE(director_->runningScene(), nullptr);
}

} // namespace
} // namespace lagovine::test
