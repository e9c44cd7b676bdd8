/*
 * Draws the frame and saves it through the same renderer; the error text goes to the log, the
 * caller gets only false.
 */
#include "engine/render/Capture.h"

#include "engine/core/Log.h"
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

} // namespace sol
