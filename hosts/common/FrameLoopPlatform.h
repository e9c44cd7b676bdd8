// The host's side of the engine for a host with a frame loop of its own (the desktop window,
// the page): a screen capture waits for the loop, which draws it after the frame that asked
// for it, and the end of the process is recorded for the loop to stop at. How links open and
// how the end is told are the host's.
#pragma once

#include "engine/platform/Director.h"

#include <functional>
#include <string>

namespace sol {
class Renderer;
}

namespace lagovine::hosts {

class FrameLoopPlatform : public sol::Platform {
public:
    void endProcess(int status) override;
    void captureScreen(const std::string& path,
                       std::function<void(bool, const std::string&)> done) override;

    [[nodiscard]] bool ended() const { return exitStatus_ >= 0; }
    [[nodiscard]] int exitStatus() const { return exitStatus_; }
    // The capture asked for since the last call, drawn into renderer and written, then its
    // callback; nothing when none was asked for.
    void takeCapture(const sol::Director& director, sol::Renderer& renderer);

protected:
    // The host's line for the end of the process.
    virtual void tellEnd(int status) = 0;

private:
    int exitStatus_ = -1;
    std::string pendingCapture_;
    std::function<void(bool, const std::string&)> pendingDone_;
};

} // namespace lagovine::hosts
