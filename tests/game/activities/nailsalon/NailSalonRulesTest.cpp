// The nail salon's scene as a whole, driven through touches only: entering, the category
// buttons, the copies and the brush let go or hidden at rest, the touch lock, home and the
// rewarded-video flags. The steps' own rules are in the files of their stages
// (DecorationPanelsTest, NailPolishTest).
#include "tests/game/activities/nailsalon/NailSalonFixture.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/app/settings.h"

#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

// The expected table is written out by hand because the other tests build their picture paths from
// pictureNumber itself. Nails i and i + 5 share a number, so nails 2 and 7 both use picture 3.
TEST_F(NailSalonRules, ThePictureNumberOfEachNail) {
    const int expected[10] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GamePlaySceneNailSalon::pictureNumber(i), expected[i]) << "nail " << i;
}

// The two waits bracket the entering sequence: at 1.0 s the bar is still coming in, and by 2.05 s
// button 0 pulses. The refused buttons are tapped before button 0, because an accepted press keeps
// the scene busy and would hide whether a later refusal came from the button or from the busy
// scene.
TEST_F(NailSalonRules, EnteringBringsTheBarAndMakesOnlyTheShapesButtonLive) {
    EXPECT_EQ(animationOf("Girl", 0), "Breathing");
    EXPECT_TRUE(timelineOf("Girl", 0)->isPlaying());
    wait(1.0);
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonCome");
    wait(1.05);
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonAni0");
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        tap(at("buttonBack" + std::to_string(i)));
        EXPECT_EQ(clicks(), 0) << "not live";
        EXPECT_EQ(animationOf("ButtonBg"), "ButtonAni0");
    }
    tap(at("buttonBack0"));
    EXPECT_EQ(clicks(), 1) << "the scene was not made busy by the refused buttons";
}

// Each category button pauses the bar on its own frame and keeps the scene busy until its
// step is ready: 1 s, 2 s for the polish card.
struct Opening {
    // Names the case in the generated test name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* name;
    void (NailSalonFixture::*until)();
    int button;
    // The frame the paused bar stands on, 60 further for each button: 130, 190, 250, 310.
    int frame;
    // Seconds from the press until a choice answers. The test touches the probe 0.3 s before this
    // and again once it has passed, so for the polish card at 1.7 s and at 2.0 s.
    double ready;
    const char* probe; // a choice that answers once the step is ready
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would print the raw bytes of the row.
void PrintTo(const Opening& o, std::ostream* out) {
    *out << o.name;
}

class CategoryOpening : public NailSalonFixture, public ::testing::WithParamInterface<Opening> {};

// Clicks serve as the sign that a touch was accepted: one for the button, none for the second
// press or the early probe, one more for the probe once the step is ready.
TEST_P(CategoryOpening, PausesTheBarOnItsFrameAndIsBusyUntilTheStepIsReady) {
    const Opening& c = GetParam();
    (this->*c.until)();
    // The steps played to reach the later buttons have clicked already, so the counts below are
    // relative to this one.
    const int before = clicks();
    tap(at("buttonBack" + std::to_string(c.button)));
    EXPECT_EQ(clicks(), before + 1);
    const sol::Timeline* bar = timelineOf("ButtonBg");
    EXPECT_FALSE(bar->isPlaying());
    EXPECT_EQ(bar->currentFrame(), c.frame);

    tap(at("buttonBack" + std::to_string(c.button)));
    EXPECT_EQ(clicks(), before + 1) << "pressed once only";
    wait(c.ready - 0.3);
    // The place is looked up only now, since a grid is still out of the way before its step opens.
    // The same point serves both touches, so the choice must already stand there 0.3 s before it
    // becomes live.
    const sol::Vec2 probe = at(c.probe);
    tap(probe);
    EXPECT_EQ(clicks(), before + 1) << "busy while the step opens";
    wait(0.3);
    // The choice answers when the finger goes down, so the click is counted before the release.
    // Lifting the finger afterwards ends the drag this touch began.
    down(probe);
    EXPECT_EQ(clicks(), before + 2) << "ready";
    up(probe);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CategoryOpening,
                         ::testing::Values(Opening{"shapes", &NailSalonFixture::untilShapesLive, 0,
                                                   130, 1.0, "nailshapegrid/1"},
                                           Opening{"polish", &NailSalonFixture::untilPolishLive, 1,
                                                   190, 2.0, "nailpolishcolour/1"},
                                           Opening{"stickers", &NailSalonFixture::untilStickersLive,
                                                   2, 250, 1.0, "stickerBg/nailstickergrid/1"},
                                           Opening{"styles", &NailSalonFixture::untilStylesLive, 3,
                                                   310, 1.0, "styleBg/nailstickergrid/1"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The copy and the brush let go away from their target: at once hidden at their rest place,
// the scene busy for 0.3 s, then the step's hint again. A cancelled touch does the same.
struct Release {
    const char* name;
    void (NailSalonFixture::*until)();
    const char* pick; // the choice whose touch brings the thing under the finger
    const char* thing;
    // Compared with position(), which gives the same coordinates as the touch points: after a move
    // to {600, 560} the thing is expected at exactly {600, 560}.
    sol::Vec2 rest;
    // The hand animation of the step: Handindi0 for dragging a copy, Handindi1 for the brush.
    const char* hint;
    bool cancelled;
};

void PrintTo(const Release& r, std::ostream* out) {
    *out << r.name;
}

class Released : public NailSalonFixture, public ::testing::WithParamInterface<Release> {};

// Takes the thing, drags it off, ends the touch in one of two ways, then checks three moments:
// right after the release, 0.2 s later while still busy, and after 0.3 s, when it can be taken
// again.
TEST_P(Released, GoesHiddenToItsRestPlaceAndTheHintComesBackAfter03s) {
    const Release& c = GetParam();
    (this->*c.until)();
    const sol::Vec2 pick = at(c.pick);
    down(pick);
    ASSERT_TRUE(node(c.thing)->isVisible());
    const sol::Vec2 away{600, 560};
    move(away);
    EXPECT_EQ(position(c.thing), away);
    if (c.cancelled) {
        // The cancel is only queued here, so a frame has to run before its effect can be checked.
        director_->queueTouchCancel(0);
        frames(1);
    } else {
        up(away);
    }
    EXPECT_FALSE(node(c.thing)->isVisible());
    EXPECT_EQ(position(c.thing), c.rest);
    // The hint must not be back yet, otherwise the check after the pause would pass without the
    // pause having done anything.
    EXPECT_NE(animationOf("Handpointer"), c.hint);

    const int before = clicks();
    wait(0.2);
    tap(pick);
    EXPECT_EQ(clicks(), before) << "busy while it settles";
    EXPECT_FALSE(node(c.thing)->isVisible());
    wait(0.1);
    EXPECT_EQ(animationOf("Handpointer"), c.hint);
    EXPECT_TRUE(timelineOf("Handpointer")->isPlaying());
    // Taking the same choice again shows that neither the release nor the refused tap left the
    // scene locked.
    down(pick);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(node(c.thing)->isVisible());
    up(pick);
}

INSTANTIATE_TEST_SUITE_P(Things, Released,
                         ::testing::Values(Release{"shapeCopy",
                                                   &NailSalonFixture::untilShapesOpen,
                                                   "nailshapegrid/1",
                                                   "NailSalon/nailshapedummy",
                                                   {909.56f, 282.73f},
                                                   "Handindi0",
                                                   false},
                                           Release{"shapeCopyCancelled",
                                                   &NailSalonFixture::untilShapesOpen,
                                                   "nailshapegrid/1",
                                                   "NailSalon/nailshapedummy",
                                                   {909.56f, 282.73f},
                                                   "Handindi0",
                                                   true},
                                           Release{"brush",
                                                   &NailSalonFixture::untilPolishOpen,
                                                   "nailpolishcolour/2",
                                                   "NailpolishBg/NailPolishBrush",
                                                   {908.11f, 289.79f},
                                                   "Handindi1",
                                                   false},
                                           Release{"brushCancelled",
                                                   &NailSalonFixture::untilPolishOpen,
                                                   "nailpolishcolour/2",
                                                   "NailpolishBg/NailPolishBrush",
                                                   {908.11f, 289.79f},
                                                   "Handindi1",
                                                   true},
                                           Release{"stickerCopy",
                                                   &NailSalonFixture::untilStickersOpen,
                                                   "stickerBg/nailstickergrid/3",
                                                   "stickerBg/dummysticker",
                                                   {909.48f, 301.46f},
                                                   "Handindi0",
                                                   false},
                                           Release{"styleCopy",
                                                   &NailSalonFixture::untilStylesOpen,
                                                   "styleBg/nailstickergrid/5",
                                                   "styleBg/dummysticker",
                                                   {909.48f, 301.46f},
                                                   "Handindi0",
                                                   false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A copy or the brush let go rests hidden at its rest place, still ready. A touch there takes
// nothing the child cannot see: dragged onto its target it changes no nail. (The sticker
// copy rests under a nail-art choice, which such a touch takes instead.)
struct HiddenAtRest {
    const char* name;
    enum class Moment { ShapesClosed, Polishing, NailArtOpen } moment; // the thing let go before
    const char* thing;
    // Null means that no choice is avoided and the first point of the box on screen is used.
    const char* choices; // the grid whose choices the touch keeps off, or null
    const char* target;
    // Its picture, visibility and opacity are compared before and after the touch, so it must be a
    // layer that this thing would alter if it could be dropped.
    const char* unchanged; // a nail layer the drop would change
    bool silent;           // no voice: nothing at all lands
};

void PrintTo(const HiddenAtRest& h, std::ostream* out) {
    *out << h.name;
}

class HiddenThing : public NailSalonFixture, public ::testing::WithParamInterface<HiddenAtRest> {
protected:
    // Down on a choice, let go away from the hands, settled.
    void letGo(const std::string& choice) {
        down(at(choice));
        move({600, 560});
        up({600, 560});
        // Longer than the 0.3 s for which the scene stays busy after a release, so the next touch
        // is accepted.
        wait(0.35);
    }
    // Each case leaves the thing hidden at rest after a real release, with the scene idle again.
    // The waits cover the busy times of the steps before them: 2 s after a landing, about 3 s for
    // a closing panel, 1 s for an opening one.
    void until(HiddenAtRest::Moment m) {
        switch (m) {
        case HiddenAtRest::Moment::ShapesClosed:
            untilShapesOpen();
            // Shape 3 lands first and shape 1 is the one let go. If the resting copy could still
            // be dropped, nail 0 would change from the picture in folder 3 to the one in folder 1,
            // which the comparison notices.
            drag(at("nailshapegrid/2"), at("NailSalon/dummy"));
            wait(2.1);
            letGo("nailshapegrid/0");
            tap(at("NailSalon/donebutton"));
            wait(3.1);
            break;
        case HiddenAtRest::Moment::Polishing:
            untilPolishOpen();
            // No nail has been painted yet, so a single stroke with the brush would already lift
            // the opacity from 0 to 2.
            letGo("nailpolishcolour/0");
            break;
        case HiddenAtRest::Moment::NailArtOpen:
            untilStickersOpen();
            letGo("stickerBg/nailstickergrid/1");
            tap(at("stickerBg/donebutton"));
            wait(3.1);
            tap(at("buttonBack3"));
            wait(1.1);
            break;
        }
    }
    // The box of a node on screen.
    static sol::Rect worldBox(const sol::Node* n) {
        // The bounding box is in the parent's coordinates, so its corners are converted through
        // the parent, and the node must have one. Two opposite corners are enough only while
        // nothing above the node is rotated or mirrored.
        const sol::Rect b = n->boundingBox();
        const sol::Vec2 lo = n->parent()->convertToWorldSpace(b.origin);
        const sol::Vec2 hi = n->parent()->convertToWorldSpace(
            {b.origin.x + b.size.width, b.origin.y + b.size.height});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // A point of the thing's box at rest that none of the listed choices covers.
    bool restPointOffTheChoices(const HiddenAtRest& c, sol::Vec2& out) const {
        // Tries points at tenths of the width and height, starting a tenth inside the edge, and
        // takes the first that fits. For a box 100 wide starting at x = 850, the first column is x
        // = 860.
        const sol::Rect box = worldBox(node(c.thing));
        for (float fy = 0.1f; fy < 1.0f; fy += 0.1f) {
            for (float fx = 0.1f; fx < 1.0f; fx += 0.1f) {
                const sol::Vec2 p{box.origin.x + fx * box.size.width,
                                  box.origin.y + fy * box.size.height};
                bool onChoice = false;
                // A choice missing from the grid is skipped, and one covering the point is enough
                // to reject it.
                if (c.choices)
                    for (int i = 0; i < 6; ++i)
                        if (const sol::Node* choice =
                                node(c.choices)->getChildByName(std::to_string(i)))
                            onChoice = onChoice || worldBox(choice).containsPoint(p);
                // The rest places lie near x = 909, so part of a box may reach past 960, where the
                // test does not touch.
                if (!onChoice && p.x < 960 && p.y < 640) {
                    out = p;
                    return true;
                }
            }
        }
        // Here out is left unchanged; the caller asserts on the result before it uses the point.
        return false;
    }
    // The clip is drawn at random, so all eight are added up and any voice shows as a change in
    // the sum.
    int voices() const {
        int n = 0;
        for (int v = 0; v < 8; ++v)
            n += effectCount("sounds/NailSalonExp/" + std::to_string(v) + ".mp3");
        return n;
    }
};

TEST_P(HiddenThing, CannotBeTakenWhereItRests) {
    const HiddenAtRest& c = GetParam();
    until(c.moment);
    ASSERT_FALSE(node(c.thing)->isVisible());
    sol::Vec2 rest;
    ASSERT_TRUE(restPointOffTheChoices(c, rest));
    const std::string picture = pictureOf(c.unchanged);
    const bool shown = node(c.unchanged)->isVisible();
    const int opacity = opacityOf(c.unchanged);
    const int voicesBefore = voices();

    down(rest);
    const sol::Vec2 target = at(c.target);
    // Ten even steps make a drag rather than a jump, and the last one, i = 10, ends on the target.
    for (int i = 1; i <= 10; ++i)
        move(rest + (target - rest) * (i / 10.0f));
    // Meant for the brush: each stroke over a nail adds 2, so a brush that had been taken would
    // leave about 40 on it, far from the unchanged 0.
    strokes(target, 20);
    EXPECT_FALSE(node(c.thing)->isVisible());
    up(target);

    EXPECT_EQ(pictureOf(c.unchanged), picture);
    EXPECT_EQ(node(c.unchanged)->isVisible(), shown);
    EXPECT_EQ(opacityOf(c.unchanged), opacity);
    // In the nail-art case the touch may pick up a style, whose landing plays a voice of its own
    // while the sticker layer stays as it was. The voices are therefore compared only where
    // nothing can land.
    if (c.silent) {
        EXPECT_EQ(voices(), voicesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Things, HiddenThing,
    ::testing::Values(HiddenAtRest{"shapeCopyOnceItsPanelIsClosed",
                                   HiddenAtRest::Moment::ShapesClosed, "NailSalon/nailshapedummy",
                                   nullptr, "NailSalon/dummy", "NailSalon/shape0", true},
                      HiddenAtRest{"brushWhilePolishing", HiddenAtRest::Moment::Polishing,
                                   "NailpolishBg/NailPolishBrush", "nailpolishcolour",
                                   "NailpolishBg/dummy0", "NailpolishBg/nailpolish0", true},
                      HiddenAtRest{"stickerCopyDuringTheNailArt", HiddenAtRest::Moment::NailArtOpen,
                                   "stickerBg/dummysticker", nullptr, "NailSalon/dummy",
                                   "NailSalon/sticker0", false}),
    [](const auto& row) { return std::string(row.param.name); });

// The second tap is the control: same button, same place, only the setting differs. Reaching this
// moment takes no clicks, so the counts can be absolute.
TEST_F(NailSalonRules, NoTouchIsClaimedWhileTheTouchLockIsOff) {
    untilShapesLive();
    settings::set(settings::touchState, false);
    tap(at("buttonBack0"));
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonAni0");
    settings::set(settings::touchState, true);
    tap(at("buttonBack0"));
    EXPECT_EQ(clicks(), 1);
}

// Home is refused while the scene is busy, so the steps it can cut short are the entering
// sequence's: the bar is in, the shapes button not yet live.
TEST_F(NailSalonRules, HomeDuringTheEnteringStepsStopsThemAndStoresFive) {
    // Falls between the bar's coming in at 1.0 s and the shapes button going live at about 2 s, so
    // a step is still waiting to run.
    wait(1.5);
    GamePlaySceneNailSalon* salon = layer();
    ASSERT_GT(salon->numberOfRunningActions(), 0u) << "the step that makes button 0 live";
    const int stops = stopCount();
    tap({40, 550});
    EXPECT_EQ(salon->numberOfRunningActions(), 0u);
    EXPECT_EQ(stopCount(), stops + 1);
    // The fallback of -1 tells a stored 5 from a key that was never written.
    EXPECT_EQ(store().getInt("HandPointerPosition", -1), 5);
    assetProblemsNotMineFromHere();
}

// The done button starts closing steps of about 3 s, and home is tapped at their start. No click,
// nothing stored and the bar reaching its next pulse together show that the refusal did not
// disturb them.
TEST_F(NailSalonRules, HomeIsRefusedWhileAStepKeepsTheSceneBusy) {
    untilShapesOpen();
    tap(at("NailSalon/donebutton"));
    const int clicksBefore = clicks();
    tap({40, 550});
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(store().getInt("HandPointerPosition", -1), -1);
    wait(3.1);
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonAni1") << "the closing steps ran to their end";
}

// Checks only that a callback is scheduled for this layer under this key, not what it does when it
// runs.
TEST_F(NailSalonRules, TheRewardedVideoFlagsArePolledUnderTheirKey) {
    EXPECT_TRUE(director_->scheduler().isScheduled(layer(), "collectDataKey"));
}

} // namespace
} // namespace lagovine::test
