// The third activity: three injured children are treated, strictly one after the other, each
// on a board of its own:
//   patient one, a hurt leg:    wound, magnifier and bone, plaster    LegWound.cpp
//   patient two, a hurt eye:    eye cloth, eight mirror pieces        EyeAndMirror.cpp
//   patient three, a red face:  check-up tools and the towel          CheckUp.cpp
// This file's .cpp builds the scene and holds the order in which the touch handlers ask the
// patients. All boards sit at the layer's origin, so a box in a board is a box in the layer.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <initializer_list>
#include <memory>

namespace lagovine {

class GamePlaySceneinjuries : public ActivityScene<GamePlaySceneinjuries, Activity::Injuries> {
protected:
    bool buildScene() override;
    void firstStep() override;
    bool touchBegan(sol::Vec2 p) override;
    void touchMoved(sol::Vec2 p) override;
    void touchEnded(sol::Vec2 p) override;

private:
    // Patient one (LegWound.cpp).
    void buildLegBoard();
    bool legToolTouchBegan(sol::Vec2 p);
    void bonePointTouchBegan(sol::Vec2 gl);
    void legToolTouchMoved(sol::Vec2 p);
    void legToolTouchEnded();
    void woundRubbed();
    void magnifierOnLeg();
    void plasterOnLeg();

    // Patient two (EyeAndMirror.cpp).
    void buildEyeBoard();
    bool eyeToolTouchBegan(sol::Vec2 p);
    void eyeToolTouchMoved(sol::Vec2 p);
    void eyeToolTouchEnded();
    void clothOnEye();
    void pluckAt(int point);
    void pluckingDone(int point);

    // Patient three (CheckUp.cpp).
    void buildCheckBoard();
    bool checkToolTouchBegan(sol::Vec2 p);
    void checkToolTouchMoved(sol::Vec2 p);
    void checkToolTouchEnded();
    void thermometerOnFace();
    void coldClothOnForehead();
    void faceRubbed();
    void stethoscopeOnChest();
    void machineOnArm();

    // One of the seven cheering voices, at random.
    void cheer();
    // The stethoscope and the machine vanish into their work and come back when it ends.
    void startCheckWork(int tool, const char* working);
    void endCheckWork();

    // --- boards and characters ----------------------------------------------------------
    Board backBg;
    Board workingBg1;
    Board workingBg2;
    Board workingBg3;
    Character girl1;
    Character boy;
    Character girl2;

    // --- patient one: cleaning tool, magnifier, plaster ---------------------------------
    // Each tool's node, live and dragging flags, rest place and pick frame.
    Tool legTools[3];
    sol::Node* legTarget = nullptr;
    sol::Node* woundDirt = nullptr;
    sol::Node* legPlaster = nullptr;
    sol::Node* boneGrid = nullptr;
    sol::Node* bonePoints[2] = {};
    int selectedLegTool = 0;
    int rubCount = 0;
    bool bonePointActive[2] = {};

    // --- patient two: eye cloth, plucker ------------------------------------------------
    Tool eyeCloth;
    Tool plucker;
    sol::Node* mirrorPieces[8] = {};
    sol::Node* boyTargets[5] = {}; // 0-3 the plucking points, 4 the eye
    sol::Node* boyEyes[2] = {};
    int pluckCount = 0;

    // --- patient three: thermometer, cold cloth (then the towel), stethoscope, machine --
    Tool checkTools[4];
    sol::Node* checkTargets[4] = {};
    sol::Node* faceRedness = nullptr;
    int selectedCheckTool = 0;
    // Tool 1's node in its second role, rubbed over the face.
    Tool towel;
};

} // namespace lagovine
