// The photo: the camera hides the buttons and captures the screen into the photo file; the
// panel slides in showing it, with save (the picture goes to the device's gallery) and close.
#include "game/activities/dressup/GamePlaySceneDressUp.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/bridge/SendMessageWithParams.h"

#include <algorithm>

namespace lagovine {
namespace {
constexpr double kTouchesBackAfterPhoto = 3.5;
constexpr double kTouchesBackAfterFailure = 0.2;

std::string photoPath() {
    return sol::Director::current().files().writablePath() + GamePlaySceneDressUp::kPhotoFile;
}

bool panelButtonHas(const sol::Node* button, sol::Vec2 gl) {
    return button->parent() && boxHasIn(button->parent(), button, gl);
}
} // namespace

void GamePlaySceneDressUp::buildPhoto() {
    cameraButton = addChild(sol::Sprite::create("camera.png"), 1);
    cameraButton->setPosition(160, 550);
    cameraButton->setName("camera");

    auto panel = sol::nodefile::load("snapShot.csb");
    sol::Node* frame = sol::lookup(panel.get(), "frame");
    photoPicture = dynamic_cast<sol::Sprite*>(sol::lookup(frame, "pic"));
    if (photoPicture) {
        photoBox = {photoPicture->contentSize().width * photoPicture->scaleX(),
                    photoPicture->contentSize().height * photoPicture->scaleY()};
    } else {
        sol::log("dress-up: the photo panel's \"pic\" is not a picture");
    }
    saveButton = sol::lookup(frame, "save");
    saveButton->setGlobalZOrder(1);
    closeButton = sol::lookup(frame, "cross");
    closeButton->setGlobalZOrder(1);
    photoPanel = addChild(std::move(panel), 3);
    photoTimeline = photoPanel->runTimeline(sol::nodefile::loadTimeline("snapShot.csb"));
    photoTimeline->gotoFrameAndPause(0);
}

void GamePlaySceneDressUp::showButtons(bool visible) {
    homeButton->setVisible(visible);
    cameraButton->setVisible(visible);
    nextButton->setVisible(visible);
    if (visible)
        showSoundBtn();
    else
        hideSoundBtn();
}

// The button's visibility is not asked: while the panel is shown, a tap where the camera
// lies takes the next photo.
void GamePlaySceneDressUp::cameraTouchBegan(sol::Vec2 p) {
    if (cameraActive && boxHas(cameraButton, p)) takePhoto();
}

void GamePlaySceneDressUp::takePhoto() {
    disableSceneTouch();
    playEffect("sounds/camera.mp3", false);
    playEffect("sounds/completion.mp3", false);
    showButtons(false);
    // The photo is taken of the whole design area, without the banner's squeeze.
    sol::Node::setScale(1.0f); // not loadBanner::setScale, which asks for a banner
    sol::Director& director = sol::Director::current();
    // The panel loads the new photo by the same name, so no older picture may stay cached.
    director.textures().removeAll();
    director.platform().captureScreen(photoPath(), [this](bool succeeded, const std::string& path) {
        onScreenShot(succeeded, path);
    });
}

void GamePlaySceneDressUp::onScreenShot(bool succeeded, const std::string&) {
    setSceneScale(this);
    if (succeeded) {
        photoTimeline->play("snap", false);
        runSteps({{kTouchesBackAfterPhoto, [this] { enableSceneTouch(); }}});
        if (photoPicture) showPhoto();
        return;
    }
    // Without the photo the panel stays away; the buttons come back so the child can try
    // again or leave.
    sol::log("dress-up: the photo could not be taken into %s; the buttons are back",
             photoPath().c_str());
    runSteps({{kTouchesBackAfterFailure, [this] {
                   enableSceneTouch();
                   showButtons(true);
               }}});
}

// The capture has the screen's pixel size; in the frame it always fills the same window.
void GamePlaySceneDressUp::showPhoto() {
    photoPicture->setPicture(photoPath());
    const sol::Size size = photoPicture->contentSize();
    if (size.width <= 0 || size.height <= 0) return;
    photoPicture->setScale(std::min(photoBox.width / size.width, photoBox.height / size.height));
}

bool GamePlaySceneDressUp::saveTouchBegan(sol::Vec2 gl) {
    if (!panelButtonHas(saveButton, gl)) return false;
    showButtons(true);
    photoTimeline->play("snapOut", false);
    playEffect("sounds/save.mp3", false);
    SendMessageWithParams("savePhoto");
    return true;
}

bool GamePlaySceneDressUp::closeTouchBegan(sol::Vec2 gl) {
    if (!panelButtonHas(closeButton, gl)) return false;
    closeButton->runAction(
        sol::spawn(sol::sequence(std::make_unique<sol::ScaleTo>(0.2, 1.0f),
                                 std::make_unique<sol::ScaleTo>(0.2, 1.2f)),
                   sol::sequence(std::make_unique<sol::TintTo>(0.2, sol::Color3{190, 190, 190}),
                                 std::make_unique<sol::TintTo>(0.2, sol::Color3{255, 255, 255}))));
    showButtons(true);
    photoTimeline->play("snapOut", false);
    return true;
}

} // namespace lagovine
