#include "bench/SceneFrames.h"

namespace bench {

const std::vector<SceneSpec>& sceneSpecs() {
    // Every activity keeps the same three emitters ready for its moves and its end.
    const std::vector<EmitterSpec> activity = {{"particles/endScene.plist", {480, 320}},
                                               {"particles/moveParticle.plist", {480, 320}},
                                               {"particles/dressExp.plist", {510, 50}}};
    static const std::vector<SceneSpec> specs = {
        {"loading screen", {"loadingSc.csb"}, {{"Adloading/title.plist", {480, 426}}}},
        {"main menu", {"mainMenu.csb"}, {{"particles/click_1.plist", {480, 320}}}},
        {"selection board", {"selection.csb"}, {{"particles/tinyExp.plist", {480, 320}}}},
        {"cleaning", {"Cleaning.csb"}, activity},
        {"dress-up", {"DressUP.csb"}, activity},
        {"juice making", {"JuiceMaking.csb"}, activity},
        {"nail salon", {"NailSalon.csb"}, activity},
        {"sunbathing", {"sunbathing.csb"}, activity},
        {"injuries", {"injuries.csb"}, activity},
    };
    return specs;
}

} // namespace bench
