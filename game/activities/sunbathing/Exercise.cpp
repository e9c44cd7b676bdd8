// The second half: three visitors take turns at the dumbbell. A touch starts a turn; the
// visitor works out for 6 s, leaves, and the next one comes. After the third turn the last
// reward popup opens.
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {

bool GamePlaySceneSunBathing::dumbbellTouchBegan(sol::Vec2 p) {
    if (!dumbbellReady || !boxHas(dumbbellButton, p)) return false;
    mainTimeline->stop();
    mainTimeline->play("DumberEmpty", false);
    startTurn(exerciseTurn);
    dumbbellReady = false;
    return true;
}

void GamePlaySceneSunBathing::startTurn(int turn) {
    struct Turn {
        sol::Timeline* workout;
        const char* out;
        const char* next; // the next visitor's entrance; null after the last turn
    };
    const Turn turns[kTurns] = {{exGirl1Workout, "GirlOut1", "GirlCome2"},
                                {exGirl2Workout, "GirlOut2", "BoyCome"},
                                {exBoyWorkout, "Boyout", nullptr}};
    const Turn t = turns[turn];
    t.workout->play("Exercise", true);

    const auto endOfWorkout = [this, t] {
        t.workout->stop();
        t.workout->play("Empty", false);
        celebrate();
        cheer();
    };
    const auto leave = [this, t] { visitorTimeline->play(t.out, false); };
    if (!t.next) {
        runSteps({{6, endOfWorkout}, {2, leave}, {1.5, [this] { showLevelUp(); }}});
        return;
    }
    runSteps({
        {6, endOfWorkout},
        {2, leave},
        {1.5, [this, t] { visitorTimeline->play(t.next, false); }},
        {1,
         [this] {
             ++exerciseTurn;
             mainTimeline->play("DumberButtonAni", true);
             dumbbellReady = true;
         }},
    });
}

} // namespace lagovine
