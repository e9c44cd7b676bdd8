// The fourth activity: two models on a stage, dressed one at a time from four wardrobes each
// (hair clip, ring, top, bottom), and photographed.
//   the models, wardrobes, grid and flying items   GamePlaySceneDressUp.cpp
//   the camera, the photo panel and its buttons      DressUpPhoto.cpp
// There is no end: the player leaves with home or next, whenever they like.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>
#include <string>

namespace lagovine {

class GamePlaySceneDressUp : public ActivityScene<GamePlaySceneDressUp, Activity::DressUp> {
public:
    static constexpr int kWardrobes = 8;
    static constexpr int kPages = 2;
    static constexpr int kItemsPerPage = 3;
    // The captured photo, in the writable folder; every photo overwrites it.
    static constexpr const char* kPhotoFile = "GalleryImageName.png"; // not an asset

    // Shows the current wardrobe's thumbnails of the current page, and only those.
    void gridFun();
    // Flies a copy of the picture from the touch point onto the target, then dresses the model
    // (the sprite argument is not read).
    void updateTexture(int wardrobe, const std::string& picture, sol::Sprite* unused,
                       sol::Sprite* target, sol::Vec2 from);
    // Completion of the screen capture, on the main thread; the path is not read.
    void onScreenShot(bool succeeded, const std::string& path);

protected:
    bool buildScene() override;
    void runEnteringSequence() override;
    bool touchBegan(sol::Vec2 p) override;
    void touchMoved(sol::Vec2 p) override;
    void touchEnded(sol::Vec2 p) override;

private:
    // Model buttons, wardrobes, page buttons and thumbnails, in that order (step 4 on).
    bool dressingTouchBegan(sol::Vec2 p, sol::Vec2 gl);
    void switchModel(int button);
    void hideThumbnails();
    // The item chosen: the model's part shows it and the model plays the animation of the
    // wardrobe that is current now.
    void dressingStep(sol::Sprite* flying, sol::Sprite* target, const std::string& picture);
    [[nodiscard]] bool gridHas(const sol::Node* node, sol::Vec2 gl) const;

    // The photo (DressUpPhoto.cpp): the camera button, the panel and the capture.
    void buildPhoto();
    // Each returns true when the touch went no further (save and close claim nothing).
    void cameraTouchBegan(sol::Vec2 p);
    bool saveTouchBegan(sol::Vec2 gl);
    bool closeTouchBegan(sol::Vec2 gl);
    void showButtons(bool visible);
    void takePhoto();
    void showPhoto();

    // --- models and wardrobes ---------------------------------------------------------------
    sol::Node* itemGrid = nullptr;
    sol::Node* pageNextButton = nullptr;
    sol::Node* pagePrevButton = nullptr;
    sol::Node* modelButtons[2] = {};
    sol::Node* wardrobeButtons[kWardrobes] = {};
    Board modelBg;
    Character models[2];
    bool wardrobeActive[kWardrobes] = {};
    bool modelButtonActive[2] = {};
    sol::Sprite* wearTargets[kWardrobes] = {};
    int wardrobeCount = 0;
    int pageCount = 0;
    int itemsPerPage = 0;
    int currentWardrobe = 0;
    int currentPage = 0;
    bool gridOpen = false;
    std::string wardrobeFolders[kWardrobes];
    sol::Sprite* gridItems[kWardrobes][kPages][kItemsPerPage] = {};
    sol::ParticleEmitter* explosionEmitter = nullptr;
    sol::ParticleEmitter* tinyExpEmitter = nullptr;
    sol::ParticleEmitter* flyEmitter = nullptr;

    // --- photo ------------------------------------------------------------------------------
    sol::Sprite* cameraButton = nullptr;
    bool cameraActive = false;
    sol::Node* photoPanel = nullptr;
    sol::Timeline* photoTimeline = nullptr;
    sol::Sprite* photoPicture = nullptr;
    sol::Size photoBox; // the frame's window the photo fills, whatever the screen's pixel size
    sol::Node* saveButton = nullptr;
    sol::Node* closeButton = nullptr;
};

} // namespace lagovine
