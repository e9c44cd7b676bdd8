// The consent scene: shows nothing, stores the start values of the run and hands over to the
// splash 0.4 s after its entering transition.
#pragma once

#include "game/ads/loadAd.h"

#include <memory>

namespace lagovine {

class Policy : public loadAd {
public:
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<Policy> create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
};

} // namespace lagovine
