// A frame with much damage is composed in bands on the renderer's workers: the same pixels as
// on one thread, frame after frame (also the ThreadSanitizer build's test of the pool).
#include "engine/render/Renderer.h"
#include "engine/render/WorkerPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace sol::test {
namespace {

TEST(WorkerPool, RunsEveryTaskOnceEachRound) {
    WorkerPool pool(3);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::atomic<int>> runs(37);
        pool.run(37, [&](int task, int worker) {
            EXPECT_GE(worker, 0);
            EXPECT_LE(worker, 3);
            runs[static_cast<size_t>(task)].fetch_add(1);
        });
        for (const auto& r : runs)
            ASSERT_EQ(r.load(), 1);
    }
}

// Each thread has its share of the tasks, but one held up (here the caller, in its first task)
// holds up no one: the others take what is left of its share.
TEST(WorkerPool, TheOthersTakeTheShareOfAThreadHeldUp) {
    WorkerPool pool(3);
    constexpr int kTasks = 40;
    std::atomic<int> done{0};
    bool heldUp = false, waitedInVain = false; // the caller's own
    pool.run(kTasks, [&](int, int worker) {
        if (worker == 0 && !heldUp) {
            heldUp = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (done.load() < kTasks - 1 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            waitedInVain = done.load() < kTasks - 1;
        }
        done.fetch_add(1);
    });
    EXPECT_EQ(done.load(), kTasks);
    EXPECT_FALSE(waitedInVain) << "the rest of the caller's share waited for the caller";
    double spent = 0;
    for (const double s : pool.seconds())
        spent += s;
    EXPECT_GT(spent, 0) << "the threads' processor time is measured";
}

// Without taking from each other, each thread runs its own share: every fourth task of four
// threads, from its own number on.
TEST(WorkerPool, EachThreadHasEveryNthTaskAsItsShare) {
    WorkerPool pool(3);
    pool.setTaking(false);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> ranOn(37);
        pool.run(37, [&](int task, int worker) { ranOn[static_cast<size_t>(task)].store(worker); });
        for (int task = 0; task < 37; ++task)
            ASSERT_EQ(ranOn[static_cast<size_t>(task)].load(), task % 4) << "task " << task;
    }
}

TEST(Bands, ManyThreadsComposeTheSamePixelsAsOne) {
    World w;
    std::vector<uint32_t> soft(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            soft[static_cast<size_t>(y) * 64 + x] =
                argb(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 90,
                     static_cast<uint8_t>((x + y) % 2 ? 255 : 120));
    w.picture("soft.png", 64, 48, soft);
    w.picture("bg.png", 960, 640, argb(30, 60, 90));
    auto s = Scene::create();
    Scene* scene = s.get();
    w.director->runWithScene(std::move(s));
    scene->addChild(Sprite::create("bg.png"))->setAnchorPoint({0, 0});
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 60; ++i) {
        Sprite* sp = scene->addChild(Sprite::create("soft.png"));
        sp->setPosition(static_cast<float>(i * 97 % 960), static_cast<float>(i * 61 % 640));
        sp->setRotation(static_cast<float>(i * 23 % 360));
        sp->setScale(0.5f + static_cast<float>(i % 7) * 0.3f);
        sp->setOpacity(static_cast<uint8_t>(255 - i * 2));
        sprites.push_back(sp);
    }
    Renderer one(1920, 1280), many(1920, 1280);
    one.setDesignSize({960, 640});
    many.setDesignSize({960, 640});
    one.setWorkers(0);
    many.setWorkers(3);
    for (int frame = 0; frame < 8; ++frame) {
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->setRotation(sprites[i]->rotation() + static_cast<float>(i % 5));
        w.director->stepFrame(1.0 / 30);
        one.drawFrame(*w.director);
        many.drawFrame(*w.director);
        ASSERT_TRUE(std::equal(one.pixels(), one.pixels() + 1920 * 1280, many.pixels()))
            << "frame " << frame;
    }
}

} // namespace
} // namespace sol::test
