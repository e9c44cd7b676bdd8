// Start-up apart from the rest of the process, which the fuzz targets build without the game.
#include "game/app/AppDelegate.h"
#include "hosts/common/GameProcess.h"

namespace lagovine::hosts {

void GameProcess::start() {
    nativeEntry(nullptr);
    applicationSlot()->applicationDidFinishLaunching();
    stopGame_ = [] { applicationSlot().reset(); };
}

} // namespace lagovine::hosts
