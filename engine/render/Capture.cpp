#include "engine/render/Capture.h"

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"

namespace sol {

bool captureToPng(const Director& director, Renderer& renderer, const std::string& path) {
    renderer.drawFrame(director);
    std::string error;
    if (!renderer.savePng(path, &error)) {
        log("capture: cannot write \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Hosts without a screen of their own draw the running scene offscreen; the file is complete
// before the callback runs, on the calling (main) thread.
void Platform::captureScreen(const std::string& path,
                             std::function<void(bool ok, const std::string& path)> done) {
    const Director* director = Director::get();
    bool ok = false;
    if (director) {
        Renderer renderer(static_cast<int>(director->designSize().width),
                          static_cast<int>(director->designSize().height));
        renderer.setDesignSize(director->designSize());
        ok = captureToPng(*director, renderer, path);
    } else {
        log("capture: no running engine to capture (%s)", path.c_str());
    }
    if (done) done(ok, path);
}

} // namespace sol
