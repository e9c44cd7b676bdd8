// The layer base of every scene and popup: the scene-wide touch lock (the stored
// "touchState") and the one way of changing scene, the 0.5 s fade.
#pragma once

#include "game/ads/loadBanner.h"
#include "game/services/Music.h"

#include <functional>
#include <memory>

namespace sol {
class Scene;
struct Touch;
struct TouchListener;
} // namespace sol

namespace lagovine {

class Animations : public loadBanner {
public:
    // Every new layer opens the touch lock, so a scene never starts locked.
    Animations();
    ~Animations() override;

    void enableSceneTouch();
    void disableSceneTouch();
    [[nodiscard]] bool isSceneTouchEnable() const;

    // Replace the running scene through the fade; a null scene (a failed set-up) is logged
    // and the current scene stays.
    void runScene(std::unique_ptr<sol::Scene> scene);
    void runWithInterScene(std::unique_ptr<sol::Scene> scene);

protected:
    using TouchHandler = std::function<void(sol::Touch&)>;
    // Registers this layer's one-by-one, swallowing touch listener (scene-graph priority);
    // began decides the claim. Null without a running engine.
    sol::TouchListener* listenForTouches(std::function<bool(sol::Touch&)> began,
                                         TouchHandler moved = {}, TouchHandler ended = {},
                                         TouchHandler cancelled = {});
    // Switches the accelerometer on with a listener that does nothing: the scenes take no part
    // in tilting, the listener only gives the sensor's events somewhere to go.
    void ignoreTilting();

    Music music;
};

} // namespace lagovine
