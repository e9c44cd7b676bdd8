// The application handler: configures the engine before the first frame, seeds the start
// flags, asks for the banner and runs the consent scene; background and foreground only stop
// and restart the frame loop.
#pragma once

#include <array>
#include <memory>

namespace lagovine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class AppDelegate {
public:
    static GLContextAttrs initGLContextAttrs() { return {}; }
    // Called once the engine has launched; always returns true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    static constexpr float kFrameInterval = 1.0f / 30.0f; // the single-precision 0.033333335
};

// Who the game is to the device: the Android package its Java side's classes live in, and its
// folder among a desktop user's data (the engine's device answers ask for both).
inline constexpr const char* kPackage = "co.ketterblu.lagovine";
inline constexpr const char* kDataFolder = "lagovine";

// The asset pack's folders, searched in this order for the names the scenes give.
inline constexpr std::array<const char*, 6> kAssetFolders = {"Armatures", "misc",     "scenes",
                                                             "sounds",    "starsPop", "promotion"};

// The process-wide owning slot of the handler.
std::unique_ptr<AppDelegate>& applicationSlot();

// The native entry the Android glue calls at load (env is the Java environment, unused
// here): one "main" line to the Android log, then a new handler in the slot.
void nativeEntry(void* env);

} // namespace lagovine
