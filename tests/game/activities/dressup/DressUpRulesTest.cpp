// The rules of the dress-up activity, driven through touches only.
#include "tests/game/activities/dressup/DressUpFixture.h"

#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/settings.h"
#include "game/services/Animations.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace lagovine::test {
namespace {

// The tests play the dress-up scene by tapping and waiting, then read the outcome from counted
// sounds, node visibility, picture names and running animations. Wardrobes are numbered from 0,
// with 0 to 3 for the first model and 4 to 7 for the second. Slots also count from 0, but item
// pictures count from 1. A usual run opens a wardrobe, turns the page if needed, taps a slot and
// waits for the copy to fly to the model. Taps use up scene time as well, so the waits alone do
// not add up to the full delays.
constexpr const char* kSelection = "sounds/DressUpselection.mp3";

class DressUpRules : public DressUpFixture {
protected:
    // The base set-up has to come before start(). Each test then begins with the scene running and
    // the first model forward.
    void SetUp() override {
        DressUpFixture::SetUp();
        start();
    }
    // Adds up the plays of all five voice files, so a test can ask whether a voice was heard
    // without depending on which one was picked.
    int chosenVoices() const {
        int n = 0;
        for (int r = 0; r < 5; ++r)
            n += effectCount("sounds/DressUp/" + std::to_string(r) + ".mp3");
        return n;
    }
    // Praise goes with the landing of an item, so a sum of 0 also serves as proof that nothing
    // landed.
    int praise() const {
        int n = 0;
        for (int r = 0; r < 5; ++r)
            n += effectCount("sounds/DressUpexp/" + std::to_string(r) + ".mp3");
        return n;
    }
    // Looks through the scene's direct children and takes the first emitter with the trail's file.
    // ADD_FAILURE is used because the fatal assertions of GoogleTest can't stand in a function
    // that returns a value.
    sol::ParticleEmitter* trail() const {
        for (const auto& c : scene()->children())
            if (auto* e = dynamic_cast<sol::ParticleEmitter*>(c.get());
                e && e->fileName() == "particles/tinyExp.plist")
                return e;
        ADD_FAILURE() << "no touch trail";
        return nullptr;
    }
    // The thumbnails expected on page p of wardrobe w, three to a page. For example, page(2, 1)
    // gives pictures 4, 5 and 6 of Appleditem3, since 3 * 1 + 0 + 1 = 4.
    std::vector<std::string> page(int w, int p) const {
        std::vector<std::string> items;
        for (int s = 0; s < 3; ++s)
            items.push_back("DressUp/Appleditem" + std::to_string(w + 1) + "/Small/" +
                            std::to_string(3 * p + s + 1) + ".png");
        return items;
    }
};

TEST_F(DressUpRules, TheFirstModelsWardrobesAreLiveAtOnceAndPulseAfterOneAndAHalfSeconds) {
    EXPECT_EQ(effectCount("sounds/Dressstart.mp3"), 1);
    EXPECT_FALSE(node("grid")->isVisible()) << "the grid waits for a wardrobe";
    for (int w = 0; w < 8; ++w)
        EXPECT_EQ(node("btn" + std::to_string(w + 1))->isVisible(), w < 4) << "wardrobe " << w;
    // The scene's main timeline is the first one attached to the DressUP node. The pointer is only
    // borrowed, as the node keeps ownership.
    sol::Timeline* main = node("DressUP")->timelines().front().get();
    // Looking just before and just after 1.5 s pins the delay from both sides, so a pulse that
    // came early would fail too.
    wait(1.4);
    EXPECT_FALSE(main->isPlaying());
    wait(0.1);
    EXPECT_EQ(main->currentAnimation(), "btns_ready");
    EXPECT_TRUE(main->isPlaying());

    tap(wardrobe(0));
    EXPECT_TRUE(node("grid")->isVisible());
    EXPECT_EQ(shownThumbnails(), page(0, 0));
}

TEST_F(DressUpRules, AWardrobeOrPageTapIsNotClaimedSoItsTrailIsNotStoppedByTheRelease) {
    tap(wardrobe(2));
    EXPECT_TRUE(trail()->isActive()) << "the wardrobe tap left the trail running";
    tap(at("girdbtn1"));
    EXPECT_TRUE(trail()->isActive());
    // A claimed touch stops the trail when it ends, and a cancelled one does too.
    tap({600, 300});
    EXPECT_FALSE(trail()->isActive());
    down({600, 300});
    // The trail has to be running again here, or the last check could not show that the cancel
    // stopped it.
    EXPECT_TRUE(trail()->isActive());
    move({620, 310});
    EXPECT_EQ(trail()->position(), (sol::Vec2{620, 310}));
    // The cancel is only queued, so a frame has to run before its effect can be seen.
    director_->queueTouchCancel(0);
    frames(1);
    EXPECT_FALSE(trail()->isActive());
}

// The page buttons wrap both ways, and stop whatever sound was playing.
struct PageCase {
    const char* name;
    std::vector<const char*> buttons;
    int shownPage;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes, so it must stay in the same namespace as PageCase.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}
// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class PageButtons : public DressUpRules, public ::testing::WithParamInterface<PageCase> {};

// A wardrobe has two pages, so a step either way from page 0 leads to page 1 and a second step
// returns to page 0.
TEST_P(PageButtons, ShowTheWardrobesPageAndWrap) {
    tap(wardrobe(3));
    for (const char* b : GetParam().buttons)
        tap(at(b));
    EXPECT_EQ(shownThumbnails(), page(3, GetParam().shownPage));
}
INSTANTIATE_TEST_SUITE_P(
    DressUp, PageButtons,
    ::testing::Values(
        PageCase{"next", {"girdbtn1"}, 1},
        PageCase{"next from the last page wraps to the first", {"girdbtn1", "girdbtn1"}, 0},
        PageCase{"previous from the first page wraps to the last", {"girdbtn2"}, 1},
        PageCase{"previous back to the first", {"girdbtn2", "girdbtn2"}, 0},
        PageCase{"next then previous", {"girdbtn1", "girdbtn2"}, 0}));

// The page belongs to the grid and not to a wardrobe: page 1 reached in wardrobe 0 is the page
// wardrobe 2 opens on.
TEST_F(DressUpRules, TheGridOpensOnThePageLastShown) {
    tap(wardrobe(0));
    tap(at("girdbtn1"));
    tap(wardrobe(2));
    EXPECT_EQ(shownThumbnails(), page(2, 1));
}

TEST_F(DressUpRules, AChosenItemFliesFromTheFingerAndDressesTheModelWhenItLands) {
    tap(wardrobe(2));
    const sol::Vec2 from = slot(1);
    // Counted after the wardrobe tap, so that only sounds from choosing the item onwards show up
    // in the difference.
    const int selections = effectCount(kSelection);
    tap(from);
    EXPECT_EQ(chosenVoices(), 1);
    EXPECT_FALSE(node("grid")->isVisible());
    EXPECT_TRUE(shownThumbnails().empty());
    sol::Sprite* copy = flyingCopy();
    ASSERT_NE(copy, nullptr);
    // Slot 1 of page 0 holds item 2, because items count from 1.
    EXPECT_EQ(copy->pictureName(), item(2, 2));
    EXPECT_NEAR(copy->scaleX(), 0.6f, 0.02f);

    // A second tap on the same place finds the grid closed.
    tap(from);
    EXPECT_EQ(chosenVoices(), 1);

    // Half a second is still inside the flight. The short wait after it carries the copy past its
    // landing.
    sol::Sprite* target = wearTarget(2);
    wait(0.5);
    EXPECT_FALSE(target->isVisible()) << "still flying";
    wait(0.1);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(target->pictureName(), item(2, 2));
    EXPECT_EQ(flyingCopy(), nullptr) << "the copy is gone once the model wears the item";
    EXPECT_EQ(effectCount(kSelection), selections + 1);
    EXPECT_EQ(praise(), 1);
    EXPECT_EQ(dressAnimation(0), "ani3");
}

TEST_F(DressUpRules, TheCopyLandsOnItsTargetAtHalfItsStartingSize) {
    tap(wardrobe(3));
    tap(slot(0));
    sol::Sprite* copy = flyingCopy();
    ASSERT_NE(copy, nullptr);
    sol::Sprite* target = wearTarget(3);
    // The target's position is in its parent's space, so it is converted to world space before the
    // copy is compared with it.
    const sol::Vec2 landing = target->parent()->convertToWorldSpace(target->position());
    wait(0.6);
    // This must stay fatal and come first: if the copy had already been removed, the reads below
    // would go through a dangling pointer.
    ASSERT_EQ(flyingCopy(), copy);
    EXPECT_NEAR(copy->position().x, landing.x, 3);
    EXPECT_NEAR(copy->position().y, landing.y, 3);
    EXPECT_NEAR(copy->scaleX(), 0.3f, 0.02f);
}

TEST_F(DressUpRules, ItemsOfAWardrobeReplaceEachOtherAndEachModelKeepsWhatSheWears) {
    dress(2, 0);
    dress(2, 2);
    EXPECT_EQ(wearTarget(2)->pictureName(), item(2, 3));
    dress(3, 1);
    // switchModel(0) brings the second model forward, which wardrobes 6 and 7 need. switchModel(1)
    // further down returns to the first.
    switchModel(0);
    dress(6, 0);
    dress(7, 1);
    EXPECT_EQ(wearTarget(2)->pictureName(), item(2, 3));
    EXPECT_EQ(wearTarget(3)->pictureName(), item(3, 2));
    EXPECT_TRUE(wearTarget(2)->isVisible());
    EXPECT_EQ(wearTarget(6)->pictureName(), item(6, 1));
    EXPECT_EQ(wearTarget(7)->pictureName(), item(7, 2));
    EXPECT_FALSE(wearTarget(4)->isVisible()) << "nothing chosen, nothing worn";
    switchModel(1);
    EXPECT_EQ(wearTarget(6)->pictureName(), item(6, 1));
}

// Every wardrobe dresses its own part of its own model and starts that model's animation.
struct WardrobeCase {
    int wardrobe;
    const char* animation;
};
void PrintTo(const WardrobeCase& c, std::ostream* os) {
    *os << "wardrobe " << c.wardrobe << " plays " << c.animation;
}
class EveryWardrobe : public DressUpRules, public ::testing::WithParamInterface<WardrobeCase> {};

TEST_P(EveryWardrobe, DressesItsTargetAndPlaysItsAnimation) {
    const int w = GetParam().wardrobe;
    if (w >= 4) switchModel(0);
    tap(wardrobe(w));
    // Page 1, slot 2 is item 3 * 1 + 2 + 1 = 6, the last of the wardrobe, so the page must count
    // towards the item chosen.
    tap(at("girdbtn1"));
    tap(slot(2));
    wait(0.8);
    EXPECT_EQ(wearTarget(w)->pictureName(), item(w, 6));
    EXPECT_TRUE(wearTarget(w)->isVisible());
    // w / 4 gives the model: wardrobe 6 belongs to model 1, and 1 - 6 / 4 = 0 is the one that must
    // stay still.
    EXPECT_EQ(dressAnimation(w / 4), GetParam().animation);
    EXPECT_EQ(dressAnimation(1 - w / 4), "") << "the other model does not move";
}
// The animation names are compared exactly as written here: wardrobe 3 expects ani4, wardrobe 7
// expects an4.
INSTANTIATE_TEST_SUITE_P(DressUp, EveryWardrobe,
                         ::testing::Values(WardrobeCase{0, "ani1"}, WardrobeCase{1, "ani2"},
                                           WardrobeCase{2, "ani3"}, WardrobeCase{3, "ani4"},
                                           WardrobeCase{4, "ani1"}, WardrobeCase{5, "ani2"},
                                           WardrobeCase{6, "ani3"}, WardrobeCase{7, "an4"}));

// The target is settled when the item is tapped, but the animation follows the wardrobe open at
// the landing. Here item 1 of wardrobe 2 lands on its own target while wardrobe 0 supplies ani1.
TEST_F(DressUpRules, AnotherWardrobeOpenedDuringTheFlightGivesItsAnimationButTheFirstTarget) {
    tap(wardrobe(2));
    tap(slot(0));
    wait(0.3);
    tap(wardrobe(0));
    wait(0.5);
    EXPECT_EQ(wearTarget(2)->pictureName(), item(2, 1));
    EXPECT_TRUE(wearTarget(2)->isVisible());
    EXPECT_FALSE(wearTarget(0)->isVisible());
    EXPECT_EQ(dressAnimation(0), "ani1");
}

TEST_F(DressUpRules, TheSecondModelComesForwardAndHerWardrobesOpenExactlyThreeSecondsLater) {
    // A grid is opened first so that the switch has something to close.
    tap(wardrobe(1));
    const int selections = effectCount(kSelection);
    tap(at("girlSelectiobtn1"));
    EXPECT_EQ(effectCount(kSelection), selections + 1);
    EXPECT_EQ(node("GirlBg")->timelines().front()->currentAnimation(), "girl2_in");
    EXPECT_FALSE(node("grid")->isVisible());
    for (int w = 0; w < 8; ++w)
        EXPECT_EQ(node("btn" + std::to_string(w + 1))->isVisible(), w >= 4) << "wardrobe " << w;

    // Neither model button nor wardrobe answers during the switch; the first wardrobe's
    // button is hidden and no longer live.
    const int explosions = burstCount("particles/explosion.plist");
    // The waits come to 2.8 s in all and the taps fill the rest. The taps below therefore still
    // fall inside the 3 s switch, and the short wait after them crosses its end.
    wait(2.7);
    tap(wardrobe(4));
    EXPECT_FALSE(node("grid")->isVisible());
    tap(at("girlSelectiobtn2"));
    tap(at("girlSelectiobtn1"));
    EXPECT_EQ(effectCount(kSelection), selections + 1);
    EXPECT_EQ(burstCount("particles/explosion.plist"), explosions) << "before she is forward";
    wait(0.1);
    EXPECT_EQ(burstCount("particles/explosion.plist"), explosions + 1) << "3 s after the tap";
    tap(wardrobe(4)); // where the first model's hair clips were: now hers
    EXPECT_TRUE(node("grid")->isVisible());
    EXPECT_EQ(shownThumbnails(), page(4, 0));

    // Her button does nothing now (no sound, nor a second explosion 3 s on); the first
    // model's button brings the first one back.
    const int before = effectCount(kSelection);
    tap(at("girlSelectiobtn1"));
    EXPECT_EQ(effectCount(kSelection), before) << "her button taken again";
    EXPECT_EQ(node("GirlBg")->timelines().front()->currentAnimation(), "girl2_in");
    tap(at("girlSelectiobtn2"));
    EXPECT_EQ(node("GirlBg")->timelines().front()->currentAnimation(), "BoyCome");
    EXPECT_TRUE(node("btn1")->isVisible());
    EXPECT_FALSE(node("btn5")->isVisible());
    // Her wardrobes shown again answer only when she is forward.
    tap(wardrobe(0));
    EXPECT_FALSE(node("grid")->isVisible()) << "a wardrobe opened during the switch back";
    wait(2.9);
    // Two explosions in all, one for each real switch. A third would mean that the repeated tap on
    // her button had started another.
    EXPECT_EQ(burstCount("particles/explosion.plist"), explosions + 2);
    tap(wardrobe(0));
    EXPECT_EQ(shownThumbnails(), page(0, 0));
}

// The page buttons and thumbnails of a closed grid keep their own visible flags; only what the
// player sees answers. During the switch the grid of the wardrobe left open is hidden.
TEST_F(DressUpRules, TheHiddenGridsPlacesAnswerNothing) {
    tap(wardrobe(2));
    tap(at("girlSelectiobtn1"));
    const int stops = stopCount();
    tap(at("girdbtn1"));
    tap(at("girdbtn2"));
    EXPECT_EQ(stopCount(), stops) << "no sound is cut off";
    tap(slot(0));
    // Longer than a flight, so an item taken from the hidden grid would have landed by now.
    wait(1);
    EXPECT_EQ(chosenVoices(), 0);
    EXPECT_FALSE(wearTarget(2)->isVisible());
    // Together with the second above, this outlasts the 3 s switch, so wardrobe 5 is live when
    // tapped.
    wait(2.5);
    tap(wardrobe(5));
    EXPECT_EQ(shownThumbnails(), page(5, 0)) << "the page did not move while hidden";
}

TEST_F(DressUpRules, NothingAnswersWhileTheTouchLockIsOff) {
    // False means touches are refused. It is set only now because building a scene writes true.
    settings::set(settings::touchState, false);
    tap(wardrobe(0));
    tap(at("girlSelectiobtn1"));
    EXPECT_FALSE(node("grid")->isVisible());
    EXPECT_EQ(effectCount(kSelection), 0);
    EXPECT_FALSE(trail()->isActive());
    settings::set(settings::touchState, true);
    tap(wardrobe(0));
    EXPECT_TRUE(node("grid")->isVisible());
}

TEST_F(DressUpRules, EverythingAChildTouchesIsAFingerWide) {
    constexpr float kFingerWide = 56;
    std::vector<const sol::Node*> targets;
    for (const char* name : {"girlSelectiobtn1", "girlSelectiobtn2", "girdbtn1", "girdbtn2",
                             "camera", "save", "cross"})
        targets.push_back(node(name));
    for (int w = 0; w < 8; ++w)
        targets.push_back(node("btn" + std::to_string(w + 1)));
    for (const auto& c : node("grid")->children())
        if (c->tag() >= 0) targets.push_back(c.get());
    // 48 is eight wardrobes with two pages of three thumbnails, hidden ones included. The count is
    // checked first so that a lookup that found too few nodes can't let the size loop pass.
    ASSERT_EQ(targets.size(), 7u + 8u + 48u);
    for (const sol::Node* t : targets) {
        // Boxes in the parents' space; none of the parents is scaled.
        const sol::Rect box = t->boundingBox();
        EXPECT_GE(std::min(box.size.width, box.size.height), kFingerWide) << t->name();
    }
}

// The landing would come 0.4 s after home, inside the 0.5 s fade, while the scene still runs.
TEST_F(DressUpRules, HomeDuringTheFlightCancelsTheLandingAndTheSwitch) {
    switchModel(0);
    tap(wardrobe(6));
    tap(slot(0));
    sol::Sprite* target = wearTarget(6);
    // Starts the switch back while the item is in the air, so both a landing and a switch are
    // pending when home is tapped.
    tap(at("girlSelectiobtn2"));
    wait(0.2);
    const int stops = stopCount();
    tap({40, 550});
    EXPECT_EQ(stopCount(), stops + 1);
    EXPECT_EQ(settings::get(settings::HandPointerPosition), 4);
    assetProblemsNotMineFromHere();
    wait(0.35);
    // The target belongs to the outgoing scene, so this must hold before the pointer is read
    // below.
    ASSERT_NE(director_->outgoingScene(), nullptr) << "the dress-up scene is still fading out";
    EXPECT_EQ(praise(), 0) << "the item never landed";
    EXPECT_FALSE(target->isVisible());
    // Long enough for the 3 s switch to have run out as well.
    wait(3);
    EXPECT_EQ(effectCount("sounds/DressUpexp/0.mp3") + praise(), 0);
}

} // namespace
} // namespace lagovine::test
