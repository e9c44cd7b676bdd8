/*
 * Plays a parsed script against a live game process and turns what the game does into printed
 * events and a pass or fail. The Session constructor ties the log, store, audio and platform hooks
 * to one Events object; run() then starts the game and gives each command to execute(), which
 * passes those it has no case for to expect(). Commands that take game time go through frame(),
 * which steps the director, draws if asked and ends in afterFrame(), where waiting captures are
 * served and scene changes printed. The game may end its process in the middle of a command, so
 * the loops that run frames test ended() as they go.
 */
#include "hosts/headless/Session.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Threads.h"
#include "engine/render/Capture.h"
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Store.h"
#include "game/activities/frame/ActivityFrame.h"
#include "game/app/AppDelegate.h"
#include "game/bridge/JavaPeer.h"
#include "game/bridge/NativeCall.h"
#include "hosts/headless/Events.h"

#include <jansson.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <typeinfo>

namespace lagovine::runner {

namespace fs = std::filesystem;

// `f` must be a printf format for exactly one double. Results longer than 63 characters are cut
// off.
std::string formatNumber(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Compares parsed values, so spacing and the order of object keys make no difference, but 1 and
// 1.0 differ because Jansson keeps integers and reals apart. If either text does not parse the
// result is false, even for two identical strings.
bool sameJson(const std::string& a, const std::string& b) {
    json_error_t error;
    json_t* x = json_loadb(a.data(), a.size(), JSON_DECODE_ANY, &error);
    json_t* y = json_loadb(b.data(), b.size(), JSON_DECODE_ANY, &error);
    const bool same = x && y && json_equal(x, y);
    if (x) json_decref(x);
    if (y) json_decref(y);
    return same;
}

namespace {
// The node's place in its tree as a runner path of direct children from below the scene
// (`@Layer>board>particles/x.plist`); a nameless node is shown by its tag, or else its class.
// An emitter not yet added to a scene shows the path from its topmost node.
std::string treePath(const sol::Node& node) {
    std::vector<const sol::Node*> chain;
    for (const sol::Node* n = &node; n; n = n->parent())
        chain.push_back(n);
    // The scene is left out of the path, except when the node asked about is the scene itself: the
    // chain then has one entry, and dropping it would leave a bare "@".
    if (chain.size() > 1 && dynamic_cast<const sol::Scene*>(chain.back())) chain.pop_back();
    std::string path = "@";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const sol::Node* n = *it;
        if (it != chain.rbegin()) path += '>';
        if (!n->name().empty())
            path += n->name();
        else if (n->tag() != -1)
            path += "#" + std::to_string(n->tag());
        else
            path += "(" + nodeClass(n) + ")";
    }
    return path;
}
} // namespace

// The hooks built here capture `this` and exist before the director does, so those that need
// director_ test it for null. Until it is set, events are timed at 0.
Session::Session(const Script& script, const Options& options)
    : script_(script), options_(options),
      events_([this] { return director_ ? director_->time() : 0.0; }, options.events) {
    // The counter is not this session's own, so its present value is the baseline: with 3 problems
    // already counted, only a rise to 4 marks a new one.
    problemsAtStart_ = sol::assetProblemCount();
    problemsSeen_ = problemsAtStart_;
    auto log = [this](const sol::LogLine& line) {
        // The count rises before the line is written, so a rise marks this line as a problem.
        const int now = sol::assetProblemCount();
        // exchange() stores the new count and returns the old one in a single step, so each rise
        // is credited to one line: 3 then 4 is a problem, 4 then 4 is not.
        const bool problem = now > problemsSeen_.exchange(now);
        events_.log(line.channel == sol::LogChannel::Android ? line.tag + ": " + line.text
                                                             : line.text,
                    problem, currentLine_);
    };
    auto store = [this] {
        std::unique_ptr<sol::Store> s =
            options_.store.empty() ? sol::makeMemoryStore() : sol::openFileStore(options_.store);
        // Set before the store is handed over, so that the game's first write is already observed.
        s->setWriteObserver(
            [this](const std::string& key, const std::string& text) { events_.key(key, text); });
        return s;
    };

    // The callback looks names up through the director; while there is none, it answers false.
    auto audio = std::make_unique<sol::RecordingAudio>(
        [this](const std::string& name) { return director_ && director_->files().fullPath(name); });
    audio->onEvent = [this](const sol::RecordingAudio::Event& e) {
        using K = sol::RecordingAudio::Event::Kind;
        switch (e.kind) {
        case K::Music:
            events_.sound(true, e.file,
                          "music " + e.file + " (volume " + formatNumber("%g", e.value) + ")");
            break;
        case K::Effect:
            events_.sound(false, e.file, "sound " + e.file + (e.loop ? " (loop)" : ""));
            break;
        case K::Volume:
            events_.print("music-volume " + formatNumber("%g", e.value));
            break;
        case K::StopAllEffects:
            events_.effectsStopped();
            break;
        }
    };
    // The plain pointers are taken before ownership moves into the process. audio_ and platform_
    // are therefore valid only as long as process_ holds its parts.
    audio_ = audio.get();
    auto platform = std::make_unique<RecordingPlatform>(events_);
    platform_ = platform.get();
    process_ = std::make_unique<hosts::GameProcess>(
        hosts::GameProcess::Parts{.log = std::move(log),
                                  .store = store,
                                  .audio = std::move(audio),
                                  .platform = std::move(platform),
                                  .java = &peer_});
    director_ = &process_->director();
    director_->setBurstObserver([this](const sol::ParticleEmitter& emitter) {
        events_.burst(emitter.fileName(), treePath(emitter));
    });
    director_->setFrameSize(options.frame);
    director_->textures().setDensity(options.density);
    director_->files().setAssetRoot(options.assets);
    if (!options.shots.empty()) {
        // Absolute, so files the game writes there and reads back (the photo) are not looked
        // for below the asset root.
        director_->files().setWritablePath(fs::absolute(options.shots).string());
    } else {
        std::string pattern = (fs::temp_directory_path() / "lagovine-run-XXXXXX").string();
        // mkdtemp replaces the X's in place and creates the directory. If it fails, tempDir_ stays
        // empty, the current directory becomes the writable path and the destructor removes
        // nothing.
        if (mkdtemp(pattern.data())) tempDir_ = pattern;
        director_->files().setWritablePath(tempDir_.empty() ? "." : tempDir_.string());
    }
}

Session::~Session() {
    director_ = nullptr; // lines logged while the game goes are timed at 0
    // The process goes first, while events_ and peer_, which it refers to, still exist and before
    // the folder it may write to is deleted. An error in the deletion is ignored.
    process_.reset();
    std::error_code ignored;
    if (!tempDir_.empty()) fs::remove_all(tempDir_, ignored);
}

// The event stream is flushed first, so that on a shared terminal the failure appears after the
// events that led to it. A null command is for messages that belong to no script line.
void Session::fail(const Command* c, const std::string& message) const {
    std::fflush(options_.events ? options_.events : stdout);
    if (c)
        std::fprintf(stderr, "%s:%d: %s\n    (line: %s)\n", script_.file.c_str(), c->line,
                     message.c_str(), c->source.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", script_.file.c_str(), message.c_str());
}

// A failure returns early with `passed` false; the time, shots and activities are filled in only
// on success. The scene is noticed once right after start(), so it is printed before the first
// command runs.
Outcome Session::run() {
    events_.print("script " + script_.file);
    process_->start();
    noticeScene();

    Outcome outcome;
    const std::vector<Command>& commands = script_.commands;
    // Declared outside the loop because the second loop continues from it: if the game ends during
    // commands[4], looking goes on at commands[5].
    size_t i = 0;
    for (; i < commands.size() && !ended(); ++i) {
        currentLine_ = commands[i].line;
        Failure f = execute(commands[i]);
        // The command's own failure takes precedence. A damage mismatch is charged to the command
        // whose frames showed it, even though the command itself succeeded.
        if (!f && !damageMiss_.empty()) f = "check-damage: " + damageMiss_;
        if (f) {
            fail(&commands[i], *f);
            writeStats();
            return outcome;
        }
    }
    if (ended()) {
        // Like the real game the process is gone; only looking at what it left is still possible.
        for (; i < commands.size(); ++i) {
            const Command& c = commands[i];
            currentLine_ = c.line;
            if (!c.onlyLooks()) {
                fail(&c, "the game ended the process (status " +
                             std::to_string(*platform_->endStatus) + ") before this line");
                return outcome;
            }
            if (Failure f = execute(c)) {
                fail(&c, *f);
                return outcome;
            }
        }
        outcome.processStatus = platform_->endStatus;
    }
    if (!allowProblems_) {
        const std::vector<Events::Problem> problems = events_.assetProblems();
        if (!problems.empty()) {
            const Events::Problem& p = problems.front();
            std::fflush(options_.events ? options_.events : stdout);
            std::fprintf(stderr,
                         "%s:%s: %zu asset problem(s), first: %s (say `allow asset-problems` "
                         "if the script means them)\n",
                         script_.file.c_str(), p.line ? std::to_string(p.line).c_str() : "start-up",
                         problems.size(), p.text.c_str());
            return outcome;
        }
    }
    outcome.passed = true;
    outcome.gameSeconds = director_->time();
    writeStats();
    outcome.shots = shots_;
    outcome.activities = activities_;
    return outcome;
}

// Without a renderer this computes the size draw() would give one, so the stats name a frame size
// even if nothing was drawn.
std::pair<int, int> Session::framePixels() const {
    if (renderer_) return {renderer_->width(), renderer_->height()};
    const sol::Size f = sol::framePixels(director_->designSize(), options_.density);
    return {static_cast<int>(f.width), static_cast<int>(f.height)};
}

void Session::writeStats() const {
    if (options_.stats.empty()) return;
    const auto [width, height] = framePixels();
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"frames\": %llu, \"composed_pixels\": %llu, \"full_pixels\": %llu, "
                  "\"presented_pixels\": %llu, \"frame\": [%d, %d]}\n",
                  static_cast<unsigned long long>(counts_.frames),
                  static_cast<unsigned long long>(counts_.composed),
                  static_cast<unsigned long long>(counts_.full),
                  static_cast<unsigned long long>(counts_.presented), width, height);
    std::FILE* out = std::fopen(options_.stats.c_str(), "w");
    bool ok = out && std::fputs(text, out) >= 0;
    // fclose comes first in the condition so that it runs even after a failed write. Its result
    // counts too, because buffered text may fail to reach the disk only at that point. A failure
    // here is printed but does not change the script's outcome.
    if (out) ok = std::fclose(out) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "%s: cannot write the stats file \"%s\"\n", script_.file.c_str(),
                     options_.stats.c_str());
}

void Session::frame() {
    director_->stepFrame(director_->animationInterval());
    if (options_.drawEveryFrame || options_.checkDamage) {
        // Has to come before draw(), since it marks the whole picture as changed for the frame
        // about to be composed.
        if (options_.composeWhole && renderer_) renderer_->damageAll();
        const sol::Renderer& r = draw();
        ++counts_.frames;
        // Widened before multiplying, so the product is formed in 64 bits. A 1920 x 1280 frame
        // adds 2457600.
        counts_.full += static_cast<uint64_t>(r.width()) * r.height();
        for (const sol::PixelRect& rect : r.damage())
            counts_.composed += static_cast<uint64_t>(rect.area());
        // The runner's stand-in for a window presents exactly what was composed.
        counts_.presented = counts_.composed;
        // Only the first mismatch is kept; run() reports it once the current command returns.
        if (damageMiss_.empty() && !r.damageMiss().empty())
            damageMiss_ =
                "frame " + std::to_string(director_->frameCount()) + ": " + r.damageMiss();
    }
    afterFrame();
}

// May run fewer than n frames, because it stops as soon as the game ends its process.
void Session::frames(long n) {
    for (long k = 0; k < n && !ended(); ++k)
        frame();
}

// Very short waits round down to nothing: at 1/30 s, "wait 0.01" is 0.3 frames, plus 0.5 and
// rounded down gives 0.
long Session::framesFor(double seconds) const {
    // Whole frames, to the nearest: "wait 0.4" at 1/30 s is 12 frames, not 11.99…
    return static_cast<long>(std::floor(seconds / director_->animationInterval() + 0.5));
}

void Session::afterFrame() {
    std::vector<RecordingPlatform::Capture> captures;
    // Taken out of the platform's list before the loop, because a done callback may ask for
    // another capture. That one waits for the next frame, and the list being walked does not
    // change.
    captures.swap(platform_->captures);
    for (auto& c : captures) {
        const bool ok = shoot(c.path);
        events_.print("capture " + c.path + (ok ? "" : " failed"));
        if (c.done) c.done(ok, c.path);
    }
    noticeScene();
}

// Prints "scene" when the running scene changes and "settled" once for it, as soon as no
// transition is running; without a fade both come from the same call. Activities are collected by
// class without repeats, in the order first seen.
void Session::noticeScene() {
    const sol::Scene* s = director_->runningScene();
    if (s != lastScene_) {
        lastScene_ = s;
        settledShown_ = false;
        events_.print("scene " + sceneClass(s));
        if (runningActivity()) {
            const std::string name = sceneClass(s);
            if (std::find(activities_.begin(), activities_.end(), name) == activities_.end())
                activities_.push_back(name);
        }
    }
    if (s && !settledShown_ && !director_->inTransition()) {
        settledShown_ = true;
        events_.print("settled " + sceneClass(s));
    }
}

// The pixel size is fixed when the first call makes the renderer, while the design size is passed
// on again for each frame. The result refers to the session's own renderer and must not outlive
// it.
const sol::Renderer& Session::draw() {
    if (!renderer_) {
        const sol::Size f = sol::framePixels(director_->designSize(), options_.density);
        renderer_ =
            std::make_unique<sol::Renderer>(static_cast<int>(f.width), static_cast<int>(f.height));
        renderer_->setCheckDamage(options_.checkDamage);
    }
    renderer_->setDesignSize(director_->designSize());
    renderer_->drawFrame(*director_);
    return *renderer_;
}

bool Session::shoot(const std::string& path) {
    if (!renderer_) draw(); // made on first need; the capture draws the frame
    // An error in creating folders is dropped; the result comes from writing the PNG alone.
    std::error_code ignored;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ignored);
    return sol::captureToPng(*director_, *renderer_, path);
}

namespace {
sol::Node* childTagged(const sol::Node* parent, int tag) {
    for (const auto& c : parent->children())
        if (c->tag() == tag) return c.get();
    return nullptr;
}

// Depth first, with each child tested before its own children: a match nested below the first
// child wins over the second child itself. The starting node is not tested.
sol::Node* descendantTagged(const sol::Node* parent, int tag) {
    for (const auto& c : parent->children()) {
        if (c->tag() == tag) return c.get();
        if (sol::Node* n = descendantTagged(c.get(), tag)) return n;
    }
    return nullptr;
}
} // namespace

// A scene counts as an activity when its first child is an ActivityFrame. The result is null for
// no scene, an empty scene or any other first child, and is owned by the scene.
ActivityFrame* Session::runningActivity() const {
    sol::Scene* scene = director_->runningScene();
    return scene && !scene->children().empty()
               ? dynamic_cast<ActivityFrame*>(scene->children().front().get())
               : nullptr;
}

// Walks the steps from the running scene, each result being the start of the next, and gives null
// at the first step without a match. It does not go back: "@a/b" fails if the first "a" found has
// no "b" below it, even when a later "a" has one.
sol::Node* Session::find(const Point& p) const {
    sol::Node* n = director_->runningScene();
    for (const PathStep& step : p.path) {
        if (!n) return nullptr;
        switch (step.kind) {
        case PathStep::Kind::Root: {
            ActivityFrame* activity = runningActivity();
            n = activity ? activity->rootNode() : nullptr;
            break;
        }
        case PathStep::Kind::Child:
            n = step.byTag ? childTagged(n, step.tag) : n->getChildByName(step.name);
            break;
        case PathStep::Kind::Descendant:
            n = step.byTag ? descendantTagged(n, step.tag) : n->findDescendant(step.name);
            break;
        }
    }
    return n;
}

// An empty Failure means success, and `node` is then not null. A path that starts with "." gets
// its own message when no activity is running, since no name in it is to blame.
Session::Failure Session::findNode(const Point& p, sol::Node*& node) const {
    node = find(p);
    if (node) return {};
    if (!p.path.empty() && p.path.front().kind == PathStep::Kind::Root && !runningActivity())
        return p.text() + ": the running scene " + sceneClass(director_->runningScene()) +
               " is no activity, so it has no root node";
    return "no node " + p.text() + " in the running scene " + sceneClass(director_->runningScene());
}

Session::Failure Session::touchPoint(const Point& p, sol::Vec2& pixels) {
    sol::Vec2 design = p.xy;
    if (p.isPath) {
        sol::Node* n = nullptr;
        if (Failure f = findNode(p, n)) return f;
        // The box is in the parent's coordinates, so the parent's transform is applied to it; a
        // node without a parent is used as it stands. The touch lands on the centre of the
        // resulting box.
        const sol::Rect box = n->boundingBox();
        const sol::Rect world =
            n->parent() ? n->parent()->nodeToWorldTransform().applyToRect(box) : box;
        design = world.center();
    }
    // Design coordinates count y upwards from the bottom, queued touches downwards from the top.
    // With a 640 high frame at scale 1, design (100, 200) becomes (100, 440).
    pixels = {design.x * director_->scaleX(),
              director_->frameSize().height - design.y * director_->scaleY()};
    return {};
}

Session::Failure Session::execute(const Command& c) {
    // One finger id for all commands, so `down`, `move` and `up` on separate script lines belong
    // to the same touch.
    constexpr int kFinger = 0;
    sol::Vec2 a, b;
    switch (c.op) {
    case Op::Wait:
        frames(framesFor(c.number));
        return {};
    case Op::UntilScene: {
        const long limit = framesFor(c.number);
        // The scene is checked before each frame, so one that is already settled takes no game
        // time, and the last frame's result still counts: a limit of 30 frames means up to 31
        // checks.
        for (long k = 0;; ++k) {
            if (sceneClass(director_->runningScene()) == c.name && !director_->inTransition())
                return {};
            if (k >= limit || ended())
                return "scene " + c.name + " not running and settled after " +
                       formatNumber("%g", c.number) +
                       " s (running: " + sceneClass(director_->runningScene()) +
                       (director_->inTransition() ? ", in a fade" : "") + ")";
            frame();
        }
    }
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Tap:
        if (Failure f = touchPoint(c.a, a)) return f;
        if (c.op == Op::Down || c.op == Op::Tap) director_->queueTouchDown(kFinger, a);
        if (c.op == Op::Move) director_->queueTouchMove(kFinger, a);
        // Gives a tap a frame of its own between down and up, so it takes two frames in all.
        if (c.op == Op::Tap) frame();
        if (c.op == Op::Up || c.op == Op::Tap) director_->queueTouchUp(kFinger, a);
        frame();
        return {};
    case Op::Cancel:
        director_->queueTouchCancel(kFinger);
        frame();
        return {};
    case Op::Drag:
        if (Failure f = touchPoint(c.a, a)) return f;
        // Both ends are worked out before the touch goes down. A missing node thus leaves no touch
        // half done, and an end node that moves during the drag is met where it stood at the
        // start.
        if (Failure f = touchPoint(c.b, b)) return f;
        director_->queueTouchDown(kFinger, a);
        frame();
        for (int k = 1; k <= c.count && !ended(); ++k) {
            // With 10 moves t runs 0.1, 0.2 and so on up to 1, so the last move already reaches b
            // and the release adds no distance.
            const float t = static_cast<float>(k) / static_cast<float>(c.count);
            director_->queueTouchMove(kFinger, a + (b - a) * t);
            frame();
        }
        director_->queueTouchUp(kFinger, b);
        frame();
        return {};
    case Op::Rub: {
        if (Failure f = touchPoint(c.a, a)) return f;
        // Eight design points in frame pixels. Around x = 100 at scale 1 the moves go to 108, 92,
        // 108 and so on. No down or up is queued here, so the script has to press and release
        // itself.
        const float side = 8 * director_->scaleX();
        for (int k = 0; k < c.count && !ended(); ++k) {
            director_->queueTouchMove(kFinger, {a.x + (k % 2 == 0 ? side : -side), a.y});
            frame();
        }
        return {};
    }
    case Op::Back:
        director_->queueKeyReleased(sol::KeyCode::Back);
        frame();
        return {};
    case Op::Background:
        events_.print("background");
        applicationSlot()->applicationDidEnterBackground();
        return {};
    case Op::Foreground:
        events_.print("foreground");
        applicationSlot()->applicationWillEnterForeground();
        return {};
    case Op::Java: {
        events_.print("java " + c.text);
        // The Java side calls in on its own thread; the runner waits as the caller would. A
        // build without threads (the browser's) has the page call in on its one thread.
        if constexpr (sol::kThreads) {
            // Capturing c by reference is sound because join() waits for the thread before this
            // case ends. It also means that the call has returned before the next script line
            // starts.
            std::thread javaSide([&c] { handleNativeCall(c.text); });
            javaSide.join();
        } else {
            handleNativeCall(c.text);
        }
        // No frame runs for this command, so a scene change made by the call is looked for here.
        noticeScene();
        return {};
    }
    case Op::LevelUp: {
        // What an activity's last task does, so the popup can be reached before the tasks are
        // played through.
        ActivityFrame* activity = runningActivity();
        if (!activity)
            return "level-up: the running scene " + sceneClass(director_->runningScene()) +
                   " is no activity";
        events_.print("level-up");
        activity->showLevelUp();
        return {};
    }
    case Op::Shot: {
        // An absolute name, or any name when no shots folder is set, is used as given. With the
        // folder "out", "menu.png" is written to out/menu.png.
        const fs::path file = options_.shots.empty() || fs::path(c.name).is_absolute()
                                  ? fs::path(c.name)
                                  : fs::path(options_.shots) / c.name;
        if (!shoot(file.string())) return "shot: could not write " + file.string();
        events_.print("shot " + file.string());
        ++shots_;
        return {};
    }
    case Op::Mark:
        events_.mark();
        markLine_ = c.line;
        return {};
    case Op::AllowAssetProblems:
        // Covers the whole run, problems logged earlier included, because run() tests it only
        // after the last command.
        allowProblems_ = true;
        return {};
    default:
        return expect(c);
    }
}

// The session is destroyed on return, so the game and any temporary folder are gone by the time
// the caller has the outcome.
Outcome runScript(const Script& script, const Options& options) {
    Session session(script, options);
    return session.run();
}

} // namespace lagovine::runner
