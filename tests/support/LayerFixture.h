// A game with one plain scene layer of the common kind (Music, Animations, banner scaling,
// interstitial preload) running, for the tests of the layers every scene is built on.
#pragma once

#include "game/ads/loadAd.h"
#include "tests/support/GameFixture.h"

namespace lagovine::test {

class Probe : public loadAd {};

class LayerTest : public GameTest {
protected:
    // A running scene holding one probe layer.
    Probe* runProbe() {
        auto scene = sol::Scene::create();
        Probe* layer = scene->addChild(std::make_unique<Probe>());
        director_->runWithScene(std::move(scene));
        return layer;
    }
};

} // namespace lagovine::test
