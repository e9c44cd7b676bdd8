// The decoration panels (DecorationPanels.cpp): shapes, stickers and nail art, each a grid of
// choices whose copy is dragged onto the hands, its voice, and its done button.
#include "tests/game/activities/nailsalon/NailSalonFixture.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

#include <cstdlib>
#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

// The three decoration panels: a choice's copy lands on all ten nails with picture k of nail i.
struct Decoration {
    const char* name;
    void (NailSalonFixture::*until)();
    const char* grid;
    const char* copy;
    const char* layer; // the nails' picture layer
    const char* folder;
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

TEST_P(DecorationPanel, AChoiceIsDraggedAtOnceAndDressesAllTenNails) {
    const Decoration& d = GetParam();
    (this->*d.until)();
    for (int choice : {0, 2}) {
        SCOPED_TRACE(choice);
        const std::string n = std::to_string(choice + 1);
        down(at(std::string(d.grid) + "/" + std::to_string(choice)));
        EXPECT_TRUE(node(d.copy)->isVisible());
        EXPECT_EQ(pictureOf(d.copy), std::string(d.copyFolder) + n + ".png");
        EXPECT_EQ(animationOf("Handpointer"), "Empty0");
        move({600, 520});
        EXPECT_EQ(position(d.copy), (sol::Vec2{600, 520})) << "the same touch drags it";

        // The steps before the stickers and the nail art played voices of their own, drawn
        // wherever the generator stood: only this landing's counts.
        const unsigned seed = 7u + static_cast<unsigned>(choice);
        std::srand(seed);
        const std::string voice =
            "sounds/NailSalonExp/" + std::to_string(std::rand() % d.modulo) + ".mp3";
        const int heard = effectCount(voice);
        std::srand(seed);
        move(at("NailSalon/dummy"));
        EXPECT_EQ(effectCount(voice), heard + 1);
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
    while (true) {
        std::srand(seed);
        if (std::rand() % 8 == 7) break;
        ++seed;
    }
    const std::string seventh = "sounds/NailSalonExp/7.mp3";
    const int before = effectCount(seventh);
    down(at(std::string(d.grid) + "/1"));
    std::srand(seed);
    move(at("NailSalon/dummy"));
    EXPECT_EQ(effectCount(seventh), before + (d.modulo == 8 ? 1 : 0));
    up(at("NailSalon/dummy"));
}

TEST_P(DecorationPanel, DoneWorksOnlyWhileShownAndOnceThenTheNextButtonPulses) {
    const Decoration& d = GetParam();
    const sol::Vec2 done = at(d.done);
    (this->*d.until)();
    // The panel is open; its done button is shown and live.
    ASSERT_TRUE(node(d.done)->isVisible());
    const int before = clicks();
    tap(done);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(node(d.done)->isVisible());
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
    frames(1);
    EXPECT_FALSE(node("Handpointer/hand")->isVisibleInTree());
    wait(3.1);
    EXPECT_EQ(animationOf("ButtonBg"), d.barAfterDone);
    EXPECT_NE(animationOf("Handpointer"), "Handindi0");
    EXPECT_FALSE(node("Handpointer/hand")->isVisibleInTree());
}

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
    untilShapesLive();
    const sol::Vec2 done = at("NailSalon/donebutton");
    ASSERT_FALSE(node("NailSalon/donebutton")->isVisible());
    tap(done);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(NailSalonRules, ALandedShapeFilesThePolishLayerAndKeepsItsPaint) {
    untilShapesOpen();
    drag(at("nailshapegrid/4"), at("NailSalon/dummy"));
    for (int i = 0; i < 10; ++i) {
        const std::string k = std::to_string(GamePlaySceneNailSalon::pictureNumber(i));
        EXPECT_EQ(pictureOf(nail("NailPolish", i)), "NailSalon/nailcolour/Shape5/1/" + k + ".png");
        EXPECT_EQ(opacityOf(nail("NailPolish", i)), 0) << "still no paint on nail " << i;
    }
}

TEST_F(NailSalonRules, AChoiceThatIsNotLiveGivesNoCopy) {
    untilShapesLive();
    // The grid is still out of the way; where it will be, nothing answers.
    tap({828, 430});
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(node("NailSalon/nailshapedummy")->isVisible());
}

} // namespace
} // namespace lagovine::test
