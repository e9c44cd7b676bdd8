#include "bench/SceneFrames.h"

#include "game/app/AppDelegate.h"

#include "engine/platform/Director.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"

#include <algorithm>
#include <string>

namespace bench {
namespace {
void fillBars(sol::Node& node) {
    if (auto* bar = dynamic_cast<sol::LoadingBar*>(&node)) bar->setPercent(100);
    for (const auto& child : node.children())
        fillBars(*child);
}

// The juice stand while the glass is garnished: the girl at the stand, the maker, the full
// glass with two toppings on and the tray with the third garnish; the used ingredients gone,
// the other counters hidden.
void juiceGarnishing(sol::Node& scene) {
    for (const char* board : {"Working2Bg", "Working3Bg"})
        if (sol::Node* n = scene.findDescendant(board)) n->setVisible(false);
    sol::Node* counter = scene.findDescendant("Working1Bg");
    if (!counter) return;
    if (sol::Node* glass = counter->getChildByName("glass")) {
        glass->setPosition({599, 215});
        if (sol::Node* juice = glass->getChildByName("juice")) juice->setScale(1);
        for (const char* topping : {"item0", "item1"})
            if (sol::Node* n = glass->getChildByName(topping)) n->setVisible(true);
    }
    if (sol::Node* tray = counter->getChildByName("grid")) tray->setPosition({820, 250});
    if (sol::Node* garnish = counter->getChildByName("glassitem2"))
        garnish->setPosition({902, 266});
    for (int i = 0; i < 5; ++i)
        if (sol::Node* n = counter->getChildByName("fruit" + std::to_string(i))) n->setOpacity(0);
    if (sol::Node* girl = scene.findDescendant("Girl2")) girl->setPosition({190, 170});
}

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

// Both models wearing all four items, the grid open on three tops, a top flying to the model
// and the photo panel in over the stage with a full-screen picture in its frame.
void dressUpEverythingShown(sol::Node& scene) {
    const char* worn[] = {"clip", "ring", "dessupper", "hairclip", "Sprite_1", "DressDown"};
    for (const char* name : worn)
        for (const char* model : {"Girl1", "Girl2"})
            if (sol::Node* girl = scene.findDescendant(model))
                if (sol::Node* n = girl->findDescendant(name)) n->setVisible(true);
    for (int n = 5; n <= 8; ++n)
        if (sol::Node* b = scene.findDescendant("btn" + std::to_string(n))) b->setVisible(false);
    if (sol::Node* grid = scene.findDescendant("grid")) {
        grid->setVisible(true);
        const sol::Vec2 slots[] = {{55, 421}, {55, 234}, {55, 69}};
        for (int s = 0; s < 3; ++s) {
            auto card =
                sol::Sprite::create("DressUp/Appleditem3/Small/" + std::to_string(s + 1) + ".png");
            card->setPosition(slots[s]);
            grid->addChild(std::move(card), 2);
        }
    }
    auto flying = sol::Sprite::create("DressUp/Appleditem3/2.png");
    flying->setPosition({260, 360});
    flying->setScale(0.45f);
    scene.addChild(std::move(flying), 5);
    if (sol::Node* frame = scene.findDescendant("frame")) frame->setPosition({480, 330});
}

// Sun bathing at its fullest, a little beyond any one moment of play: the umbrella open over
// the second girl, both caps on, the sun cream shining on the first girl, a child asking in
// a bubble, the first visitor lifting the dumbbell and the dumbbell button in, with the tray
// still full.
void sunBathingFullest(sol::Node& scene) {
    const auto show = [&scene](const char* name) {
        if (sol::Node* n = scene.findDescendant(name)) {
            n->setVisible(true);
            n->setOpacity(255);
            n->setScale(1);
        }
    };
    for (const char* name : {"umbrella", "cap1_1", "cap", "creamBottle", "sparkle0", "sparkle1",
                             "sparkle2", "popUp5", "dumerButton", "armsLift"})
        show(name);
    if (sol::Node* umbrella = scene.findDescendant("umbrella")) umbrella->setPosition({805, 402});
    if (sol::Node* bottle = scene.findDescendant("creamBottle")) bottle->setPosition({470, 300});
    if (sol::Node* visitor = scene.findDescendant("ExGirl1")) visitor->setPosition({540, 296});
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
        // an item's trail on its way to a model, everything the scene shows at once.
        {"dress-up",
         {"DressUP.csb", "snapShot.csb"},
         {{"particles/explosion.plist", {480, 320}},
          {"particles/tinyExp.plist", {480, 320}},
          {"particles/moveParticle.plist", {480, 320}}},
         dressUpEverythingShown},
        {"juice making", {"JuiceMaking.csb"}, activity, juiceGarnishing},
        {"nail salon", {"NailSalon.csb"}, activity, nailSalonPolishing},
        {"sunbathing", {"sunbathing.csb"}, activity, sunBathingFullest},
        {"injuries", {"injuries.csb"}, activity, injuriesBonePicture},
    };
    return specs;
}

void addGameSearchPaths(sol::Director& director, const std::string& root) {
    director.files().setAssetRoot(root);
    for (const char* path : lagovine::kAssetFolders)
        director.files().addSearchPath(path);
}

bool inPack(const SceneSpec& entry, const sol::Director& director) {
    return std::all_of(entry.nodeFiles.begin(), entry.nodeFiles.end(), [&](const std::string& f) {
        return director.files().fullPath(f).has_value();
    });
}

std::unique_ptr<sol::Scene> busiestScene(const SceneSpec& entry) {
    auto scene = sol::Scene::create();
    for (const std::string& file : entry.nodeFiles)
        scene->addChild(sol::nodefile::load(file));
    fillBars(*scene);
    if (entry.pose) entry.pose(*scene);
    return scene;
}

} // namespace bench
