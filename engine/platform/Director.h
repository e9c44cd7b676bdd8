// The running context of the engine: the frame loop, the running scene and the scene
// change with its 0.5 s fade, and the services scenes use (files, audio, input, schedules,
// pictures). One director runs at a time; `Director::current()` returns it. Everything it serves
// is handed in by the host, so tests run the whole game with their own pieces.
#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Scheduler.h"
#include "engine/render/TextureCache.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sol {

class Audio;
class Node;
class ParticleEmitter;
class Scene;
class Canvas;

// What only the host can do.
class Platform {
public:
    virtual ~Platform() = default;
    virtual void openURL(const std::string& url) = 0;
    // Ends the process (the game's exit dialog); hosts may record instead of exiting.
    virtual void endProcess(int status) = 0;
    // Screen capture: render the running scene into `path` and call back on the main thread;
    // by default drawn offscreen at the design size (engine/render/Capture.cpp).
    virtual void captureScreen(const std::string& path,
                               std::function<void(bool ok, const std::string& path)> done);
};

// A host that opens nothing and never ends the process: for tests, probes and fuzzing.
class QuietPlatform final : public Platform {
public:
    void openURL(const std::string&) override {}
    void endProcess(int) override {}
};

// Draws a frame; attached by hosts that show or capture pictures.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void drawFrame(const class Director& director) = 0;
};

class Director {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr Size kDefaultDesign{960, 640};

    Director(std::unique_ptr<Audio> audio, std::unique_ptr<Platform> platform);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The director that is running, or nullptr: for code that may run without one (nodes
    // built or destroyed outside a game, the bridge's thread, the hosts' set-up).
    static Director* get();
    // The director that is running, where one must exist (scenes, their nodes' pictures and
    // files, listeners, schedules): its absence is a programmer error and asserts.
    static Director& current();

    // --- view ---------------------------------------------------------------------------
    void setFrameSize(Size pixels) {
        frameSize_ = pixels;
        publishSceneHeight();
    }
    [[nodiscard]] Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size design) {
        design_ = design;
        publishSceneHeight();
    }
    [[nodiscard]] Size designSize() const { return design_; }
    // Exact fit: each axis stretched on its own.
    [[nodiscard]] float scaleX() const { return frameSize_.width / design_.width; }
    [[nodiscard]] float scaleY() const { return frameSize_.height / design_.height; }
    [[nodiscard]] Size winSizeInPixels() const { return design_; }
    // The vertical scale factor times the window height in pixels. The only view figure that
    // may be read from any thread (the bridge answers a banner with it on the Java side's
    // thread): the view itself changes on the main thread, which publishes this without a lock.
    [[nodiscard]] double sceneHeightInPixels() const {
        return sceneHeightInPixels_.load(std::memory_order_relaxed);
    }
    [[nodiscard]] Size visibleSize() const { return design_; }
    [[nodiscard]] Vec2 viewToDesign(Vec2 pixels) const;
    bool hasView() const { return hasView_; }
    void createView(const std::string& name) {
        hasView_ = true;
        viewName_ = name;
    }
    void setDisplayStats(bool on) { displayStats_ = on; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    [[nodiscard]] double animationInterval() const { return interval_; }

    // --- scenes -------------------------------------------------------------------------
    // The first scene: runs at once, no transition.
    void runWithScene(std::unique_ptr<Scene> scene);
    // Every later change: the 0.5 s fade through black. Asked for during a fade, it starts
    // when that fade ends; the latest request wins. A null scene is logged and ignored.
    void replaceScene(std::unique_ptr<Scene> scene);
    [[nodiscard]] Scene* runningScene() const { return running_.get(); }
    [[nodiscard]] Scene* outgoingScene() const { return outgoing_.get(); }
    [[nodiscard]] bool inTransition() const { return outgoing_ != nullptr; }
    // Seconds into the running fade, or negative when none runs.
    [[nodiscard]] double transitionElapsed() const { return outgoing_ ? transitionElapsed_ : -1; }
    // Black over the picture, 0..255: rises over the first half of the fade, falls over the second.
    [[nodiscard]] uint8_t fadeBlack() const;
    // Scenes to draw now: the outgoing one during the first half of a fade, else the running one.
    [[nodiscard]] Scene* sceneToDraw() const;
    // Counts the scenes started (run, or replaced into), so that a scene drawn now can be told
    // from an earlier one that stood at the same address.
    [[nodiscard]] uint64_t scenesStarted() const { return scenesStarted_; }

    // Keeps a removed node alive until the end of the frame.
    void retire(std::unique_ptr<Node> node);

    // --- frame loop ---------------------------------------------------------------------
    // One frame of dt seconds: input, schedules, actions and timelines, transition,
    // destruction of removed nodes, drawing. Does nothing while stopped.
    void stepFrame(double dt);
    void stopAnimation() { stopped_ = true; }   // background
    void startAnimation() { stopped_ = false; } // foreground
    [[nodiscard]] bool isStopped() const { return stopped_; }
    [[nodiscard]] uint64_t frameCount() const { return frames_; }
    // True while the frame advances actions; actions started then begin on the next frame.
    [[nodiscard]] bool isSteppingActions() const { return steppingActions_; }
    [[nodiscard]] double time() const { return time_; }
    // The engine was asked to stop (before the process ends).
    void end() { ended_ = true; }
    [[nodiscard]] bool ended() const { return ended_; }

    // --- input (queued by the host, delivered at the start of the next frame) -----------
    void queueTouchDown(int id, Vec2 pixels);
    void queueTouchMove(int id, Vec2 pixels);
    void queueTouchUp(int id, Vec2 pixels);
    void queueTouchCancel(int id);
    void queueKeyReleased(KeyCode key);
    void queueAcceleration(const Acceleration& a);

    // Nodes of a scene in drawing order, bottom first (global z, then tree order).
    static std::vector<Node*> drawOrder(Node& root);

    // --- services -----------------------------------------------------------------------
    FileUtils& files() { return files_; }
    [[nodiscard]] const FileUtils& files() const { return files_; }
    Audio& audio() { return *audio_; }
    Platform& platform() { return *platform_; }
    EventDispatcher& dispatcher() { return dispatcher_; }
    Scheduler& scheduler() { return scheduler_; }
    TextureCache& textures() { return textures_; }
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] FrameRenderer* renderer() const { return renderer_; }
    void setAccelerometerEnabled(bool on) { accelerometer_ = on; }

    // --- watching (hosts that record what the player would see, like the script runner) --
    // Called each time a particle emitter (re)starts emitting, at that moment.
    void setBurstObserver(std::function<void(const ParticleEmitter&)> observer) {
        burstObserver_ = std::move(observer);
    }
    void noteBurst(const ParticleEmitter& emitter) const {
        if (burstObserver_) burstObserver_(emitter);
    }

private:
    struct InputEvent {
        enum class Kind { Down, Move, Up, Cancel, Key, Accel } kind = Kind::Down;
        int id = 0;
        Vec2 pixels;
        KeyCode key = KeyCode::Unknown;
        Acceleration accel;
    };
    void queueTouch(InputEvent::Kind kind, int id, Vec2 px);
    void deliverInput();
    void advanceTransition(double dt);
    void startPendingChange();
    void cancelTouch();
    Touch makeTouch(int id, Vec2 pixels);

    FileUtils files_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Platform> platform_;
    EventDispatcher dispatcher_;
    Scheduler scheduler_;
    TextureCache textures_{files_};
    FrameRenderer* renderer_ = nullptr;
    std::function<void(const ParticleEmitter&)> burstObserver_;

    void publishSceneHeight() {
        sceneHeightInPixels_.store(static_cast<double>(scaleY()) * winSizeInPixels().height,
                                   std::memory_order_relaxed);
    }

    Size frameSize_{960, 640};
    Size design_ = kDefaultDesign;
    std::atomic<double> sceneHeightInPixels_{640};
    bool hasView_ = false;
    std::string viewName_;
    bool displayStats_ = false;
    bool accelerometer_ = false;
    double interval_ = 1.0 / 60;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    double transitionElapsed_ = 0;
    // Elapsed time of the first frame at or past the half, when the picture switches; < 0 before.
    double switchedAt_ = -1;
    bool transitionJustStarted_ = false;
    bool beforeTransitionStep_ = false; // inside a frame, before its fade step
    bool steppingActions_ = false;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::deque<InputEvent> input_;
    Touch touch_;
    bool touchDown_ = false;

    bool stopped_ = false;
    bool ended_ = false;
    uint64_t frames_ = 0;
    uint64_t scenesStarted_ = 0;
    double time_ = 0;
};

} // namespace sol
