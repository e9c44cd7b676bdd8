// Composes the same frames with our renderer (scene graph and all), with bare pixman calls
// prepared in advance, and with SDL2's software renderer, then prints the median ratios; then
// the busiest frame of every built scene in the asset pack, drawn with our renderer and stepped
// without drawing. `--loops simd` draws everything with the four-pixel span loops (SSE2 on x86).
#include "bench/BenchFrames.h"
#include "bench/SceneFrames.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Director.h"
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>

#include <time.h>

namespace {

constexpr int kW = 960, kH = 640;
const int kCounts[] = {20, 60, 200};
// The frames compared: the game-like discs, and the neutral scene of pictures of every shape.
enum FrameKind { kDiscs = 0, kNeutral = 1 };
const char* const kKindNames[] = {"discs", "neutral"};

// With --frames DIR, each scene's frame is also written there, to see what was measured.
std::string& framesFolder() {
    // Shared between main, which sets it while reading the arguments, and BM_Scene, which reads it
    // after its loop; empty means no frames are written.
    static std::string folder;
    return folder;
}

// With --loops simd, every renderer here draws with its four-pixel span loops (SSE2 on x86: what
// older processors and the browser run), with portable in plain C++; best by default.
sol::compose::Loop& chosenLoops() {
    static sol::compose::Loop loops = sol::compose::Loop::Best;
    return loops;
}

bench::Frame frameFor(const benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(1));
    return state.range(0) == kNeutral ? bench::makeNeutralFrame(sprites)
                                      : bench::makeFrame(sprites);
}

// Pictures written once to a temporary asset folder, so sprites load them as the game does.
class AssetFolder {
public:
    // mkdtemp replaces the X's inside pattern itself, so pattern holds the real name afterwards.
    // On failure path_ stays empty, and main stops on that before any benchmark runs.
    AssetFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lagovine-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code form does not throw, as a destructor must not. The empty check keeps a folder
    // that was never made from being removed.
    ~AssetFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, and while the other still uses it.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Made on the first call, which main does as its check, and removed with its pictures when the
// program exits normally.
AssetFolder& assets() {
    static AssetFolder folder;
    return folder;
}

void BM_Ours(benchmark::State& state) {
    const bench::Frame frame = frameFor(state);
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    director.files().setAssetRoot(assets().path());
    std::vector<std::string> names;
    for (const auto& p : frame.pictures) {
        names.push_back(kKindNames[state.range(0)] + std::string("-") + p->name + ".png");
        sol::writePng(assets().path() + "/" + names.back(), p->width, p->height, p->pixels);
    }
    auto scene = sol::Scene::create();
    scene->addChild(sol::Sprite::create(names[0]))->setPosition(kW / 2.0f, kH / 2.0f);
    for (const bench::SpriteSpec& s : frame.sprites) {
        sol::Sprite* sprite = scene->addChild(sol::Sprite::create(names[s.picture]));
        sprite->setPosition(s.position);
        sprite->setScale(s.scale);
        sprite->setRotation(s.rotation);
        sprite->setOpacity(s.opacity);
        sprite->setColor(s.tint);
    }
    director.runWithScene(std::move(scene));
    sol::Renderer renderer(kW, kH);
    renderer.setWorkers(0); // one core, as the others
    renderer.setLoops(chosenLoops());
    for (auto _ : state) {
        renderer.damageAll(); // a whole frame each time, not just what changed
        renderer.drawFrame(director);
        benchmark::DoNotOptimize(renderer.pixels()[kW * kH / 2]);
        benchmark::ClobberMemory();
    }
    if (!framesFolder().empty())
        renderer.savePng(framesFolder() + "/" + kKindNames[state.range(0)] + "-" +
                         std::to_string(state.range(1)) + ".png");
}

// The scene at its busiest, every emitter running for a second: the most it ever draws;
// returns its emitters.
std::vector<sol::ParticleEmitter*>
runBusiest(sol::Director& director, const bench::SceneSpec& entry, const std::string& root) {
    // The search paths must be set before busiestScene and the emitters look for their files.
    bench::addGameSearchPaths(director, root);
    std::unique_ptr<sol::Scene> scene = bench::busiestScene(entry);
    std::vector<sol::ParticleEmitter*> emitters;
    for (const bench::EmitterSpec& e : entry.emitters) {
        sol::ParticleEmitter* emitter = scene->addChild(sol::ParticleEmitter::create(e.file), 10);
        emitter->setPosition(e.position);
        emitter->resetSystem();
        // A borrowed pointer: the scene owns the emitter, and moving the scene's unique_ptr does
        // not change the address. The result is valid only while the director keeps this scene.
        emitters.push_back(emitter);
    }
    director.runWithScene(std::move(scene));
    // 30 steps of 1/30 s make the one second that fills the emitters.
    for (int i = 0; i < 30; ++i)
        director.stepFrame(1.0 / 30);
    return emitters;
}

// The scene's busiest frame with pictures and frame at a density (960 x 640 at 1); with
// lowerDensities false every picture is sampled at the frame's density, even where shrunk.
void BM_Scene(benchmark::State& state, const bench::SceneSpec* entry, std::string root, int density,
              bool lowerDensities) {
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    director.textures().setDensity(density);
    const std::vector<sol::ParticleEmitter*> emitters = runBusiest(director, *entry, root);
    size_t particles = 0;
    for (const sol::ParticleEmitter* e : emitters)
        particles += e->particleCount();
    const sol::Size size = sol::framePixels(director.designSize(), density);
    sol::Renderer renderer(static_cast<int>(size.width), static_cast<int>(size.height));
    renderer.setDesignSize(director.designSize());
    renderer.setWorkers(0); // one core
    renderer.setLowerDensities(lowerDensities);
    renderer.setLoops(chosenLoops());
    for (auto _ : state) {
        renderer.damageAll(); // a whole frame each time, not just what changed
        renderer.drawFrame(director);
        benchmark::DoNotOptimize(renderer.pixels()[renderer.width() * renderer.height() / 2]);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(particles);
    if (!framesFolder().empty())
        renderer.savePng(framesFolder() + "/" + entry->name +
                         (density > 1 ? "@" + std::to_string(density) + "x" : "") +
                         (lowerDensities ? "" : "-own") + ".png");
}

// A memcpy of the frame at a density: what the scenes' frames there are measured against.
void BM_FrameMemcpy(benchmark::State& state, int density) {
    const size_t n = static_cast<size_t>(kW * density) * static_cast<size_t>(kH * density);
    std::vector<uint32_t> from(n, 0xff336699), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * 4);
        benchmark::DoNotOptimize(to[n / 2]);
        benchmark::ClobberMemory();
    }
}

// The same scene drawn again at a density with nothing changed: what the renderer does to find
// that out, and no pixel composed. With `elsewhere`, a node that draws nothing moves each
// frame, so the scene counts a change and the frame is recorded and compared with the last.
void BM_SceneUnchanged(benchmark::State& state, const bench::SceneSpec* entry, std::string root,
                       int density, bool elsewhere) {
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    director.textures().setDensity(density);
    runBusiest(director, *entry, root);
    sol::Node* nudged = director.sceneToDraw()->addChild(std::make_unique<sol::Node>());
    const sol::Size size = sol::framePixels(director.designSize(), density);
    sol::Renderer renderer(static_cast<int>(size.width), static_cast<int>(size.height));
    renderer.setDesignSize(director.designSize());
    renderer.setWorkers(0);
    renderer.setLoops(chosenLoops());
    renderer.drawFrame(director);
    float x = 0;
    for (auto _ : state) {
        if (elsewhere) nudged->setPosition(x = 1 - x, 0);
        renderer.drawFrame(director);
        benchmark::DoNotOptimize(renderer.damage().size());
        benchmark::ClobberMemory();
    }
}

// The heaviest frame there is: a fade at density 2 (1920 x 1280) over the busiest scene, with
// another coming, composed whole on one thread and in bands on 1 + 3 threads: with each thread
// held to its own share of the bands (so its processor time is its share's, whatever else the
// machine runs), and as the game composes, threads done with their share taking from the
// others'. Runs alternate; prints the medians of the one-thread frame's processor time, of the
// longest thread's share of the banded ones and of the banded frame's wall time.
void benchFade(const std::string& root, int runs) {
    const auto& specs = bench::sceneSpecs();
    const auto heaviest = std::find_if(
        specs.begin(), specs.end(), [](const bench::SceneSpec& s) { return s.name == "dress-up"; });
    if (heaviest == specs.end()) return;
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    runBusiest(director, *heaviest, root);
    director.replaceScene(bench::busiestScene(specs.front()));
    for (int i = 0; i < 4; ++i)
        director.stepFrame(1.0 / 30);
    sol::Renderer one(2 * kW, 2 * kH), shares(2 * kW, 2 * kH), banded(2 * kW, 2 * kH);
    for (sol::Renderer* r : {&one, &shares, &banded}) {
        r->setDesignSize({static_cast<float>(kW), static_cast<float>(kH)});
        r->setLoops(chosenLoops());
    }
    one.setWorkers(0);
    shares.setWorkers(3);
    shares.setBandTaking(false);
    banded.setWorkers(3);
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    std::vector<double> single, longestShare, longest, wall;
    auto longestOf = [](const sol::Renderer& r) {
        const std::vector<double>& bands = r.bandSeconds();
        return bands.empty() ? 0 : *std::max_element(bands.begin(), bands.end()) * 1e3;
    };
    for (int i = 0; i < runs; ++i) {
        one.damageAll();
        const double start = cpu();
        one.drawFrame(director);
        single.push_back(cpu() - start);
        shares.damageAll();
        shares.drawFrame(director);
        longestShare.push_back(longestOf(shares));
        banded.damageAll();
        const auto w0 = std::chrono::steady_clock::now();
        banded.drawFrame(director);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0)
                .count());
        longest.push_back(longestOf(banded));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("fade at density 2 (black %d), medians of %d: one thread %.2f ms; on 4 threads "
                "the longest own share %.2f ms (%.2f of one thread); taking from each other the "
                "longest %.2f ms (%.2f), wall %.2f ms\n",
                director.fadeBlack(), runs, median(single), median(longestShare),
                median(longestShare) / median(single), median(longest),
                median(longest) / median(single), median(wall));
}

// One frame's work without drawing (input, schedules, actions, timelines, particles), with a
// finger dragged across the screen as the activities' tools are.
void BM_SceneStep(benchmark::State& state, const bench::SceneSpec* entry, std::string root) {
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    runBusiest(director, *entry, root);
    // One touch goes down before the loop and is never lifted, so each move below carries on the
    // same drag under id 1.
    director.queueTouchDown(1, {480, 320});
    float x = 0;
    for (auto _ : state) {
        // Moves 4 units a step: 4, 8 and so on up to 960 after 240 steps, then back to 0, so the
        // finger stays within the screen's width however many iterations are run.
        x = x >= kW ? 0 : x + 4;
        director.queueTouchMove(1, {x, 320});
        director.stepFrame(1.0 / 30);
    }
}

// Widens 8 bits to 16 by multiplying with 257, which maps 255 to exactly 65535 and 128 to 32896.
// The colour is not premultiplied here, so a caller with alpha below 255 would have to do that
// first.
pixman_color_t color16(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto w = [](uint8_t v) { return static_cast<uint16_t>(v * 257); };
    return {w(r), w(g), w(b), w(a)};
}

// The floor of a frame's fixed cost: the opaque full-screen background drawn by our renderer
// (scene graph and all) against a plain copy of the framebuffer.
void BM_FullScreenCopy(benchmark::State& state) {
    const bench::Frame frame = bench::makeFrame(0);
    const sol::Image& bg = *frame.pictures[0];
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    director.files().setAssetRoot(assets().path());
    sol::writePng(assets().path() + "/fullscreen.png", bg.width, bg.height, bg.pixels);
    auto scene = sol::Scene::create();
    scene->addChild(sol::Sprite::create("fullscreen.png"))->setPosition(kW / 2.0f, kH / 2.0f);
    director.runWithScene(std::move(scene));
    sol::Renderer renderer(kW, kH);
    renderer.setWorkers(0); // one core
    renderer.setLoops(chosenLoops());
    for (auto _ : state) {
        renderer.damageAll(); // a whole frame each time, not just what changed
        renderer.drawFrame(director);
        benchmark::DoNotOptimize(renderer.pixels()[kW * kH / 2]);
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy(benchmark::State& state) {
    const bench::Frame frame = bench::makeFrame(0);
    const sol::Pixels& from = frame.pictures[0]->pixels;
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to[kW * kH / 2]);
        benchmark::ClobberMemory();
    }
}

constexpr int kDensities[] = {1, 2, 3};
// Densities at which a frame with nothing changed is set against a whole one.
constexpr int kUnchangedDensities[] = {1, 2};

std::string sceneKey(const std::string& name, int density, bool lowerDensities = true) {
    return std::string(lowerDensities ? "scene@" : "scene-own@") + std::to_string(density) + "/" +
           name;
}

std::string unchangedKey(const std::string& name, int density) {
    return "unchanged@" + std::to_string(density) + "/" + name;
}

// One prepared composite call. A null mask means full opacity, and original and tint are either
// both set or both null. The images are released at the end of BM_Pixman, not by this struct, so
// copying it into the list is harmless.
struct PixmanDraw {
    pixman_image_t* source = nullptr;
    pixman_image_t* mask = nullptr;
    // A tinted picture: each frame, original times the tint (a component-alpha solid) into
    // source, then source drawn; pixman has no tint of its own in one pass.
    pixman_image_t* original = nullptr;
    pixman_image_t* tint = nullptr;
    int srcX = 0, srcY = 0, x = 0, y = 0, w = 0, h = 0;
};

void BM_Pixman(benchmark::State& state) {
    const bench::Frame frame = frameFor(state);
    std::vector<uint32_t> target(kW * kH);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, target.data(), kW * 4);
    std::vector<PixmanDraw> draws;
    const sol::Image& bg = *frame.pictures[0];
    draws.push_back(
        {pixman_image_create_bits(PIXMAN_a8r8g8b8, bg.width, bg.height,
                                  const_cast<uint32_t*>(bg.pixels.data()), bg.width * 4),
         nullptr, nullptr, nullptr, 0, 0, 0, 0, kW, kH});
    for (const bench::SpriteSpec& s : frame.sprites) {
        const sol::Image& p = *frame.pictures[s.picture];
        uint32_t* bits = const_cast<uint32_t*>(p.pixels.data());
        PixmanDraw d;
        if (s.tint != sol::Color3{}) {
            d.original =
                pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, bits, p.width * 4);
            const pixman_color_t t = color16(s.tint.r, s.tint.g, s.tint.b, 255);
            d.tint = pixman_image_create_solid_fill(&t);
            pixman_image_set_component_alpha(d.tint, 1);
            d.source = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, nullptr, 0);
        } else {
            d.source =
                pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, bits, p.width * 4);
        }
        if (s.opacity < 255) {
            const pixman_color_t a{0, 0, 0, static_cast<uint16_t>(s.opacity * 257)};
            d.mask = pixman_image_create_solid_fill(&a);
        }
        // Screen position of the centre; the picture turns and scales about it.
        const double cx = s.position.x, cy = kH - s.position.y;
        const double half = p.width / 2.0 * s.scale * std::numbers::sqrt2;
        d.x = std::max(0, static_cast<int>(cx - half) - 1);
        d.y = std::max(0, static_cast<int>(cy - half) - 1);
        d.w = std::min(kW, static_cast<int>(cx + half) + 2) - d.x;
        d.h = std::min(kH, static_cast<int>(cy + half) + 2) - d.y;
        if (s.scale == 1 && s.rotation == 0) {
            d.srcX = d.x - static_cast<int>(cx - p.width / 2.0);
            d.srcY = d.y - static_cast<int>(cy - p.height / 2.0);
        } else {
            pixman_f_transform f;
            pixman_f_transform_init_translate(&f, -cx, -cy);
            const double rad = -s.rotation * std::numbers::pi / 180;
            pixman_f_transform_rotate(&f, nullptr, std::cos(rad), std::sin(rad));
            pixman_f_transform_scale(&f, nullptr, 1 / s.scale, 1 / s.scale);
            pixman_f_transform_translate(&f, nullptr, p.width / 2.0, p.height / 2.0);
            pixman_transform t;
            pixman_transform_from_pixman_f_transform(&t, &f);
            pixman_image_set_transform(d.source, &t);
            pixman_image_set_filter(d.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            d.srcX = d.x;
            d.srcY = d.y;
        }
        if (d.w > 0 && d.h > 0) draws.push_back(d);
    }
    for (auto _ : state) {
        std::fill(target.begin(), target.end(), 0xff000000);
        bool first = true;
        for (const PixmanDraw& d : draws) {
            if (d.original)
                pixman_image_composite32(PIXMAN_OP_SRC, d.original, d.tint, d.source, 0, 0, 0, 0, 0,
                                         0, pixman_image_get_width(d.source),
                                         pixman_image_get_height(d.source));
            pixman_image_composite32(first ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, d.source, d.mask, dest,
                                     d.srcX, d.srcY, 0, 0, d.x, d.y, d.w, d.h);
            first = false;
        }
        benchmark::DoNotOptimize(target[kW * kH / 2]);
        benchmark::ClobberMemory();
    }
    for (PixmanDraw& d : draws) {
        for (pixman_image_t* image : {d.source, d.mask, d.original, d.tint})
            if (image) pixman_image_unref(image);
    }
    pixman_image_unref(dest);
}

// SDL blends straight (not premultiplied) colour.
SDL_Surface* straightSurface(const sol::Image& p) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < p.height; ++y) {
        // The pitch is in bytes and can be larger than width * 4, so the row is found through a
        // byte pointer.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < p.width; ++x) {
            const uint32_t px = p.pixels[y * p.width + x];
            const uint32_t a = px >> 24;
            // Undoes the premultiplying with rounding: c = 100 at a = 128 gives 25564 / 128 = 199.
            // Alpha 0 returns 0 and avoids the division by zero.
            auto un = [a](uint32_t c) {
                return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0;
            };
            row[x] = a << 24 | un(px >> 16 & 0xff) << 16 | un(px >> 8 & 0xff) << 8 | un(px & 0xff);
        }
    }
    return s;
}

void BM_Sdl(benchmark::State& state) {
    const bench::Frame frame = frameFor(state);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (target) SDL_FreeSurface(target);
        return;
    }
    std::vector<SDL_Texture*> textures;
    for (const auto& p : frame.pictures) {
        SDL_Surface* s = straightSurface(*p);
        textures.push_back(SDL_CreateTextureFromSurface(renderer, s));
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureScaleMode(textures[0], SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer, textures[0], nullptr, nullptr);
        for (const bench::SpriteSpec& s : frame.sprites) {
            SDL_Texture* t = textures[s.picture];
            const sol::Image& p = *frame.pictures[s.picture];
            // The discs keep SDL's nearest copy for plain sprites; the neutral scene is linear.
            const bool plain = s.scale == 1 && s.rotation == 0 && state.range(0) == kDiscs;
            SDL_SetTextureScaleMode(t, plain ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_SetTextureAlphaMod(t, s.opacity);
            SDL_SetTextureColorMod(t, s.tint.r, s.tint.g, s.tint.b);
            const float w = p.width * s.scale, h = p.height * s.scale;
            const SDL_FRect dst{s.position.x - w / 2, kH - s.position.y - h / 2, w, h};
            SDL_RenderCopyExF(renderer, t, nullptr, &dst, s.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(static_cast<uint32_t*>(target->pixels)[kW * kH / 2]);
        benchmark::ClobberMemory();
    }
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Keeps the medians, to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Still prints the usual table, then picks the median out of the aggregates. It is filed by
    // benchmark name and argument text, such as "ours" and "20"; a benchmark without arguments
    // gets an empty key. The time is in the unit the benchmark was registered with.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name][r.run_name.args] = r.GetAdjustedCPUTime();
    }
    std::map<std::string, std::map<std::string, double>> medians;
};

} // namespace

int main(int argc, char** argv) {
    // `./lagovine bench` names the asset pack for the scene frames; the others are made here.
    std::string assetRoot;
    bool interleavingGiven = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assetRoot = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            framesFolder() = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--loops") == 0 && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "best") {
                chosenLoops() = sol::compose::Loop::Best;
            } else if (name == "simd") {
                chosenLoops() = sol::compose::Loop::Simd;
            } else if (name == "portable") {
                chosenLoops() = sol::compose::Loop::Portable;
            } else {
                std::fprintf(stderr,
                             "lagovine-bench: --loops wants best, simd or portable, got \"%s\"\n",
                             name.c_str());
                return 2;
            }
            continue;
        }
        if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0)
            interleavingGiven = true;
        args.push_back(argv[i]);
    }
    // Runs interleaved, so a busy machine slows every renderer alike and the ratios hold.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven) args.push_back(interleave);
    int count = static_cast<int>(args.size());
    if (assets().path().empty()) {
        std::fprintf(stderr, "lagovine-bench: cannot make a temporary folder\n");
        return 1;
    }
    for (const auto& [name, fn] :
         {std::pair{"ours", &BM_Ours}, {"pixman", &BM_Pixman}, {"sdl", &BM_Sdl}}) {
        for (int kind : {kDiscs, kNeutral})
            for (int n : kCounts)
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({kind, n})
                    ->Unit(benchmark::kMillisecond)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
    }
    for (const auto& [name, fn] :
         {std::pair{"fullscreen/ours", &BM_FullScreenCopy}, {"fullscreen/memcpy", &BM_Memcpy}})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    std::vector<std::string> scenes, missing;
    if (!assetRoot.empty()) {
        for (const int density : kDensities)
            benchmark::RegisterBenchmark(("memcpy@" + std::to_string(density)).c_str(),
                                         &BM_FrameMemcpy, density)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        sol::Director probe(std::make_unique<sol::RecordingAudio>(),
                            std::make_unique<sol::QuietPlatform>());
        bench::addGameSearchPaths(probe, assetRoot);
        for (const bench::SceneSpec& entry : bench::sceneSpecs()) {
            const bool built = bench::inPack(entry, probe);
            (built ? scenes : missing).push_back(entry.name);
            if (!built) continue;
            for (const int density : kDensities)
                for (const bool lower : {true, false}) {
                    if (!lower && density == 1) continue; // nothing below 1x
                    benchmark::RegisterBenchmark(sceneKey(entry.name, density, lower).c_str(),
                                                 &BM_Scene, &entry, assetRoot, density, lower)
                        ->Unit(benchmark::kMillisecond)
                        ->Repetitions(5)
                        ->ReportAggregatesOnly(true);
                }
            benchmark::RegisterBenchmark(("step/" + entry.name).c_str(), &BM_SceneStep, &entry,
                                         assetRoot)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
            for (const int density : kUnchangedDensities)
                benchmark::RegisterBenchmark(unchangedKey(entry.name, density).c_str(),
                                             &BM_SceneUnchanged, &entry, assetRoot, density, false)
                    ->Unit(benchmark::kMicrosecond)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
            benchmark::RegisterBenchmark(("recorded/" + entry.name).c_str(), &BM_SceneUnchanged,
                                         &entry, assetRoot, 1, true)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& m = reporter.medians;
    // Processor time: on a shared machine, wall time also counts whoever else ran on the core.
    std::printf("\nmedians of processor time (ms) and ratios, one core:\n");
    std::printf("%-20s %9s %9s %9s %12s %12s\n", "frame", "ours", "pixman", "sdl", "ours/pixman",
                "sdl/ours");
    for (int kind : {kDiscs, kNeutral})
        for (int n : kCounts) {
            const std::string key = std::to_string(kind) + "/" + std::to_string(n);
            const double ours = m["ours"][key], pix = m["pixman"][key], sdl = m["sdl"][key];
            if (ours <= 0 || pix <= 0 || sdl <= 0) continue;
            const std::string label = std::string(kKindNames[kind]) + " " + std::to_string(n);
            std::printf("%-20s %9.3f %9.3f %9.3f %12.2f %12.2f\n", label.c_str(), ours, pix, sdl,
                        ours / pix, sdl / ours);
        }
    if (const double ours = m["fullscreen/ours"][""], copy = m["fullscreen/memcpy"][""];
        ours > 0 && copy > 0)
        std::printf("%-20s %9.1f us, a memcpy of the framebuffer %.1f us: %.2f x\n",
                    "opaque full screen", ours, copy, ours / copy);
    // At density k the frame is k*960 x k*640: each draw against a memcpy of that frame, and a
    // frame with nothing changed against the whole frame at its density.
    if (!scenes.empty()) {
        std::printf("%-20s %10s", "scene", "step (us)");
        for (const int density : kDensities)
            std::printf("  %7s %-10s", ("at " + std::to_string(density)).c_str(), "(x memcpy)");
        for (const int density : kUnchangedDensities)
            std::printf("  %-22s",
                        ("unchanged at " + std::to_string(density) + " (us, of whole)").c_str());
        std::printf("  %-22s", "recorded at 1 (us, of whole)");
        std::printf("\n%-20s %10s", "memcpy of the frame", "");
        for (const int density : kDensities)
            std::printf("  %7.3f %-10s", m["memcpy@" + std::to_string(density)][""], "");
        std::printf("\n");
    }
    for (const std::string& name : scenes) {
        std::printf("%-20s %10.1f", name.c_str(), m["step/" + name][""]);
        for (const int density : kDensities) {
            const double draw = m[sceneKey(name, density)][""];
            const double copy = m["memcpy@" + std::to_string(density)][""];
            std::printf("  %7.3f (%5.2f x)  ", draw, copy > 0 ? draw / copy : 0.0);
        }
        for (const int density : kUnchangedDensities) {
            const double same = m[unchangedKey(name, density)][""];
            const double whole = m[sceneKey(name, density)][""] * 1e3; // us
            std::printf("  %8.3f (%8.5f)       ", same, whole > 0 ? same / whole : 0.0);
        }
        const double recorded = m["recorded/" + name][""], whole = m[sceneKey(name, 1)][""] * 1e3;
        std::printf("  %8.2f (%8.5f)", recorded, whole > 0 ? recorded / whole : 0.0);
        std::printf("\n");
    }
    // What sampling shrunk pictures from the pack's lower densities saves: the same frames
    // with every picture at the frame's density.
    if (!scenes.empty()) {
        std::printf("\n%-20s", "own density only");
        for (const int density : {2, 3})
            std::printf("  %7s %-10s %-8s", ("at " + std::to_string(density)).c_str(), "(x memcpy)",
                        "(lower)");
        std::printf("\n");
    }
    for (const std::string& name : scenes) {
        std::printf("%-20s", name.c_str());
        for (const int density : {2, 3}) {
            const double own = m[sceneKey(name, density, false)][""];
            const double lower = m[sceneKey(name, density)][""];
            const double copy = m["memcpy@" + std::to_string(density)][""];
            std::printf("  %7.3f (%5.2f x)  %5.2f x  ", own, copy > 0 ? own / copy : 0.0,
                        own > 0 ? lower / own : 0.0);
        }
        std::printf("\n");
    }
    if (!scenes.empty()) benchFade(assetRoot, 41);
    for (const std::string& name : missing)
        std::printf("%-20s not in the asset pack\n", name.c_str());
    if (assetRoot.empty()) std::printf("(no --assets DIR: scene frames left out)\n");
    return 0;
}
