#include "bench/SceneFrames.h"

#include "engine/scene/Node.h"
#include "engine/timeline/NodeFile.h"

#include <string>

namespace bench {
namespace {
// Polishing: the ten nails wear all four layers, and the zoomed-hand card with its colours
// and the brush is over the girl.
void nailSalonPolishing(sol::Node& scene) {
    for (const char* layer : {"shape", "NailPolish", "sticker", "style"})
        for (int i = 0; i < 10; ++i)
            if (sol::Node* n = scene.findDescendant(layer + std::to_string(i))) {
                n->setVisible(true);
                n->setOpacity(255);
            }
    if (sol::Node* card = scene.findDescendant("NailpolishBg")) {
        card->setOpacity(255);
        for (int i = 0; i < 5; ++i)
            if (sol::Node* n = card->findDescendant("nailpolish" + std::to_string(i)))
                n->setOpacity(180);
        if (sol::Node* colours = card->findDescendant("nailpolishcolour"))
            colours->setPosition({870, 330});
        if (sol::Node* brush = card->findDescendant("NailPolishBrush")) {
            brush->setVisible(true);
            brush->setPosition({450, 460});
        }
    }
}

// Patient one with the bone picture up over her, the plaster waiting in the kit: her board's
// timeline at the moment the first break is to be tapped.
void injuriesBonePicture(sol::Node& scene) {
    if (sol::Node* board = scene.findDescendant("workingBg1"))
        board->runTimeline(sol::nodefile::loadTimeline("injuriesWorking1.csb"))
            ->gotoFrameAndPause(415);
}
} // namespace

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
        // The stage with both models, the sparkle burst after a switch, the finger's trail and
        // an item's trail on its way to a model.
        {"dress-up",
         {"DressUP.csb"},
         {{"particles/explosion.plist", {480, 320}},
          {"particles/tinyExp.plist", {480, 320}},
          {"particles/moveParticle.plist", {480, 320}}}},
        {"juice making", {"JuiceMaking.csb"}, activity},
        {"nail salon", {"NailSalon.csb"}, activity, nailSalonPolishing},
        {"sunbathing", {"sunbathing.csb"}, activity},
        {"injuries", {"injuries.csb"}, activity, injuriesBonePicture},
    };
    return specs;
}

} // namespace bench
