// The layer base of every scene and popup: the scene-wide touch lock (the stored
// "touchState") and the one way of changing scene, the 0.5 s fade.
#pragma once

#include "game/ads/loadBanner.h"
#include "game/services/Music.h"

#include <memory>

namespace sol {
class Scene;
}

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
    Music music;
};

} // namespace lagovine
