/*
 * Starts the game on the nail salon and plays it forward with touches and waits, so that a test
 * can begin at a chosen step. Each step helper first runs the one before it and then adds its own
 * touches, so a test calls just one of them, on a fresh scene. The waits are part of the path:
 * they outlast the time in which the scene refuses touches, and a shorter one would lose the next
 * tap. The lookup helpers read nodes by path and record a test failure when a layer, timeline or
 * sprite is not what was asked for.
 */
#include "tests/game/activities/nailsalon/NailSalonFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

namespace lagovine::test {

void NailSalonFixture::SetUp() {
    GameTest::SetUp();
    runFirst(GamePlaySceneNailSalon::createScene());
}

GamePlaySceneNailSalon* NailSalonFixture::layer() const {
    auto* l = layerOf<GamePlaySceneNailSalon>(director_->runningScene());
    if (!l) ADD_FAILURE() << "no nail salon layer";
    return l;
}

const sol::Timeline* NailSalonFixture::timelineOf(const std::string& path, size_t i) const {
    const auto& timelines = node(path)->timelines();
    if (i >= timelines.size()) {
        ADD_FAILURE() << path << " runs no timeline " << i;
        return nullptr;
    }
    return timelines[i].get();
}

std::string NailSalonFixture::animationOf(const std::string& path, size_t i) const {
    const sol::Timeline* t = timelineOf(path, i);
    return t ? t->currentAnimation() : "";
}

std::string NailSalonFixture::pictureOf(const std::string& path) const {
    const auto* sprite = dynamic_cast<const sol::Sprite*>(node(path));
    if (!sprite) ADD_FAILURE() << path << " is no sprite";
    return sprite ? sprite->pictureName() : "";
}

int NailSalonFixture::opacityOf(const std::string& path) const {
    return node(path)->opacity();
}

int NailSalonFixture::clicks() const {
    return effectCount(kClick);
}

void NailSalonFixture::strokes(sol::Vec2 p, int n) {
    // Swinging to either side makes each move of a call a real change of place.
    for (int j = 0; j < n; ++j)
        move({p.x + (j % 2 == 0 ? 8.0f : -8.0f), p.y});
}

void NailSalonFixture::takeColour(int c) {
    down(at("nailpolishcolour/" + std::to_string(c)));
}

void NailSalonFixture::paintNail(int i) {
    // 120 strokes leave the nail at 240 and one more finishes it.
    strokes(at("NailpolishBg/dummy" + std::to_string(i)), 121);
}

// --- the activity, step by step -----------------------------------------------------------------

void NailSalonFixture::untilShapesLive() {
    wait(2.1);
}

void NailSalonFixture::untilShapesOpen() {
    untilShapesLive();
    tap(at("buttonBack0"));
    wait(1.1);
}

void NailSalonFixture::untilPolishLive() {
    untilShapesOpen();
    // Choice 0 lands here, so later steps show pictures from folder Shape1. The landing keeps the
    // scene busy for 2 s, which the next wait outlasts before done is pressed.
    drag(at("nailshapegrid/0"), at("NailSalon/dummy"));
    wait(2.1);
    tap(at("NailSalon/donebutton"));
    wait(3.1);
}

void NailSalonFixture::untilPolishOpen() {
    untilPolishLive();
    tap(at("buttonBack1"));
    wait(2.1);
}

void NailSalonFixture::untilStickersLive() {
    untilPolishOpen();
    takeColour(0);
    for (int i = 0; i < 5; ++i)
        paintNail(i);
    up(at("NailpolishBg/dummy4"));
    wait(5.6);
}

void NailSalonFixture::untilStickersOpen() {
    untilStickersLive();
    tap(at("buttonBack2"));
    wait(1.1);
}

void NailSalonFixture::untilStylesLive() {
    untilStickersOpen();
    tap(at("stickerBg/donebutton"));
    wait(3.1);
}

void NailSalonFixture::untilStylesOpen() {
    untilStylesLive();
    tap(at("buttonBack3"));
    wait(1.1);
}

} // namespace lagovine::test
