// The whole game for the main-menu, overlay, board and popup tests, with the stored values a
// run has when its menus open.
#pragma once

#include "game/app/settings.h"
#include "tests/support/GameFixture.h"

namespace lagovine::test {

class MenuFixture : public GameTest {
protected:
    // The stored values a run has when the main menu opens (consent and splash scenes).
    static void seedStartValues() {
        using namespace settings;
        set(soundState, true);
        set(effectState, true);
        set(touchState, true);
        set(bannerAllowed, false);
        for (BoolKey k :
             {downloadAdImageComplete, downloadExitImageComplete, downloadThumbImageComplete})
            set(k, false);
    }
};

} // namespace lagovine::test
