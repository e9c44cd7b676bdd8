// The nail salon's steps, category buttons, decoration panels and releases, driven through
// touches only.
#include "tests/game/activities/nailsalon/NailSalonFixture.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/app/settings.h"

#include <cstdlib>
#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

// Builds the path of nail i in a picture layer: "shape" and 3 give "NailSalon/shape3".
std::string nail(const char* layer, int i) {
    return std::string("NailSalon/") + layer + std::to_string(i);
}

class NailSalonRules : public NailSalonFixture {};

TEST_F(NailSalonRules, ThePictureNumberOfEachNail) {
    // The ten nails are two runs of five, so nail 5 starts again at picture 1 and nails i and i +
    // 5 share a picture.
    const int expected[10] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GamePlaySceneNailSalon::pictureNumber(i), expected[i]) << "nail " << i;
}

// The bar is already moving in after 1 s, and button 0 starts to pulse by 2.05 s, just inside the
// 2.1 s that untilShapesLive waits.
TEST_F(NailSalonRules, EnteringBringsTheBarAndMakesOnlyTheShapesButtonLive) {
    EXPECT_EQ(animationOf("Girl", 0), "Breathing");
    EXPECT_TRUE(timelineOf("Girl", 0)->isPlaying());
    wait(1.0);
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonCome");
    wait(1.05);
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonAni0");
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The refused taps come straight after one another and button 0 follows without a wait, so
        // a refusal that made the scene busy would show up as a lost click at the end.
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
    const char* name;
    void (NailSalonFixture::*until)();
    int button;
    // Frame of the bar's timeline on which the press has to leave it paused.
    int frame;
    // Seconds from the press until the step's choices answer.
    double ready;
    const char* probe; // a choice that answers once the step is ready
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of its raw bytes.
void PrintTo(const Opening& o, std::ostream* out) {
    *out << o.name;
}

class CategoryOpening : public NailSalonFixture, public ::testing::WithParamInterface<Opening> {};

// Plays up to the pulsing button, presses it, and then tries the scene at three moments: at once
// on the same button, 0.3 s before the step is ready, and when it is ready. Only the last may add
// a click.
TEST_P(CategoryOpening, PausesTheBarOnItsFrameAndIsBusyUntilTheStepIsReady) {
    const Opening& c = GetParam();
    (this->*c.until)();
    // The steps played so far have already clicked, so counts are taken relative to this one.
    const int before = clicks();
    tap(at("buttonBack" + std::to_string(c.button)));
    EXPECT_EQ(clicks(), before + 1);
    const sol::Timeline* bar = timelineOf("ButtonBg");
    EXPECT_FALSE(bar->isPlaying());
    EXPECT_EQ(bar->currentFrame(), c.frame);

    tap(at("buttonBack" + std::to_string(c.button)));
    EXPECT_EQ(clicks(), before + 1) << "pressed once only";
    // For the polish card this is 1.7 s of its 2 s. The probe's place is read only now, after the
    // panel has come in, because a choice lies elsewhere before its panel opens.
    wait(c.ready - 0.3);
    const sol::Vec2 probe = at(c.probe);
    tap(probe);
    EXPECT_EQ(clicks(), before + 1) << "busy while the step opens";
    wait(0.3);
    // A choice answers when the finger goes down, so the click is checked before the finger is
    // lifted.
    down(probe);
    EXPECT_EQ(clicks(), before + 2) << "ready";
    up(probe);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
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

// The three decoration panels: a choice's copy lands on all ten nails with picture k of nail i.
struct Decoration {
    const char* name;
    void (NailSalonFixture::*until)();
    // Parent of the choices, whose children are named "0", "1" and so on.
    const char* grid;
    // The node that appears under the finger and is dragged to the hands.
    const char* copy;
    const char* layer; // the nails' picture layer
    // Start of the path of the nails' pictures. Choice 2 on nail 6 of the shapes gives
    // "NailSalon/shapes/" + "3" + "/2.png".
    const char* folder;
    // Start of the path of the copy's picture, which has the choice's number and no nail number:
    // choice 2 gives "3.png".
    const char* copyFolder;
    int modulo; // of the random voice
    const char* done;
    const char* barAfterDone; // what the bar plays once the panel has closed
};

void PrintTo(const Decoration& d, std::ostream* out) {
    *out << d.name;
}

class DecorationPanel : public NailSalonFixture,
                        public ::testing::WithParamInterface<Decoration> {};

// One touch takes a choice, drags its copy and lands it. The landing happens as soon as the copy
// meets the hands, so the voice, the hidden copy and the ten nails are all checked while the
// finger is still down.
TEST_P(DecorationPanel, AChoiceIsDraggedAtOnceAndDressesAllTenNails) {
    const Decoration& d = GetParam();
    (this->*d.until)();
    // The second round runs on hands that already wear choice 0, which shows that a new choice
    // replaces the old one.
    for (int choice : {0, 2}) {
        SCOPED_TRACE(choice);
        const std::string n = std::to_string(choice + 1);
        down(at(std::string(d.grid) + "/" + std::to_string(choice)));
        EXPECT_TRUE(node(d.copy)->isVisible());
        EXPECT_EQ(pictureOf(d.copy), std::string(d.copyFolder) + n + ".png");
        EXPECT_EQ(animationOf("Handpointer"), "Empty0");
        move({600, 520});
        EXPECT_EQ(position(d.copy), (sol::Vec2{600, 520})) << "the same touch drags it";

        const unsigned seed = 7u + static_cast<unsigned>(choice);
        // The same seed is set twice: once to work out which clip the draw will give, and once
        // more so that the landing makes that same draw. Another call to rand between the second
        // seeding and the move would shift the result.
        std::srand(seed);
        const int voice = std::rand() % d.modulo;
        std::srand(seed);
        move(at("NailSalon/dummy"));
        // The count covers the whole test and not just this landing, so a changed seed has to pick
        // a clip that has not sounded earlier.
        EXPECT_EQ(effectCount("sounds/NailSalonExp/" + std::to_string(voice) + ".mp3"), 1);
        EXPECT_FALSE(node(d.copy)->isVisible());
        EXPECT_EQ(animationOf("Girl", 1), "Expo");
        for (int i = 0; i < 10; ++i) {
            const std::string k = std::to_string(GamePlaySceneNailSalon::pictureNumber(i));
            EXPECT_TRUE(node(nail(d.layer, i))->isVisible()) << "nail " << i;
            EXPECT_EQ(pictureOf(nail(d.layer, i)), std::string(d.folder) + n + "/" + k + ".png")
                << "the new one replaces the one before on nail " << i;
        }
        up(at("NailSalon/dummy"));
        // Busy for 2 s after a landing.
        wait(1.9);
        const int before = clicks();
        // Choice 1 is in neither round, so a click here could only come from a tap accepted too
        // early. The short wait after it carries the scene past the 2 s, so that the next round's
        // choice is taken.
        tap(at(std::string(d.grid) + "/1"));
        EXPECT_EQ(clicks(), before);
        wait(0.15);
    }
}

// The voices after a shape come from eight clips, after a sticker or a style from seven: the
// seed is chosen so that rand() % 8 is 7.
TEST_P(DecorationPanel, TheVoiceIsOneOfItsClips) {
    const Decoration& d = GetParam();
    (this->*d.until)();
    unsigned seed = 1;
    // The numbers rand gives for a seed depend on the C library, so a fitting seed is searched for
    // rather than written down.
    while (true) {
        std::srand(seed);
        if (std::rand() % 8 == 7) break;
        ++seed;
    }
    // Clips are numbered from 0, so 7.mp3 is the eighth. With a modulo of 7 the draw ends between
    // 0 and 6 and can never reach it.
    const std::string seventh = "sounds/NailSalonExp/7.mp3";
    const int before = effectCount(seventh);
    down(at(std::string(d.grid) + "/1"));
    // Seeded after the choice is taken and right before the landing, so that the draw for the
    // voice is the first one from this seed.
    std::srand(seed);
    move(at("NailSalon/dummy"));
    EXPECT_EQ(effectCount(seventh), before + (d.modulo == 8 ? 1 : 0));
    up(at("NailSalon/dummy"));
}

TEST_P(DecorationPanel, DoneWorksOnlyWhileShownAndOnceThenTheNextButtonPulses) {
    const Decoration& d = GetParam();
    // Read before the steps are played, so this relies on the button having the same place before
    // its panel opens as after.
    const sol::Vec2 done = at(d.done);
    (this->*d.until)();
    // The panel is open; its done button is shown and live.
    ASSERT_TRUE(node(d.done)->isVisible());
    const int before = clicks();
    tap(done);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(node(d.done)->isVisible());
    // Together with the next wait this is 3.05 s, enough for the panel to close and the bar to
    // start its next animation. The second tap then comes when the scene is no longer busy, so
    // only the hidden button can be the reason for its refusal.
    wait(1.0);
    wait(2.05);
    tap(done);
    EXPECT_EQ(clicks(), before + 1) << "hidden, and pressed once only";
    EXPECT_EQ(animationOf("ButtonBg"), d.barAfterDone);
}

// The hint hand shows the drag onto the hands while the panel is open; done takes it away
// with the grid, so it never points at a place where nothing is left to take.
TEST_P(DecorationPanel, DoneTakesTheHintHandAwayWithTheGrid) {
    const Decoration& d = GetParam();
    (this->*d.until)();
    ASSERT_EQ(animationOf("Handpointer"), "Handindi0");
    ASSERT_TRUE(node("Handpointer/hand")->isVisibleInTree());
    tap(at(d.done));
    // One frame is all the hand gets to disappear; it may not linger while the panel closes.
    frames(1);
    EXPECT_FALSE(node("Handpointer/hand")->isVisibleInTree());
    // Looks again after the closing steps have ended, since one of them could have started the
    // hint anew.
    wait(3.1);
    EXPECT_EQ(animationOf("ButtonBg"), d.barAfterDone);
    EXPECT_NE(animationOf("Handpointer"), "Handindi0");
    EXPECT_FALSE(node("Handpointer/hand")->isVisibleInTree());
}

// The styles are the last step, so no further button follows and the bar goes back to ButtonAni3,
// the same animation that the stickers lead to.
INSTANTIATE_TEST_SUITE_P(
    Panels, DecorationPanel,
    ::testing::Values(
        Decoration{"shapes", &NailSalonFixture::untilShapesOpen, "nailshapegrid",
                   "NailSalon/nailshapedummy", "shape", "NailSalon/shapes/",
                   "NailSalon/selection/shapes/", 8, "NailSalon/donebutton", "ButtonAni1"},
        Decoration{"stickers", &NailSalonFixture::untilStickersOpen, "stickerBg/nailstickergrid",
                   "stickerBg/dummysticker", "sticker", "NailSalon/sticker/",
                   "NailSalon/selection/sticker/", 7, "stickerBg/donebutton", "ButtonAni3"},
        Decoration{"styles", &NailSalonFixture::untilStylesOpen, "styleBg/nailstickergrid",
                   "styleBg/dummysticker", "style", "NailSalon/NailStyle/",
                   "NailSalon/selection/NailStyle/", 7, "styleBg/donebutton", "ButtonAni3"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NailSalonRules, TheShapeDoneButtonDoesNothingWhileHidden) {
    // Button 0 pulses but has not been pressed, so the panel is closed and its done button not yet
    // shown.
    untilShapesLive();
    const sol::Vec2 done = at("NailSalon/donebutton");
    ASSERT_FALSE(node("NailSalon/donebutton")->isVisible());
    tap(done);
    EXPECT_EQ(clicks(), 0);
}

// Choice 4 moves the polish pictures to folder Shape5. No colour has been taken, so the colour
// folder is still 1: nail 7 names Shape5/1/3.png. Opacity has to stay 0, or the nails would look
// painted before the polish step.
TEST_F(NailSalonRules, ALandedShapeFilesThePolishLayerAndKeepsItsPaint) {
    untilShapesOpen();
    drag(at("nailshapegrid/4"), at("NailSalon/dummy"));
    for (int i = 0; i < 10; ++i) {
        const std::string k = std::to_string(GamePlaySceneNailSalon::pictureNumber(i));
        EXPECT_EQ(pictureOf(nail("NailPolish", i)), "NailSalon/nailcolour/Shape5/1/" + k + ".png");
        EXPECT_EQ(opacityOf(nail("NailPolish", i)), 0) << "still no paint on nail " << i;
    }
}

// The copy and the brush let go away from their target: at once hidden at their rest place,
// the scene busy for 0.3 s, then the step's hint again. A cancelled touch does the same.
struct Release {
    const char* name;
    void (NailSalonFixture::*until)();
    const char* pick; // the choice whose touch brings the thing under the finger
    const char* thing;
    // Where the thing has to be once it is let go, compared exactly, so it must be put there and
    // not moved there over several frames.
    sol::Vec2 rest;
    // Animation of the hint hand that belongs to the step.
    const char* hint;
    // Ends the touch with a cancel instead of lifting the finger; the outcome must be the same.
    bool cancelled;
};

void PrintTo(const Release& r, std::ostream* out) {
    *out << r.name;
}

class Released : public NailSalonFixture, public ::testing::WithParamInterface<Release> {};

// Takes the thing, lets it go on empty ground and follows it through the pause. The end takes it a
// second time from the same choice, which proves that the first touch left nothing behind that
// blocks a new one.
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
    // The hint may not return together with the release; it has to wait until the pause is over.
    EXPECT_NE(animationOf("Handpointer"), c.hint);

    const int before = clicks();
    // 0.2 s is still inside the pause of 0.3 s, so the tap must be lost. The further 0.1 s
    // completes the pause.
    wait(0.2);
    tap(pick);
    EXPECT_EQ(clicks(), before) << "busy while it settles";
    EXPECT_FALSE(node(c.thing)->isVisible());
    wait(0.1);
    EXPECT_EQ(animationOf("Handpointer"), c.hint);
    EXPECT_TRUE(timelineOf("Handpointer")->isPlaying());
    down(pick);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(node(c.thing)->isVisible());
    up(pick);
}

// The brush waits for hint Handindi1 and the copies for Handindi0. Stickers and styles have the
// same rest place, though each panel has its own copy.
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
    // An enum and not a fixture method as in the other tables, because these moments need extra
    // steps that HiddenThing::until adds.
    enum class Moment { ShapesClosed, Polishing, NailArtOpen } moment; // the thing let go before
    const char* thing;
    const char* choices; // the grid whose choices the touch keeps off, or null
    // Where the touch ends and strokes; the thing would take effect here if it had come along.
    const char* target;
    const char* unchanged; // a nail layer the drop would change
    // False where the touch may rightly take a choice that lies over the rest place: that choice
    // lands and speaks, but the watched layer still may not change.
    bool silent;           // no voice: nothing at all lands
};

void PrintTo(const HiddenAtRest& h, std::ostream* out) {
    *out << h.name;
}

// Brings a thing to rest after it was let go, then finds a point where a finger would touch that
// thing and nothing else. Each moment leaves the nails in a state where a wrong drop would be
// seen.
class HiddenThing : public NailSalonFixture, public ::testing::WithParamInterface<HiddenAtRest> {
protected:
    // Down on a choice, let go away from the hands, settled.
    void letGo(const std::string& choice) {
        down(at(choice));
        move({600, 560});
        up({600, 560});
        // Outlasts the 0.3 s pause after a release, so that the next touch is accepted.
        wait(0.35);
    }
    void until(HiddenAtRest::Moment m) {
        switch (m) {
        case HiddenAtRest::Moment::ShapesClosed:
            untilShapesOpen();
            // Choice 2 lands first and choice 0 is the one let go. If the resting copy could still
            // be dragged onto the hands, the nails would change from the pictures of folder 3 to
            // those of folder 1.
            drag(at("nailshapegrid/2"), at("NailSalon/dummy"));
            wait(2.1);
            letGo("nailshapegrid/0");
            tap(at("NailSalon/donebutton"));
            wait(3.1);
            break;
        case HiddenAtRest::Moment::Polishing:
            untilPolishOpen();
            // The brush holds colour 0 but has painted nothing, so the nails are at opacity 0 and
            // a single stroke would show.
            letGo("nailpolishcolour/0");
            break;
        case HiddenAtRest::Moment::NailArtOpen:
            untilStickersOpen();
            // The sticker is let go before any has landed, and then the panel is closed and the
            // styles opened. The sticker layer therefore has to remain just as it was.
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
        // A bounding box is given in the parent's space, so the parent converts it and the node
        // must have one. Two opposite corners are enough as long as no ancestor is rotated.
        const sol::Rect b = n->boundingBox();
        const sol::Vec2 lo = n->parent()->convertToWorldSpace(b.origin);
        const sol::Vec2 hi = n->parent()->convertToWorldSpace(
            {b.origin.x + b.size.width, b.origin.y + b.size.height});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // A point of the thing's box at rest that none of the listed choices covers.
    bool restPointOffTheChoices(const HiddenAtRest& c, sol::Vec2& out) const {
        const sol::Rect box = worldBox(node(c.thing));
        // Tries points a tenth of the box apart, from 0.1 to 0.9 in both directions. The edges are
        // left out, where rounding could decide whether the point hits.
        for (float fy = 0.1f; fy < 1.0f; fy += 0.1f) {
            for (float fx = 0.1f; fx < 1.0f; fx += 0.1f) {
                const sol::Vec2 p{box.origin.x + fx * box.size.width,
                                  box.origin.y + fy * box.size.height};
                bool onChoice = false;
                // A null grid means there are no choices to avoid, and a number without a child in
                // the grid is skipped.
                if (c.choices)
                    for (int i = 0; i < 6; ++i)
                        if (const sol::Node* choice =
                                node(c.choices)->getChildByName(std::to_string(i)))
                            onChoice = onChoice || worldBox(choice).containsPoint(p);
                // The point must also lie on the 960 by 640 screen, as a rest place near the right
                // edge can reach beyond it.
                if (!onChoice && p.x < 960 && p.y < 640) {
                    out = p;
                    return true;
                }
            }
        }
        // With no usable point the caller's ASSERT stops the test, rather than letting it pass on
        // a touch that never met the thing.
        return false;
    }
    int voices() const {
        int n = 0;
        for (int v = 0; v < 8; ++v)
            n += effectCount("sounds/NailSalonExp/" + std::to_string(v) + ".mp3");
        return n;
    }
};

// Touches the hidden thing, pulls towards its target and strokes there, as a child would with a
// visible one. Picture, visibility and opacity are compared with their values from before the
// touch, so the test holds whatever the nails wore at that moment.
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
    // Ten equal steps, the last exactly on the target, so a thing that follows the finger would be
    // led there as in a real drag.
    for (int i = 1; i <= 10; ++i)
        move(rest + (target - rest) * (i / 10.0f));
    // Twenty strokes would add 40 to a nail's opacity if the brush had been taken.
    strokes(target, 20);
    EXPECT_FALSE(node(c.thing)->isVisible());
    up(target);

    EXPECT_EQ(pictureOf(c.unchanged), picture);
    EXPECT_EQ(node(c.unchanged)->isVisible(), shown);
    EXPECT_EQ(opacityOf(c.unchanged), opacity);
    if (c.silent) {
        EXPECT_EQ(voices(), voicesBefore);
    }
}

// Only the brush row names a grid, since the colours are still live while it rests. The sticker
// row gives none and is not silent, because its touch may take the style choice lying there.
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

// The same tap is made with the lock off and then on. The second one clicks, so the button was
// live all along and only the lock held back the first. The checks between are EXPECTs, which do
// not end the test, so the setting is put back even if one fails.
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

// Button 0 is live here but not pressed, so the shape choices have not come in yet.
TEST_F(NailSalonRules, AChoiceThatIsNotLiveGivesNoCopy) {
    untilShapesLive();
    // The grid is still out of the way; where it will be, nothing answers.
    tap({828, 430});
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(node("NailSalon/nailshapedummy")->isVisible());
}

// Home is refused while the scene is busy, so the steps it can cut short are the entering
// sequence's: the bar is in, the shapes button not yet live.
TEST_F(NailSalonRules, HomeDuringTheEnteringStepsStopsThemAndStoresFive) {
    // Falls between the bar's arrival, under way at 1 s, and the moment near 2 s when button 0
    // begins to pulse.
    wait(1.5);
    GamePlaySceneNailSalon* salon = layer();
    // Without a running step the check for zero after the tap would pass and prove nothing, so the
    // test stops here.
    ASSERT_GT(salon->numberOfRunningActions(), 0u) << "the step that makes button 0 live";
    const int stops = stopCount();
    tap({40, 550});
    EXPECT_EQ(salon->numberOfRunningActions(), 0u);
    EXPECT_EQ(stopCount(), stops + 1);
    // The default of -1 stands for a key that was never written, which sets it apart from a stored
    // 5.
    EXPECT_EQ(store().getInt("HandPointerPosition", -1), 5);
    assetProblemsNotMineFromHere();
}

// Pressing done starts the closing steps, and home is tapped at once. The refused tap may neither
// click nor store anything nor stop those steps, so the bar still reaches ButtonAni1.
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

// Done before any shape landed: the polish names the pictures of shape 0, the nails as they
// grew, and no false nail shows.
TEST_F(NailSalonRules, PolishBeforeAnyShapeUsesTheNaturalNails) {
    // Unlike untilPolishLive this path drags no shape, so the polish pictures come from folder
    // Shape0. Colour 2 names folder 3, and nail 9 for example shows Shape0/3/5.png.
    untilShapesOpen();
    tap(at("NailSalon/donebutton"));
    wait(3.1);
    tap(at("buttonBack1"));
    wait(2.1);
    takeColour(2);
    for (int i = 0; i < 10; ++i) {
        const std::string k = std::to_string(GamePlaySceneNailSalon::pictureNumber(i));
        EXPECT_EQ(pictureOf(nail("NailPolish", i)), "NailSalon/nailcolour/Shape0/3/" + k + ".png");
        EXPECT_FALSE(node(nail("shape", i))->isVisible()) << "nail " << i;
    }
    up(at("nailpolishcolour/2"));
}

// The scheduler knows the poll by its target and key together, so both have to match here.
TEST_F(NailSalonRules, TheRewardedVideoFlagsArePolledUnderTheirKey) {
    EXPECT_TRUE(director_->scheduler().isScheduled(layer(), "collectDataKey"));
}

} // namespace
} // namespace lagovine::test
