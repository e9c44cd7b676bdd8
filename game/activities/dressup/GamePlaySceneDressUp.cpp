/*
 * Runs the dressing play: a model's wardrobe is opened in a shared grid, a thumbnail is tapped,
 * and its larger picture flies to the model's matching part. buildScene resolves the nodes once
 * into arrays indexed by wardrobe, 0 to 3 for the first model and 4 to 7 for the second, so
 * dividing an index by 4 gives its model. A touch goes through the camera and panel tests, then
 * the dressing tests, which lead to switchModel, gridFun or updateTexture, and the last of these
 * schedules dressingStep for the landing. The current wardrobe and page, the grid's open flag and
 * the active flags decide what a tap may do.
 */
#include "game/activities/dressup/GamePlaySceneDressUp.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"

namespace lagovine {
namespace {
constexpr const char* kSelection = "sounds/DressUpselection.mp3";
constexpr double kSwitchSeconds = 3;
// Shared by the emitter's move, the copy's move and scaling, and the landing step, so the picture
// is swapped just as the copy arrives.
constexpr double kFlightSeconds = 0.7;
constexpr float kFlyingStartScale = 0.6f;
constexpr float kFlyingEndScale = 0.3f;
// Thumbnail slots in the grid's space, top to bottom.
constexpr sol::Vec2 kSlots[GamePlaySceneDressUp::kItemsPerPage] = {{55, 421}, {55, 234}, {55, 69}};

// The wear target of each wardrobe: a walk of direct children from its model.
struct WearPath {
    int model;
    // Shorter paths are padded with null by the initialiser, which ends the walk early; a path of
    // five names has no terminator and ends at the array's bound.
    const char* path[5];
};
// The row order must match the wardrobe numbering: rows 0 to 3 on model 0, rows 4 to 7 on model 1,
// as the w / 4 tests elsewhere assume.
constexpr WearPath kWearPaths[GamePlaySceneDressUp::kWardrobes] = {
    {0, {"MainBone", "BodyBone", "faceBone", "HairBone", "clip"}},
    {0, {"MainBone", "ringB1", "ring"}},
    {0, {"MainBone", "BodyBone", "DressBone", "dessupper"}},
    {0, {"MainBone", "BodyDownBone", "DressDown"}},
    {1, {"MainBone", "BodyBone", "faceBone", "HairBone", "hairclip"}},
    {1, {"MainBone", "ringB", "ring"}},
    {1, {"MainBone", "BodyBone", "DressBone", "Sprite_1"}},
    {1, {"MainBone", "BodyDownBone", "DressDown"}},
};
// The animation each wardrobe's item starts on its model (the second model's last is "an4").
constexpr const char* kDressAnimations[GamePlaySceneDressUp::kWardrobes] = {
    "ani1", "ani2", "ani3", "ani4", "ani1", "ani2", "ani3", "an4"};

// Goes down one name at a time, each looked up from the node found before. An end node that is not
// a sprite is logged and gives null, which updateTexture accepts by doing nothing.
sol::Sprite* walk(sol::Node* from, const char* const (&path)[5]) {
    sol::Node* n = from;
    for (const char* name : path) {
        if (!name) break;
        n = sol::lookup(n, name);
    }
    auto* sprite = dynamic_cast<sol::Sprite*>(n);
    if (!sprite)
        sol::log("dress-up: wear target \"%s\" is not a picture", n ? n->name().c_str() : "");
    return sprite;
}

// The layer owns the emitter and the returned pointer only refers to it. It is stopped at once so
// that it stays quiet until a resetSystem call.
sol::ParticleEmitter* addEmitter(sol::Node* layer, const char* file, int z) {
    auto* e = layer->addChild(sol::ParticleEmitter::create(file), z);
    e->setPosition(480, 320);
    e->stopSystem();
    return e;
}
} // namespace

bool GamePlaySceneDressUp::buildScene() {
    itemGrid = sol::lookup(mainNode, "grid");
    pageNextButton = sol::lookup(itemGrid, numbered("girdbtn", 1));
    modelButtons[0] = sol::lookup(mainNode, numbered("girlSelectiobtn", 1));
    pagePrevButton = sol::lookup(itemGrid, numbered("girdbtn", 2));
    modelButtons[1] = sol::lookup(mainNode, numbered("girlSelectiobtn", 2));
    modelButtonActive[0] = modelButtonActive[1] = false;

    for (int n = 1; n <= kWardrobes; ++n) {
        wardrobeButtons[n - 1] = sol::lookup(mainNode, numbered("btn", n));
        // Buttons 5 to 8 belong to the second model, which is not the one dressed first;
        // switchModel swaps the two groups.
        if (n > 4) wardrobeButtons[n - 1]->setVisible(false);
    }

    modelBg = boardIn(mainNode, "GirlBg", "DressUPgirls.csb");
    for (int i = 0; i < 2; ++i)
        models[i] = characterIn(modelBg.node, numbered("Girl", i + 1),
                                "DressUpGirl" + std::to_string(i + 1) + ".csb");

    // Needs the models loaded just above, since each walk starts at a model's node.
    for (int w = 0; w < kWardrobes; ++w)
        wearTargets[w] = walk(models[kWearPaths[w].model].node, kWearPaths[w].path);

    wardrobeCount = kWardrobes;
    pageCount = kPages;
    itemsPerPage = kItemsPerPage;
    for (int w = 0; w < kWardrobes; ++w) {
        wardrobeFolders[w] = "DressUp/Appleditem" + std::to_string(w + 1) + "/";
        for (int p = 0; p < kPages; ++p) {
            for (int s = 0; s < kItemsPerPage; ++s) {
                // Pictures are numbered from 1 across the pages: page 1, slot 2 gives 3 * 1 + 2 +
                // 1 = 6, so "Small/6.png" and tag 5. The touch code repeats this formula to find
                // the full-size picture.
                const int m = kItemsPerPage * p + s + 1;
                auto thumbnail =
                    sol::Sprite::create(wardrobeFolders[w] + "Small/" + std::to_string(m) + ".png");
                thumbnail->setPosition(kSlots[s]);
                thumbnail->setTag(m - 1);
                gridItems[w][p][s] = itemGrid->addChild(std::move(thumbnail), 2);
            }
        }
    }

    // This scene's own buttons, emitters and photo panel, before the frame's buttons.
    buildPhoto();
    explosionEmitter = addEmitter(this, "particles/explosion.plist", 5);
    tinyExpEmitter = addEmitter(this, "particles/tinyExp.plist", 6);
    flyEmitter = addEmitter(this, "particles/moveParticle.plist", 6);
    return true;
}

// Replaces the frame's default sequence, so firstStep is not run here. The flags are set before
// the delay, so taps are not held back until the button animation starts.
void GamePlaySceneDressUp::runEnteringSequence() {
    for (int w = 0; w < 4; ++w)
        wardrobeActive[w] = true;
    cameraActive = true;
    modelButtonActive[0] = true;
    runSteps({{config().firstDelay, [this] { mainTimeline->play("btns_ready", true); }}});
}

void GamePlaySceneDressUp::hideThumbnails() {
    for (auto& wardrobe : gridItems)
        for (auto& page : wardrobe)
            for (sol::Sprite* item : page)
                item->setVisible(false);
}

// Hiding everything first matters because gridHas goes by the visible flags: a thumbnail left
// showing from another page could be picked. This also stops the playing effects, so a caller that
// wants a sound must start it afterwards.
void GamePlaySceneDressUp::gridFun() {
    hideThumbnails();
    for (sol::Sprite* item : gridItems[currentWardrobe][currentPage]) {
        stopAllEffect();
        item->setVisible(true);
    }
}

bool GamePlaySceneDressUp::gridHas(const sol::Node* node, sol::Vec2 gl) const {
    // Only what the player can see answers: a page button or thumbnail of a closed grid
    // keeps its own visible flag.
    return node->isVisibleInTree() && boxHasIn(itemGrid, node, gl);
}

bool GamePlaySceneDressUp::touchBegan(sol::Vec2 p) {
    const sol::Vec2 gl = touchGL();
    // The camera does not claim the touch, which goes on to the tests below; save and close end
    // it.
    cameraTouchBegan(p);
    if (saveTouchBegan(gl)) return false;
    if (closeTouchBegan(gl)) return false;

    tinyExpEmitter->setPosition(p);
    tinyExpEmitter->resetSystem();
    return dressingTouchBegan(p, gl);
}

bool GamePlaySceneDressUp::dressingTouchBegan(sol::Vec2 p, sol::Vec2 gl) {
    for (int i = 0; i < 2; ++i) {
        // One tap cannot switch twice: switchModel clears this button's flag and sets the other's
        // only after its delay.
        if (modelButtonActive[i] && boxHas(modelButtons[i], p)) switchModel(i);
    }

    for (int i = 0; i < kWardrobes; ++i) {
        if (!wardrobeActive[i] || !boxHas(wardrobeButtons[i], p) ||
            !wardrobeButtons[i]->isVisible())
            continue;
        // The page is left as it was, so a wardrobe opened while page 1 is showing also opens on
        // page 1.
        currentWardrobe = i;
        itemGrid->setVisible(true);
        gridFun();
        playEffect(kSelection, false);
        gridOpen = true;
        return false;
    }

    if (gridHas(pageNextButton, gl)) {
        currentPage = (currentPage + 1) % pageCount;
        gridFun();
        return false;
    }
    if (gridHas(pagePrevButton, gl)) {
        // Zero is handled apart because -1 % pageCount would be negative in C++, not the last
        // page.
        currentPage = currentPage == 0 ? pageCount - 1 : currentPage - 1;
        gridFun();
        return false;
    }

    if (gridOpen) {
        // Both pages are scanned, but only the current page's thumbnails are visible and can pass
        // gridHas. A hit on page 1, slot 0 gives m = 4 and loads "4.png" from the wardrobe's
        // folder.
        for (int page = 0; page < kPages; ++page) {
            for (int s = 0; s < kItemsPerPage; ++s) {
                if (!gridHas(gridItems[currentWardrobe][page][s], gl)) continue;
                const int m = kItemsPerPage * page + s + 1;
                // Closes picking until a wardrobe button opens the grid again, so one opening
                // gives one item.
                gridOpen = false;
                playRandomClip("sounds/DressUp/", 5);
                updateTexture(currentWardrobe,
                              wardrobeFolders[currentWardrobe] + std::to_string(m) + ".png",
                              nullptr, wearTargets[currentWardrobe], p);
                return true;
            }
        }
    }
    return true;
}

void GamePlaySceneDressUp::switchModel(int button) {
    playEffect(kSelection, false);
    modelBg.timeline->play("girl2_in", false);
    hideThumbnails();
    itemGrid->setVisible(false);
    // With the wardrobes and this model button off, no further switch or wardrobe choice can start
    // until the step below turns the new model's set on.
    for (bool& active : wardrobeActive)
        active = false;
    modelButtonActive[button] = false;

    // Button 0 brings the second model forward, button 1 the first again.
    const int model = button == 0 ? 1 : 0;
    if (model == 0) {
        modelBg.timeline->play("girl1_in", false);
        modelBg.timeline->play("BoyCome", false);
    }
    // For model 1 this shows buttons 4 to 7 and hides 0 to 3. They appear at once but answer only
    // after the delay.
    for (int w = 0; w < kWardrobes; ++w)
        wardrobeButtons[w]->setVisible(w / 4 == model);
    runSteps({{kSwitchSeconds, [this, model] {
                   explosionEmitter->resetSystem();
                   modelButtonActive[model] = true; // the button that brings the other back
                   for (int w = 4 * model; w < 4 * model + 4; ++w)
                       wardrobeActive[w] = true;
               }}});
}

// The destination is worked out once, at the start, so the flight does not follow a target that
// moves meanwhile. The position is converted through the target's parent because a node's position
// is given in its parent's space.
void GamePlaySceneDressUp::updateTexture(int wardrobe, const std::string& picture, sol::Sprite*,
                                         sol::Sprite* target, sol::Vec2 from) {
    (void)wardrobe; // the step reads the wardrobe that is current when it runs
    if (!target) return;
    // The target's place on screen, in this layer's space (where the copy flies).
    const sol::Vec2 to =
        convertToNodeSpace(target->parent()->convertToWorldSpace(target->position()));
    hideThumbnails();
    itemGrid->setVisible(false);

    auto copy = sol::Sprite::create(picture);
    copy->setPosition(from);
    copy->setScale(kFlyingStartScale);
    sol::Sprite* flying = addChild(std::move(copy), 5);

    flyEmitter->resetSystem();
    flyEmitter->setPosition(from);
    flyEmitter->runAction(sol::sequence(std::make_unique<sol::MoveTo>(kFlightSeconds, to),
                                        sol::call([this] { flyEmitter->stopSystem(); }),
                                        sol::delay(1)));
    flying->runAction(sol::spawn(
        std::make_unique<sol::EaseCubicInOut>(std::make_unique<sol::MoveTo>(kFlightSeconds, to)),
        std::make_unique<sol::EaseCubicInOut>(
            std::make_unique<sol::ScaleTo>(kFlightSeconds, kFlyingEndScale))));
    // The landing is a step of the layer, so leaving for home cancels it.
    runSteps({{kFlightSeconds,
               [this, flying, target, picture] { dressingStep(flying, target, picture); }}});
}

void GamePlaySceneDressUp::dressingStep(sol::Sprite* flying, sol::Sprite* target,
                                        const std::string& picture) {
    // The part changes before the flying copy is removed, both within this one step, so the item
    // does not vanish between them.
    target->setPicture(picture);
    target->setVisible(true);
    playEffect(kSelection, false);
    // The layer held the copy, so the pointer must not be used after this.
    flying->removeFromParent();
    playRandomClip("sounds/DressUpexp/", 5);
    const int w = currentWardrobe;
    // Wardrobe 6, for example, plays "ani3" on model 6 / 4 = 1.
    models[w / 4].face->play(kDressAnimations[w], false);
}

void GamePlaySceneDressUp::touchMoved(sol::Vec2 p) {
    // Keeps the sparkle started in touchBegan under the finger.
    tinyExpEmitter->setPosition(p);
}

void GamePlaySceneDressUp::touchEnded(sol::Vec2) {
    tinyExpEmitter->stopSystem();
}

} // namespace lagovine
