// The polish card (NailPolish.cpp): strokes, the edges of the paint counts, colour changes, the
// step's end, and the pictures it names before any shape landed.
#include "tests/game/activities/nailsalon/NailSalonFixture.h"

#include "engine/scene/Node.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

#include <string>

namespace lagovine::test {
namespace {

// SetUp drops shape choice 0 on the hands before the card opens, so the pictures these tests name
// come from folder Shape1 and not Shape0.
class NailPolish : public NailSalonFixture {
protected:
    void SetUp() override {
        NailSalonFixture::SetUp();
        untilPolishOpen();
    }
    static std::string zoom(int i) { return "NailpolishBg/nailpolish" + std::to_string(i); }
    static std::string area(int i) { return "NailpolishBg/dummy" + std::to_string(i); }
    static std::string girlNail(int i) { return "NailSalon/NailPolish" + std::to_string(i); }
    // Which of the five finishing clips sounds is left open, so their play counts are added up and
    // the tests compare the sum.
    int finishes() const {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += effectCount("sounds/NailSalon/" + std::to_string(i) + ".mp3");
        return n;
    }
};

// Choices count from 0 and picture folders from 1: colour 3 names folder 4, and nail j names
// picture j + 1. Taking a colour only names the pictures; the opacity stays 0 until a stroke is
// made.
TEST_F(NailPolish, TheColourPutsTheBrushUnderTheFingerAndNamesThePictures) {
    const int before = clicks();
    takeColour(3);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(node("NailpolishBg/NailPolishBrush")->isVisible());
    EXPECT_EQ(position("NailpolishBg/NailPolishBrush"), at("nailpolishcolour/3"));
    for (int j = 0; j < 5; ++j) {
        const std::string k = std::to_string(j + 1);
        // The zoomed hand always shows the round outline; the girl's nails the chosen shape 1.
        EXPECT_EQ(pictureOf(zoom(j)), "NailSalon/nailcolour/Shape1/4/" + k + ".png");
        EXPECT_EQ(pictureOf(girlNail(j)), "NailSalon/nailcolour/Shape1/4/" + k + ".png");
        EXPECT_EQ(pictureOf(girlNail(j + 5)), "NailSalon/nailcolour/Shape1/4/" + k + ".png");
        EXPECT_EQ(opacityOf(zoom(j)), 0);
    }
    move({480, 600});
    EXPECT_EQ(position("NailpolishBg/NailPolishBrush"), (sol::Vec2{480, 600}));
    up({480, 600});
}

// 120 strokes from empty reach 240; the 121st finishes the nail and both of the girl's; every
// later stroke over it stops all effects and shines again.
TEST_F(NailPolish, TheStrokeCountsAtTheirEdges) {
    takeColour(0);
    const sol::Vec2 p = at(area(2));
    // A stroke adds 2 to the opacity, so 120 strokes give 240. The next one would give 242 by the
    // same sum, but it jumps to 255 and plays the finishing clip.
    strokes(p, 120);
    EXPECT_EQ(opacityOf(zoom(2)), 240);
    EXPECT_EQ(opacityOf(girlNail(2)), 240);
    EXPECT_EQ(opacityOf(girlNail(7)), 240);
    EXPECT_EQ(finishes(), 0);
    const int stops = stopCount();
    strokes(p, 1);
    // Zoom nail i stands for two of the girl's nails, i and i + 5, so painting nail 2 has to reach
    // her nails 2 and 7 as well.
    for (const std::string& n : {zoom(2), girlNail(2), girlNail(7)})
        EXPECT_EQ(opacityOf(n), 255) << n;
    EXPECT_EQ(finishes(), 1);
    EXPECT_EQ(stopCount(), stops + 1);
    strokes(p, 2);
    EXPECT_EQ(finishes(), 3) << "again on every stroke over the finished nail";
    EXPECT_EQ(stopCount(), stops + 3);
    for (int other : {0, 1, 3, 4})
        EXPECT_EQ(opacityOf(zoom(other)), 0) << "only the nail under the brush";
    up(p);
}

TEST_F(NailPolish, StrokesAwayFromTheNailsPaintNothing) {
    takeColour(1);
    // Thirty strokes would leave 60 on a nail if even one lay under this point, so a hit could not
    // go unnoticed.
    strokes({480, 600}, 30);
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(opacityOf(girlNail(j)), 0);
    up({480, 600});
}

TEST_F(NailPolish, AStrokeOverTwoNailsPaintsBoth) {
    takeColour(1);
    const sol::Vec2 a = at(area(2)), b = at(area(3));
    const sol::Vec2 between{(a.x + b.x) / 2, (a.y + b.y) / 2};
    move(between);
    // One move gives each of the two nails its full 2 points; the gain is not shared between them.
    // Nail 8 of the girl is zoom nail 3 plus 5.
    ASSERT_EQ(opacityOf(zoom(2)), 2) << "the brush between them meets the middle nail";
    EXPECT_EQ(opacityOf(zoom(3)), 2);
    EXPECT_EQ(opacityOf(girlNail(8)), 2);
    up(between);
}

// A new colour starts again every nail short of 200; those at 200 or more keep colour and paint.
TEST_F(NailPolish, ASecondColourRepaintsOnlyNailsBelow200) {
    takeColour(0);
    strokes(at(area(0)), 100); // 200
    strokes(at(area(1)), 99);  // 198
    up(at(area(1)));
    // Letting the brush go keeps the scene busy for 0.3 s, and a colour touched sooner would be
    // refused.
    wait(0.35);
    takeColour(4);
    EXPECT_EQ(opacityOf(zoom(0)), 200);
    // Nail 0 still names folder 1, from colour 0, while nail 1, two points short of the limit, now
    // names folder 5, from colour 4.
    EXPECT_EQ(pictureOf(zoom(0)), "NailSalon/nailcolour/Shape1/1/1.png");
    EXPECT_EQ(opacityOf(girlNail(5)), 200);
    EXPECT_EQ(pictureOf(girlNail(5)), "NailSalon/nailcolour/Shape1/1/1.png");
    EXPECT_EQ(opacityOf(zoom(1)), 0);
    EXPECT_EQ(pictureOf(zoom(1)), "NailSalon/nailcolour/Shape1/5/2.png");
    EXPECT_EQ(opacityOf(girlNail(6)), 0);
    EXPECT_EQ(pictureOf(girlNail(6)), "NailSalon/nailcolour/Shape1/5/2.png");
    up(at("nailpolishcolour/4"));
}

TEST_F(NailPolish, FiveFinishedNailsEndTheStepAndMakeTheStickersLive) {
    auto voices = [this] {
        int n = 0;
        for (int v = 0; v < 8; ++v)
            n += effectCount("sounds/NailSalonExp/" + std::to_string(v) + ".mp3");
        return n;
    };
    const int voicesBefore = voices();
    takeColour(2);
    for (int i = 0; i < 4; ++i)
        paintNail(i);
    EXPECT_TRUE(node("NailpolishBg/NailPolishBrush")->isVisible()) << "four are not enough";
    paintNail(4);
    EXPECT_FALSE(node("NailpolishBg/NailPolishBrush")->isVisible());
    EXPECT_EQ(position("NailpolishBg/NailPolishBrush"), (sol::Vec2{908.11f, 289.79f}));
    EXPECT_EQ(voices(), voicesBefore + 1);
    // Further strokes in the same touch do nothing: the brush is put away.
    const int shines = finishes();
    strokes(at(area(4)), 3);
    EXPECT_EQ(finishes(), shines);
    up(at(area(4)));
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(opacityOf(girlNail(j)), 255) << "nail " << j;

    // Busy while the card goes: a colour touched now brings no brush back.
    wait(1.0);
    const int clicksWhileGoing = clicks();
    tap(at("nailpolishcolour/1"));
    EXPECT_EQ(clicks(), clicksWhileGoing) << "a colour taken while the card goes";
    EXPECT_FALSE(node("NailpolishBg/NailPolishBrush")->isVisible());
    wait(2.0);
    EXPECT_EQ(animationOf("NailpolishBg"), "NailcolourGridOut");
    wait(1.0);
    const int before = clicks();
    tap(at("buttonBack2"));
    EXPECT_EQ(clicks(), before) << "busy while the card goes";
    wait(1.55);
    EXPECT_EQ(opacityOf("NailpolishBg"), 0);
    EXPECT_EQ(animationOf("Girl", 1), "Expo");
    EXPECT_EQ(animationOf("ButtonBg"), "ButtonAni2");
    tap(at("buttonBack2"));
    EXPECT_EQ(clicks(), before + 1);
}

// Done before any shape landed: the polish names the pictures of shape 0, the nails as they
// grew, and no false nail shows.
TEST_F(NailSalonRules, PolishBeforeAnyShapeUsesTheNaturalNails) {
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

} // namespace
} // namespace lagovine::test
