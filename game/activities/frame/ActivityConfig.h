// The rows of the table of differences between the six activity scenes, one per activity.
// A scene names its activity and gets its row (ActivityScene in ActivityFrame.h):
//   class GamePlaySceneJuiceMaking : public ActivityScene<GamePlaySceneJuiceMaking,
//                                                         Activity::JuiceMaking>
// The row's activity decides the next scene, the hint stored by home, the popup's number and
// whether the next button exists at all (game/app/Activities.h).
#pragma once

#include "engine/core/Geometry.h"
#include "game/app/Activities.h"

namespace lagovine {

// The hint hand the frame looks up in the root file; scenes without one leave `child` null.
struct HintHand {
    const char* child = nullptr;
    const char* file = nullptr;
    const char* loop = nullptr; // if set: the hand starts hidden, looping this
};

struct ActivityConfig {
    Activity activity;
    const char* className; // the scene's class, as the log names a scene that cannot be set up
    const char* rootFile;
    const char* startSound;
    double firstDelay;
    sol::Vec2 nextPosition;
    sol::Vec2 homePosition;
    sol::Vec2 soundPosition;
    HintHand hand = {};
    bool nextGated = false;    // leaves only after the rewarded unlock
    bool interstitial = true;  // hands the layer to the interstitial preload
    bool frameEmitters = true; // the dress-up scene builds its own
};

// The row of activity a; rows live as long as the program.
[[nodiscard]] const ActivityConfig& activityRow(Activity a);

} // namespace lagovine
