// Three of the four steps follow one pattern, the decoration panel: a category button brings a
// grid of choices and a done button; touching a choice puts its copy under the finger and the
// same touch drags it; the copy dropped on the hands dresses all ten nails at once, as often as
// the player likes; done closes the panel for good and makes the next category live.
// Shapes (category 0) also file the polish layer to the new outline; their choices have live
// flags. Stickers (2) and styles (3) have none: their grids wait off screen when closed.
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/nailsalon/NailSalonNodes.h"

namespace lagovine {
namespace {
constexpr int kShapeVoices = 8; // "sounds/NailSalonExp/" 0 ... 7
constexpr int kPanelVoices = 7; // 0 ... 6

std::string pictureOf(const char* folder, int n, int k) {
    return folder + std::to_string(n) + "/" + std::to_string(k) + ".png";
}

} // namespace

using nailsalon::spriteChild;

void GamePlaySceneNailSalon::buildShapePanel() {
    shapeGrid = sol::lookup(mainNode, "nailshapegrid");
    for (int i = 0; i < 5; ++i) {
        shapeChoices[i] = sol::lookup(shapeGrid, std::to_string(i));
        shapeChoiceActive[i] = false;
    }
    shapeDoneButton = sol::lookup(mainNode, "donebutton");
    shapeDoneActive = false;
    shapeCopy = Tool{.node = spriteChild(mainNode, "nailshapedummy"),
                     .home = nailsalon::kShapeCopyRest,
                     .pickAnimation = "Empty0",
                     .indicator = "Handindi0",
                     .hideOnRelease = true};
    selectedShape = 0;
    handArea = sol::lookup(mainNode, "dummy");
    for (int i = 0; i < 10; ++i) {
        nailShapes[i] = spriteChild(mainNode, numbered("shape", i));
        nailPolishes[i] = spriteChild(mainNode, numbered("NailPolish", i));
    }
}

void GamePlaySceneNailSalon::buildStickerAndStylePanels() {
    struct Built {
        sol::Node*& bg;
        sol::Timeline*& timeline;
        sol::Node*& grid;
        sol::Node** choices;
        sol::Node*& doneButton;
        bool& doneActive;
        Tool& copy;
        int& selected;
        sol::Sprite** nails;
        const char* child;
        const char* file;
        const char* nailPrefix;
    };
    const Built panels[] = {
        {stickerBg, stickerTimeline, stickerGrid, stickerChoices, stickerDoneButton,
         stickerDoneActive, stickerCopy, selectedSticker, nailStickers, "stickerBg",
         "NailSalonStickerBg.csb", "sticker"},
        {styleBg, styleTimeline, styleGrid, styleChoices, styleDoneButton, styleDoneActive,
         styleCopy, selectedStyle, nailStyles, "styleBg", "NailSalonStyleBg.csb", "style"},
    };
    for (const Built& b : panels) {
        b.bg = sol::lookup(mainNode, b.child);
        b.timeline = runBoardTimeline(b.bg, b.file);
        b.grid = sol::lookup(b.bg, "nailstickergrid");
        for (int i = 0; i < 6; ++i)
            b.choices[i] = sol::lookup(b.grid, std::to_string(i));
        b.doneButton = sol::lookup(b.bg, "donebutton");
        b.doneActive = false;
        b.copy = Tool{.node = spriteChild(b.bg, "dummysticker"),
                      .home = nailsalon::kPanelCopyRest,
                      .pickAnimation = "Empty0",
                      .indicator = "Handindi0",
                      .hideOnRelease = true};
        b.selected = 0;
        for (int i = 0; i < 10; ++i)
            b.nails[i] = spriteChild(mainNode, numbered(b.nailPrefix, i));
    }
}

GamePlaySceneNailSalon::Panel GamePlaySceneNailSalon::shapePanel() {
    return {shapeGrid,
            shapeChoices,
            5,
            shapeChoiceActive,
            shapeDoneButton,
            shapeDoneActive,
            shapeCopy,
            selectedShape,
            mainTimeline,
            "NailShapeGridCome",
            "NailShapeGridOut",
            "NailSalon/selection/shapes/",
            "NailSalon/shapes/",
            nailShapes,
            true,
            kShapeVoices,
            Polish};
}

GamePlaySceneNailSalon::Panel GamePlaySceneNailSalon::stickerPanel() {
    return {stickerGrid,
            stickerChoices,
            6,
            nullptr,
            stickerDoneButton,
            stickerDoneActive,
            stickerCopy,
            selectedSticker,
            stickerTimeline,
            "stickergridcome",
            "stickergridout",
            "NailSalon/selection/sticker/",
            "NailSalon/sticker/",
            nailStickers,
            false,
            kPanelVoices,
            Styles};
}

GamePlaySceneNailSalon::Panel GamePlaySceneNailSalon::stylePanel() {
    return {styleGrid,
            styleChoices,
            6,
            nullptr,
            styleDoneButton,
            styleDoneActive,
            styleCopy,
            selectedStyle,
            styleTimeline,
            "stickergridcome",
            "stickergridout",
            "NailSalon/selection/NailStyle/",
            "NailSalon/NailStyle/",
            nailStyles,
            false,
            kPanelVoices,
            -1};
}

// The grid comes in (the category button started it); 1 s later the panel is usable.
void GamePlaySceneNailSalon::openPanel(Panel panel) {
    panel.timeline->play(panel.inAnimation, false);
    // The hint hand exists once the frame's buttons are built, after the scene's own nodes.
    panel.copy.timeline = handPointerTimeline;
    runSteps({{1.0, [this, panel] {
                   panel.doneButton->setVisible(true);
                   panel.doneActive = true;
                   if (panel.choiceActive)
                       for (int i = 0; i < panel.choiceCount; ++i)
                           panel.choiceActive[i] = true;
                   handPointerTimeline->play("Handindi0", true);
                   busy = false;
               }}});
}

bool GamePlaySceneNailSalon::panelTouchBegan(Panel panel, sol::Vec2 p) {
    for (int i = 0; i < panel.choiceCount; ++i) {
        if (panel.choiceActive && !panel.choiceActive[i]) continue;
        if (!boxHasIn(panel.grid, panel.choices[i], touchGL())) continue;
        click();
        panel.selected = i + 1;
        panel.copy.node->setPosition(p);
        // The copies are sprites (spriteChild).
        static_cast<sol::Sprite*>(panel.copy.node)
            ->setPicture(panel.copyPictures + std::to_string(i + 1) + ".png");
        panel.copy.node->setVisible(true);
        panel.copy.active = true;
    }
    // The touch that chose has just put the copy under the finger, so it picks it up at once.
    // A copy let go rests hidden but ready: what the child cannot see is not taken.
    if (panel.copy.canPick(p) && panel.copy.node->isVisible()) {
        panel.copy.pick();
        return true;
    }
    if (panel.doneActive && boxHas(panel.doneButton, p) && panel.doneButton->isVisible()) {
        click();
        closePanel(panel);
        panel.doneActive = false;
    }
    return false;
}

void GamePlaySceneNailSalon::panelTouchMoved(Panel panel, sol::Vec2 p) {
    if (!panel.copy.dragging) return;
    panel.copy.follow(p);
    if (panel.copy.reaches(handArea, p)) land(panel);
}

// One decoration on all ten nails at once, replacing the one of its kind that was there.
void GamePlaySceneNailSalon::land(Panel panel) {
    busy = true;
    panel.copy.land();
    panel.copy.goHome();
    for (int i = 0; i < 10; ++i) {
        const int k = pictureNumber(i);
        panel.nails[i]->setPicture(pictureOf(panel.nailPictures, panel.selected, k));
        panel.nails[i]->setVisible(true);
        // The paint keeps its amount; only its outline follows the new shape.
        if (panel.withPolish) nailPolishes[i]->setPicture(polishPicture(panel.selected, 1, k));
    }
    playRandomClip("sounds/NailSalonExp/", panel.voices);
    girl.face->play("Expo", false);
    runSteps({{2.0, [this] {
                   celebrate();
                   busy = false;
               }}});
}

void GamePlaySceneNailSalon::closePanel(Panel panel) {
    if (panel.choiceActive)
        for (int i = 0; i < panel.choiceCount; ++i)
            panel.choiceActive[i] = false;
    busy = true;
    panel.doneButton->setVisible(false);
    panel.timeline->play(panel.outAnimation, false);
    // The hint goes with the grid it points at (after a release it would loop on, over nothing).
    handPointerTimeline->play("Empty0", false);
    const int next = panel.nextCategory;
    runSteps({
        {1.0, [this] { celebrate(); }},
        {2.0,
         [this, next] {
             busy = false;
             if (next >= 0) activateCategory(next);
         }},
    });
}

} // namespace lagovine
