/*
 * Holds one capture request and the exit status until the host's frame loop asks for them.
 */
#include "hosts/common/FrameLoopPlatform.h"

#include "engine/render/Capture.h"

#include <utility>

namespace lagovine::hosts {

void FrameLoopPlatform::endProcess(int status) {
    tellEnd(status);
    exitStatus_ = status;
}

void FrameLoopPlatform::captureScreen(const std::string& path,
                                      std::function<void(bool, const std::string&)> done) {
    pendingCapture_ = path;
    pendingDone_ = std::move(done);
}

void FrameLoopPlatform::takeCapture(const sol::Director& director, sol::Renderer& renderer) {
    if (pendingCapture_.empty()) return;
    // Path and callback are emptied before the callback runs, so a capture requested from inside
    // it is kept for the next call.
    const std::string path = std::exchange(pendingCapture_, {});
    const bool ok = sol::captureToPng(director, renderer, path);
    if (auto done = std::exchange(pendingDone_, {})) done(ok, path);
}

} // namespace lagovine::hosts
