// Start-up of the engine and the first scene, and background and foreground.
#include "game/app/AppDelegate.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/settings.h"
#include "game/menus/MainMenu.h"
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lagovine::test {
namespace {

class AppDelegateTest : public GameTest {};

TEST_F(AppDelegateTest, StartUpConfiguresTheEngineSeedsKeysAndRunsTheConsentScene) {
    std::vector<std::string> writes;
    // Set before nativeEntry, so that the list holds the writes of the whole start-up.
    store().setWriteObserver([&](const std::string& key, const std::string& value) {
        writes.push_back(key + "=" + value);
    });
    nativeEntry(nullptr);
    ASSERT_TRUE(applicationSlot());
    EXPECT_TRUE(applicationSlot()->applicationDidFinishLaunching());
    // The observer refers to a local vector, so it has to go before the test returns.
    store().setWriteObserver(nullptr);

    // Compared exactly: the float widened to double is not the same number as 1.0 / 30.
    EXPECT_EQ(director_->animationInterval(), static_cast<double>(0.033333335f));
    EXPECT_TRUE(director_->hasView());
    EXPECT_EQ(director_->designSize(), sol::Size(960, 640));
    const std::vector<std::string> paths{"Armatures", "misc",     "scenes",
                                         "sounds",    "starsPop", "promotion"};
    // Only the last six paths are compared, in order; others may stand before them.
    EXPECT_EQ(std::vector<std::string>(director_->files().searchPaths().end() - 6,
                                       director_->files().searchPaths().end()),
              paths);
    // Order and repeats both count: touchState is written by the consent layer and again among the
    // defaults, so it is listed twice.
    const std::vector<std::string> expected{
        "justOnce=true",   "touchState=true", // the consent layer's own construction
        "scaleY=false",    "adData=0",        "soundState=true",     "effectState=true",
        "firstStart=true", "touchState=true", "bannerAllowed=false", "useCase=2",
        "load=5",          "show=1",          "isAdLoaded=false",    "unityAdLoaded=false"};
    EXPECT_EQ(writes, expected);
    ASSERT_EQ(java_.sent().size(), 1u);
    EXPECT_EQ(java_.sent()[0].name, "loadAdMobBanner");
    EXPECT_EQ(java_.sent()[0].params, "") << "start-up's request has no parameters";
    const auto lines = logs();
    const auto appLine = std::find(lines.begin(), lines.end(), "app delegate");
    ASSERT_NE(appLine, lines.end());
    // Counts only lines that are exactly "policy", and only those logged ahead of the app
    // delegate's own line.
    EXPECT_EQ(std::count(lines.begin(), appLine, "policy"), 2)
        << "the consent scene is built before";
    ASSERT_NE(director_->runningScene(), nullptr);
    EXPECT_FALSE(director_->inTransition()) << "the first scene runs without a transition";
    applicationSlot().reset();
}

// A run killed while it wrote the dress-up photo leaves the photo's temporary file; the next
// start takes it away (a link there goes, not what it points to).
TEST_F(AppDelegateTest, StartUpRemovesWhatAPhotoWrittenAtAKillLeftBehind) {
    const std::string folder = director_->files().writablePath();
    const std::string photo = folder + GamePlaySceneDressUp::kPhotoFile;
    // The process id keeps test processes that share the folder from using the same file.
    const std::string outside = folder + "outside-" + std::to_string(getpid()) + ".txt";
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a half-written photo");
        // A leftover would spoil the setup: create_symlink throws if the name is taken, and the
        // stream would write through an old link into the outside file.
        std::filesystem::remove(sol::temporaryNameOf(photo));
        std::ofstream(outside) << "kept";
        if (link)
            std::filesystem::create_symlink(outside, sol::temporaryNameOf(photo));
        else
            std::ofstream(sol::temporaryNameOf(photo)) << "half a photo";
        nativeEntry(nullptr);
        applicationSlot()->applicationDidFinishLaunching();
        // symlink_status looks at the link itself. A plain exists() follows it, and would also
        // report false for a link left dangling after its target was deleted.
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::symlink_status(sol::temporaryNameOf(photo))));
        EXPECT_TRUE(std::filesystem::exists(outside));
        // Each pass starts a new application, so the slot is emptied in between.
        applicationSlot().reset();
        std::filesystem::remove(outside);
    }
}

// The bar gains 1.5 points a step and a step takes three frames, which gives the percentages
// below.
TEST_F(AppDelegateTest, BackgroundStopsTheSplashBarAndForegroundResumesIt) {
    nativeEntry(nullptr);
    applicationSlot()->applicationDidFinishLaunching();
    // 0.4 s after the consent scene settles, the fade to the splash begins.
    frames(12);
    EXPECT_TRUE(logged("policy splash call"));
    EXPECT_TRUE(director_->inTransition());
    // Looked up anew on each call, so no pointer is held across frames. The running scene is
    // already the splash while the fade to it goes on.
    auto bar = [&] {
        return dynamic_cast<sol::LoadingBar*>(
            director_->runningScene()->findDescendant("LoadingBar_0"));
    };
    ASSERT_NE(bar(), nullptr);
    EXPECT_FLOAT_EQ(bar()->percent(), 1.5f) << "the first step runs at creation";
    frames(30); // ten steps of 0.1 s
    EXPECT_FLOAT_EQ(bar()->percent(), 16.5f);

    applicationSlot()->applicationDidEnterBackground();
    // Long enough for 30 steps, or 45 points, if the bar were still running.
    frames(90);
    EXPECT_FLOAT_EQ(bar()->percent(), 16.5f);
    applicationSlot()->applicationWillEnterForeground();
    // One step's worth of frames adds one step, 16.5 to 18: the time spent in the background is
    // not made up.
    frames(3);
    EXPECT_FLOAT_EQ(bar()->percent(), 18.0f);

    // 67 steps in all: 55 more after the twelfth, the last one asks for the main menu.
    frames(3 * 55 - 1);
    // 164 frames complete 54 steps, which makes 66 in all and 66 x 1.5 = 99. The 67th step, due on
    // the next frame, fills the bar.
    EXPECT_FLOAT_EQ(bar()->percent(), 99.0f);
    EXPECT_FALSE(director_->inTransition());
    frames(1);
    EXPECT_TRUE(director_->inTransition()) << "a full bar asks for the main menu";
    EXPECT_TRUE(settings::get(settings::touchState));
    // Has to be an ASSERT, as front() on an empty list is undefined.
    ASSERT_FALSE(director_->runningScene()->children().empty());
    EXPECT_NE(dynamic_cast<MainMenu*>(director_->runningScene()->children().front().get()),
              nullptr);
    applicationSlot().reset();
}

} // namespace
} // namespace lagovine::test
