// The dress-up photo: the camera, the captured picture, the panel and its two buttons.
#include "tests/game/activities/dressup/DressUpFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/settings.h"
#include "game/services/Animations.h"

#include <fstream>
#include <memory>
#include <string>

namespace lagovine::test {
namespace {

// Colours of the pictures, as drawn on screen.
constexpr uint32_t kOrangeBlouse = 0xFF8A65; // wardrobe 3, item 6: plain, with a bow
constexpr uint32_t kGreenShirt = 0x81C784;   // wardrobe 7, item 5: plain, with a bow
constexpr uint32_t kCurtainTop = 0x7B1FA2;   // the stage's top edge

class DressUpPhoto : public DressUpFixture {
protected:
    std::string photoFile() const {
        return (writable_ / GamePlaySceneDressUp::kPhotoFile).string();
    }
    std::shared_ptr<sol::Image> photo() const {
        auto bytes = sol::readWholeFile(photoFile());
        if (!bytes) return nullptr;
        return sol::decodePng(*bytes);
    }
    // Where a part of a model is on screen: the middle of its box, a little below.
    sol::Vec2 onScreen(const sol::Node* target) const {
        const sol::Vec2 c = target->boundingBox().center();
        return target->parent()->convertToWorldSpace({c.x, c.y - 8});
    }
    sol::Timeline* panelTimeline() const { return node("snapShot")->timelines().front().get(); }
    bool buttonsShown() const {
        const GamePlaySceneDressUp* s = scene();
        int shown = 0;
        for (const auto& c : s->children()) {
            auto* sprite = dynamic_cast<const sol::Sprite*>(c.get());
            if (!sprite) continue;
            const std::string& pic = sprite->pictureName();
            if (pic == "camera.png" || pic == "home.png" || pic == "next.png")
                shown += sprite->isVisible();
        }
        return shown == 3;
    }
    // The top with a plain body on the first model, then the camera.
    void dressAndSnap() {
        tap(wardrobe(2));
        tap(at("girdbtn1"));
        tap(slot(2));
        wait(1.2);
        tap(at("camera"));
    }
};

TEST_F(DressUpPhoto, ThePhotoIsTheDressedSceneAtFullSizeAndThePanelShowsIt) {
    // A banner squeezes the scene; the photo is taken without the squeeze.
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 64);
    start();
    const float squeezed = scene()->scaleY();
    ASSERT_LT(squeezed, 0.95f);

    dressAndSnap();
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 1);
    EXPECT_EQ(effectCount("sounds/completion.mp3"), 1);
    auto picture = photo();
    ASSERT_NE(picture, nullptr) << "no valid PNG at " << photoFile();
    EXPECT_EQ(picture->width, 960);
    EXPECT_EQ(picture->height, 640);
    // On screen the layer is squeezed again; in the photo it stood at its full height.
    const sol::Vec2 squeezedBlouse = onScreen(wearTarget(2));
    const sol::Vec2 blouse{squeezedBlouse.x, squeezedBlouse.y / squeezed};
    EXPECT_TRUE(near(colourAt(*picture, blouse), kOrangeBlouse))
        << std::hex << colourAt(*picture, blouse);
    EXPECT_TRUE(near(colourAt(*picture, {480, 636}), kCurtainTop))
        << "the top of the stage is in the photo: " << std::hex << colourAt(*picture, {480, 636});
    EXPECT_FLOAT_EQ(scene()->scaleY(), squeezed) << "the banner layout is back";

    EXPECT_EQ(panelTimeline()->currentAnimation(), "snap");
    auto* pic = dynamic_cast<sol::Sprite*>(node("snapShot/frame/pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pictureName(), photoFile());
}

TEST_F(DressUpPhoto, TouchesComeBackThreeAndAHalfSecondsAfterThePhotoWithTheButtonsStillAway) {
    start();
    dressAndSnap();
    EXPECT_FALSE(settings::get(settings::touchState));
    EXPECT_FALSE(buttonsShown());
    EXPECT_FALSE(scene()->button()->isVisibleInTree()) << "the sound button hides too";
    wait(3.4);
    EXPECT_FALSE(settings::get(settings::touchState));
    wait(0.1);
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_FALSE(buttonsShown());
    // Home is hidden and does not leave.
    tap({40, 550});
    EXPECT_EQ(layerOf<GamePlaySceneDressUp>(director_->runningScene()), scene());
    EXPECT_EQ(director_->outgoingScene(), nullptr);
}

TEST_F(DressUpPhoto, SaveSendsThePhotoToTheGalleryAndBringsTheButtonsBack) {
    start();
    dressAndSnap();
    wait(3.6);
    const int clicksBefore = effectCount("sounds/save.mp3");
    tap(at("save"));
    EXPECT_EQ(effectCount("sounds/save.mp3"), clicksBefore + 1);
    ASSERT_EQ(java_.count("savePhoto"), 1);
    EXPECT_EQ(java_.sent().back().params, "") << "no parameters";
    EXPECT_EQ(panelTimeline()->currentAnimation(), "snapOut");
    EXPECT_TRUE(buttonsShown());
    EXPECT_TRUE(scene()->button()->isVisibleInTree());
    wait(1);
    // Out of view, the save button cannot be reached.
    const sol::Vec2 save = at("save");
    EXPECT_TRUE(save.y > 640 || save.x < 0 || save.x > 960) << save.x << ", " << save.y;
}

TEST_F(DressUpPhoto, CloseFlashesTheCrossPutsThePanelAwayAndSendsNothing) {
    start();
    dressAndSnap();
    wait(3.6);
    sol::Node* cross = node("cross");
    tap(at("cross")); // two frames of the pulse
    EXPECT_EQ(panelTimeline()->currentAnimation(), "snapOut");
    EXPECT_TRUE(buttonsShown());
    frames(4);
    EXPECT_NEAR(cross->scaleX(), 1.0f, 0.02f);
    EXPECT_EQ(cross->color(), (sol::Color3{190, 190, 190}));
    frames(6);
    EXPECT_NEAR(cross->scaleX(), 1.2f, 0.02f);
    EXPECT_EQ(cross->color(), (sol::Color3{255, 255, 255}));
    EXPECT_EQ(java_.count("savePhoto"), 0);
}

TEST_F(DressUpPhoto, ASecondPhotoOverwritesTheFileAndThePanelShowsTheLatest) {
    start();
    dressAndSnap();
    wait(3.6);
    tap(at("cross"));
    wait(1);
    switchModel(0);
    tap(wardrobe(6)); // on the second page, shown last
    tap(slot(1));
    wait(1.2);
    const sol::Vec2 shirt = onScreen(wearTarget(6));
    {
        auto first = photo();
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(near(colourAt(*first, shirt), kGreenShirt)) << "not dressed yet in the first";
    }
    tap(at("camera"));
    auto second = photo();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(near(colourAt(*second, shirt), kGreenShirt))
        << std::hex << colourAt(*second, shirt);
    auto* pic = dynamic_cast<sol::Sprite*>(node("snapShot/frame/pic"));
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->image(), nullptr);
    EXPECT_TRUE(near(colourAt(*pic->image(), shirt), kGreenShirt))
        << "the panel shows the new photo";
}

TEST_F(DressUpPhoto, TheHiddenCameraTakesAnotherPhotoOnceTouchesAreBack) {
    start();
    dressAndSnap();
    const sol::Vec2 camera = at("camera");
    wait(1);
    tap(camera);
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 1) << "touches are still off";
    wait(2.6);
    tap(camera);
    EXPECT_EQ(effectCount("sounds/camera.mp3"), 2);
    EXPECT_FALSE(settings::get(settings::touchState));
}

// A capture that fails must not leave the child without home, camera, next or sound.
TEST_F(DressUpPhoto, AFailedCaptureBringsTheButtonsBackAfterAFifthOfASecond) {
    start();
    const auto blocker = writable_ / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    director_->files().setWritablePath((blocker / "sub").string());
    tap(wardrobe(0));
    tap(at("camera"));
    EXPECT_TRUE(logged("dress-up: the photo could not be taken"));
    EXPECT_FALSE(buttonsShown());
    wait(0.1);
    EXPECT_FALSE(settings::get(settings::touchState));
    EXPECT_FALSE(buttonsShown());
    wait(0.05);
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_TRUE(buttonsShown());
    EXPECT_TRUE(scene()->button()->isVisibleInTree());
    EXPECT_NE(panelTimeline()->currentAnimation(), "snap") << "the panel stays away";

    // The child can try again, and the next photo works.
    director_->files().setWritablePath(writable_.string());
    tap(at("camera"));
    EXPECT_EQ(panelTimeline()->currentAnimation(), "snap");
    EXPECT_NE(photo(), nullptr);
}

} // namespace
} // namespace lagovine::test
