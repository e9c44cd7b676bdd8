// The fifth activity: a girl shows her ten nails, and four category buttons open the four
// decoration steps, always in this order, each once the one before it has ended:
//   0 nail shapes, 2 stickers, 3 nail art     DecorationPanels.cpp (one pattern, three panels)
//   1 nail polish, brushed on a zoomed hand    NailPolish.cpp
// This file's .cpp holds the scene's set-up, the polling of the rewarded-video flags, the
// entering sequence, the category buttons, the order of the touch tests and the release rule.
// Every board sits at the layer's origin, so a box in a board is a box in the layer; the grids
// of choices move, so their choices are tested in the grid's own space.
// Nails 0-4 are one hand and 5-9 the other; both show the same five pictures, so nail i shows
// picture k = i + 1 (i <= 4) or i - 4 (i >= 5).
#pragma once

#include "game/activities/frame/ActivityFrame.h"
#include "game/app/settings.h"

#include <memory>
#include <string>

namespace sol {
class Node;
class Sprite;
class Timeline;
} // namespace sol

namespace lagovine {

class GamePlaySceneNailSalon : public ActivityScene<GamePlaySceneNailSalon, Activity::NailSalon> {
public:
    // Refreshes the copies of the rewarded-video flags; runs every 0.2 s while the scene lives.
    void collectData(float elapsed);

    // The picture number of nail i (0-9) on its hand: 1 (thumb) to 5 (little finger).
    static int pictureNumber(int i) { return i <= 4 ? i + 1 : i - 4; }

protected:
    bool buildScene() override;
    void runEnteringSequence() override;
    bool touchBegan(sol::Vec2 p) override;
    void touchMoved(sol::Vec2 p) override;
    void touchEnded(sol::Vec2 p) override;

private:
    // The four steps behind the category buttons, in their order.
    enum Category { Shapes = 0, Polish = 1, Stickers = 2, Styles = 3 };
    // A category button's press: the click, the bar paused on the button's frame, the step
    // opened with its timed steps.
    void pressCategory(int i);
    // The end of a step makes the next button live, pulsing.
    void activateCategory(int i);

    // --- the decoration panels: shapes, stickers, styles (DecorationPanels.cpp) -----------
    // What the three panels share, seen through references to the panel's own members.
    struct Panel {
        sol::Node* grid;
        sol::Node* const* choices;
        int choiceCount;
        bool* choiceActive; // null: the choices are tested in every touch that reaches them
        sol::Node* doneButton;
        bool& doneActive;
        Tool& copy;
        int& selected;
        sol::Timeline* timeline; // brings the grid in and takes it out
        const char* inAnimation;
        const char* outAnimation;
        const char* copyPictures; // + n + ".png"
        const char* nailPictures; // + n + "/" + k + ".png"
        sol::Sprite* const* nails;
        bool withPolish;  // a shape also files the polish layer to its outline
        int voices;       // the random voice after a landing: n = rand() % voices
        int nextCategory; // made live when the panel has closed; -1 for none
    };
    Panel shapePanel();
    Panel stickerPanel();
    Panel stylePanel();
    void buildShapePanel();
    void buildStickerAndStylePanels();
    void openPanel(Panel panel);
    // Choices, the copy's pick, the done button; true when the copy was picked up.
    bool panelTouchBegan(Panel panel, sol::Vec2 p);
    void panelTouchMoved(Panel panel, sol::Vec2 p);
    void land(Panel panel);
    void closePanel(Panel panel);

    // --- the nail polish (NailPolish.cpp) --------------------------------------------------
    void buildPolishPanel();
    void openPolish();
    // Colour choices and the brush's pick; true when the brush was picked up.
    bool polishTouchBegan(sol::Vec2 p);
    void polishTouchMoved(sol::Vec2 p);
    void chooseColour(int c, sol::Vec2 p);
    void paint(int i);
    void finishPolish();

    // "NailSalon/nailcolour/Shape" + shape + "/" + colour + "/" + k + ".png"
    static std::string polishPicture(int shape, int colour, int k);

    // --- the scene -----------------------------------------------------------------------
    Board backBg;
    Character girl;
    Board buttonBg;
    sol::Node* categoryButtons[4] = {};
    bool categoryActive[4] = {};
    sol::Node* handArea = nullptr;
    sol::Sprite* nailShapes[10] = {};
    sol::Sprite* nailPolishes[10] = {};
    sol::Sprite* nailStickers[10] = {};
    sol::Sprite* nailStyles[10] = {};
    // "unityAdLoaded", then "video10Viewed" ... "video33Viewed".
    settings::UnlockFlags unlocked{};

    // --- shapes ----------------------------------------------------------------------------
    sol::Node* shapeGrid = nullptr;
    sol::Node* shapeChoices[5] = {};
    bool shapeChoiceActive[5] = {};
    sol::Node* shapeDoneButton = nullptr;
    bool shapeDoneActive = false;
    Tool shapeCopy; // .active: the copy is made and can be picked up
    int selectedShape = 0;

    // --- stickers and styles ---------------------------------------------------------------
    sol::Node* stickerBg = nullptr;
    sol::Timeline* stickerTimeline = nullptr;
    sol::Node* stickerGrid = nullptr;
    sol::Node* stickerChoices[6] = {};
    sol::Node* stickerDoneButton = nullptr;
    bool stickerDoneActive = false;
    Tool stickerCopy;
    int selectedSticker = 0;

    sol::Node* styleBg = nullptr;
    sol::Timeline* styleTimeline = nullptr;
    sol::Node* styleGrid = nullptr;
    sol::Node* styleChoices[6] = {};
    sol::Node* styleDoneButton = nullptr;
    bool styleDoneActive = false;
    Tool styleCopy;
    int selectedStyle = 0;

    // --- polish ----------------------------------------------------------------------------
    sol::Node* polishBg = nullptr;
    sol::Timeline* zoomHandTimeline = nullptr;
    Tool brush; // .active: shown and can be picked up
    sol::Node* colourGrid = nullptr;
    sol::Node* colourChoices[5] = {};
    sol::Sprite* zoomNails[5] = {};
    sol::Node* zoomNailAreas[5] = {};
    int selectedColour = 0;
    bool nailPainted[5] = {};
};

} // namespace lagovine
