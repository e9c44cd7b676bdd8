/*
 * Drives the main menu's overlay with keys, taps and elapsed time, and checks its exit dialog and
 * its policy panel. Most tests build the menu through the fixture, which keeps a pointer to the
 * overlay; the last one puts an overlay on a bare layer. Results are read from the overlay's
 * flags, the recorded Java messages, the platform's end status and two shared settings, touchState
 * and isAdShowing. The overlay's flags change with the press itself, while the settings settle
 * only when the movement ends, so the waits between steps matter.
 */
#include "tests/game/menus/MenuFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "game/ads/mainAd.h"
#include "game/app/settings.h"
#include "game/menus/MainMenu.h"

#include <filesystem>

namespace lagovine::test {
namespace {

class MainAdTest : public MenuFixture {
protected:
    // Seeds the settings before the menu is created, then expects the menu to be the first child
    // of the running scene. Returns null if that child is no MainMenu, which is why callers assert
    // on the result.
    mainAd* start() {
        seedStartValues();
        runFirst(MainMenu::createScene());
        auto* m = dynamic_cast<MainMenu*>(director_->runningScene()->children().front().get());
        overlay_ = m ? m->overlay() : nullptr;
        return overlay_;
    }
    // Finds the child by way of its named parent, and returns null if either is absent. Needs
    // overlay_ to be set, so call start first.
    [[nodiscard]] sol::Node* node(const char* parent, const char* child) const {
        sol::Node* p = overlay_->findDescendant(parent);
        return p ? p->getChildByName(child) : nullptr;
    }
    [[nodiscard]] bool touchAllowed() const { return settings::get(settings::touchState); }

    // Not owned: the overlay lives in the menu's scene, so this must be fetched again once that
    // scene is replaced.
    mainAd* overlay_ = nullptr;
};

TEST_F(MainAdTest, BuildingLeavesTouchesOnAndThePromotionPicturesHidden) {
    ASSERT_NE(start(), nullptr);
    EXPECT_FALSE(overlay_->isStartupLocked());
    EXPECT_TRUE(touchAllowed());
    EXPECT_FALSE(settings::get(settings::isAdShowing));
    // Visibility and opacity are separate properties, so both are checked: a hidden picture at
    // full opacity would fail here.
    for (const char* name : {"ad", "newImg"}) {
        sol::Node* n = overlay_->findDescendant(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_FALSE(n->isVisible()) << name;
        EXPECT_EQ(n->opacity(), 0) << name;
    }
    EXPECT_TRUE(overlay_->findDescendant("privacyBtn")->isVisibleInTree());
}

// Every back key walks the same rules: with nothing open a press opens the dialog, the next
// closes it.
class BackKeyTest : public MainAdTest, public ::testing::WithParamInterface<sol::KeyCode> {};

TEST_P(BackKeyTest, PressesOpenAndCloseTheDialogInTurn) {
    ASSERT_NE(start(), nullptr);
    struct Step {
        bool exitShowing;
        int hideAds; // sent by this press (nothing opened the menu through "isOnMain")
        bool touchesAfter;
    };
    const Step steps[] = {
        {true, 1, false}, // opens the dialog
        {false, 0, true}, // closes it
        {true, 1, false}, // opens it again
        {false, 0, true}, // and closes it
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // Counted as a difference because the menu sends a hideAd of its own on entering.
        const int before = java_.count("hideAd");
        press(GetParam());
        EXPECT_EQ(overlay_->isExitShowing(), steps[i].exitShowing);
        EXPECT_FALSE(overlay_->isBackHandled()); // no policy panel was ever open
        EXPECT_EQ(java_.count("hideAd") - before, steps[i].hideAds);
        // The first press hides the privacy button, and closing the dialog does not bring it back.
        EXPECT_FALSE(overlay_->findDescendant("privacyBtn")->isVisible());
        // Touches are judged after the dialog has finished moving: they stay locked while it is
        // open and return once it has closed.
        wait(0.6);
        EXPECT_EQ(touchAllowed(), steps[i].touchesAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest,
                         ::testing::Values(sol::KeyCode::Back, sol::KeyCode::Escape,
                                           sol::KeyCode::Backspace));

TEST_F(MainAdTest, OtherKeysDoNothing) {
    ASSERT_NE(start(), nullptr);
    press(sol::KeyCode::Enter);
    press(sol::KeyCode::Space);
    EXPECT_FALSE(overlay_->isExitShowing());
    EXPECT_TRUE(overlay_->findDescendant("privacyBtn")->isVisible());
    EXPECT_EQ(java_.count("hideAd"), 1); // only the menu's own, on entering
}

TEST_F(MainAdTest, ClosingByBackHidesTheBannerOnlyFromTheMenuOrALoadingScreen) {
    struct Case {
        bool onMainBefore; // "isOnMain" when the overlay is built
        bool onLoading;    // "isOnLoading" when the dialog closes
        int hideAds;
    };
    for (const Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.onMainBefore << c.onLoading);
        // Set before the scene is created, because the overlay takes this value when it is built.
        // The loading flag stays false until the dialog is open, so that it can affect only the
        // closing.
        settings::set(settings::isOnMain, c.onMainBefore);
        settings::set(settings::isOnLoading, false);
        if (director_->runningScene()) {
            director_->replaceScene(MainMenu::createScene());
            // Lets the scene change finish before any key is pressed. The overlay is then looked
            // up again, as the old pointer belongs to the replaced menu.
            wait(0.6);
            overlay_ = dynamic_cast<MainMenu*>(director_->runningScene()->children().front().get())
                           ->overlay();
        } else {
            ASSERT_NE(start(), nullptr);
        }
        back(); // open
        settings::set(settings::isOnLoading, c.onLoading);
        // Taken after the opening press, whose own hideAd would otherwise be counted. For {true,
        // false, 1} the difference is the one message sent by closing.
        const int before = java_.count("hideAd");
        back(); // close
        EXPECT_FALSE(overlay_->isExitShowing());
        EXPECT_EQ(java_.count("hideAd") - before, c.hideAds);
    }
}

TEST_F(MainAdTest, BackClosesAnOpenPolicyPanelBeforeAnythingElse) {
    ASSERT_NE(start(), nullptr);
    tap(worldCentre(overlay_->findDescendant("privacyBtn")));
    EXPECT_TRUE(overlay_->isPolicyShowing());
    wait(0.6);
    back();
    EXPECT_FALSE(overlay_->isPolicyShowing());
    // One press does one thing: the back that closes the panel must not open the dialog as well.
    EXPECT_FALSE(overlay_->isExitShowing());
    EXPECT_FALSE(node("modal", "link")->isVisible());
    wait(0.6);
    EXPECT_FALSE(settings::get(settings::isAdShowing));
    EXPECT_TRUE(touchAllowed());
    back(); // nothing is open now: this one opens the dialog
    EXPECT_TRUE(overlay_->isExitShowing());
    back();
    EXPECT_FALSE(overlay_->isExitShowing());
}

// Closed with back, the panel is gone for good; back then opens the dialog at once.
TEST_F(MainAdTest, BackAfterThePanelWasClosedByTouchOpensTheDialog) {
    ASSERT_NE(start(), nullptr);
    tap(worldCentre(overlay_->findDescendant("privacyBtn")));
    wait(0.6);
    tap(worldCentre(node("modal", "btnOk")));
    wait(0.6);
    back();
    EXPECT_TRUE(overlay_->isExitShowing());
    // A panel closed by touch must leave nothing behind for the back key to deal with, or this
    // press would not have reached the dialog.
    EXPECT_FALSE(overlay_->isBackHandled());
    wait(0.6);
    EXPECT_FALSE(touchAllowed());
}

// Runs the same steps for both closing buttons, "btnOk" and "cross", which must behave alike.
class PolicyCloseTest : public MainAdTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PolicyCloseTest, PanelOpensAndClosesByTouch) {
    ASSERT_NE(start(), nullptr);
    sol::Node* privacy = overlay_->findDescendant("privacyBtn");
    // Kept for later, when the hidden button's old place is tapped to show that it no longer
    // answers.
    const sol::Vec2 privacyAt = worldCentre(privacy);
    tap(privacyAt);
    EXPECT_TRUE(overlay_->isPolicyShowing());
    EXPECT_FALSE(privacy->isVisible());
    EXPECT_TRUE(node("modal", "link")->isVisible());
    EXPECT_TRUE(settings::get(settings::isAdShowing));
    // Touches are locked while the panel comes in and return once it is there, since its buttons
    // need them.
    EXPECT_FALSE(touchAllowed());
    wait(0.6);
    EXPECT_TRUE(touchAllowed());
    // The panel sits where its buttons' boxes are: on the screen.
    const sol::Vec2 closeAt = worldCentre(node("modal", GetParam()));
    EXPECT_TRUE(sol::Rect(0, 0, 960, 640).containsPoint(closeAt));

    tap(closeAt);
    EXPECT_FALSE(overlay_->isPolicyShowing());
    EXPECT_FALSE(node("modal", "link")->isVisible());
    EXPECT_TRUE(settings::get(settings::isAdShowing)); // until the panel has gone
    wait(0.6);
    EXPECT_FALSE(settings::get(settings::isAdShowing));
    EXPECT_TRUE(touchAllowed());
    EXPECT_FALSE(privacy->isVisible()); // it does not come back while the menu stays
    tap(privacyAt);
    EXPECT_FALSE(overlay_->isPolicyShowing());
    // Where the closed panel's button was is the menu's again: nothing closes a second time.
    tap(closeAt);
    EXPECT_TRUE(touchAllowed());
}

INSTANTIATE_TEST_SUITE_P(Buttons, PolicyCloseTest, ::testing::Values("btnOk", "cross"));

TEST_F(MainAdTest, NoClosesTheDialog) {
    ASSERT_NE(start(), nullptr);
    back();
    wait(1.0);
    const int before = java_.count("hideAd");
    // Measured while the dialog is at rest and open, because the node moves away as soon as "no"
    // is tapped.
    const sol::Vec2 yesAt = worldCentre(node("text", "yes"));
    tap(worldCentre(node("text", "no")));
    EXPECT_FALSE(overlay_->isExitShowing());
    tap(yesAt); // the closing dialog's "yes" is not there to be touched
    EXPECT_TRUE(platform_->endStatus.empty());
    // Closing with "no" sends a hideAd, whereas closing with back from the same start sends none.
    EXPECT_EQ(java_.count("hideAd") - before, 1);
    EXPECT_FALSE(touchAllowed());
    wait(0.6);
    EXPECT_TRUE(touchAllowed());
    EXPECT_TRUE(platform_->endStatus.empty());
    wait(1.0);
    // The closed dialog is parked outside the 960 by 640 screen, so its position is checked, not
    // its visibility.
    EXPECT_FALSE(
        sol::Rect(0, 0, 960, 640).containsPoint(worldCentre(node("text", "no")))); // gone again
}

TEST_F(MainAdTest, YesEndsTheProcessEvenWhileTheDialogIsComingIn) {
    ASSERT_NE(start(), nullptr);
    back();
    wait(0.15); // half-way in
    // The position is read at the moment of the tap, as the dialog is still moving. The button
    // answers although touches are locked.
    tap(worldCentre(node("text", "yes")));
    // The test platform records the status instead of ending the process. A single 0 means one
    // request to end, with success.
    EXPECT_EQ(platform_->endStatus, std::vector<int>{0});
    EXPECT_TRUE(director_->ended());
}

TEST_F(MainAdTest, TheClosedDialogCannotBeTouched) {
    ASSERT_NE(start(), nullptr);
    back();
    wait(1.0);
    const sol::Vec2 yesAt = worldCentre(node("text", "yes"));
    back();
    wait(1.0);
    // The exit tests run whenever touches are locked; the dialog must be out of reach then.
    settings::set(settings::touchState, false);
    tap(yesAt);
    EXPECT_TRUE(platform_->endStatus.empty());
    // Proves that the tap did reach the exit check, so the empty end status means a miss and not
    // an ignored touch.
    EXPECT_TRUE(logged("inside exit touch"));
}

TEST_F(MainAdTest, MissingNodeFilesAreLoggedAndNothingBreaks) {
    assetProblemsNotMineFromHere();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "lagovine-mainad-empty";
    std::filesystem::create_directories(empty);
    // An empty folder as asset root makes the overlay's node files impossible to find.
    director_->files().setAssetRoot(empty.string());
    const int before = sol::assetProblemCount();

    auto scene = sol::Scene::create();
    auto host = std::make_unique<sol::Layer>();
    sol::Layer* layer = scene->addChild(std::move(host));
    std::unique_ptr<mainAd> built = mainAd::createmainAd(nullptr, layer);
    ASSERT_NE(built, nullptr);
    // Ownership passes to the layer, and with it to the scene; the raw pointer stays usable while
    // that scene lives.
    mainAd* o = layer->addChild(std::move(built));
    runFirst(std::move(scene));
    EXPECT_GT(sol::assetProblemCount(), before);

    for (int i = 0; i < 2; ++i)
        back();
    // The middle of the 960 by 640 screen. With no nodes loaded, a tap there must not end the
    // process.
    tap({480, 320});
    wait(1.0);
    EXPECT_FALSE(o->isExitShowing()); // opened, closed
    EXPECT_TRUE(platform_->endStatus.empty());
}

} // namespace
} // namespace lagovine::test
