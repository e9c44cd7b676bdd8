// The same picture, only sharper: each scene's first frame drawn at density 2 and shrunk to the
// design's size is the density-1 frame (the layout did not move), and it holds more fine
// detail than the density-1 frame stretched to its size.
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Policy.h"
#include "game/menus/Splash.h"
#include "tests/support/GameFixture.h"

#include <cmath>
#include <cstdlib>

namespace lagovine::test {
namespace {

// Channels of a frame, one plane of floats each, so frames of any size compare alike.
struct Planes {
    int width = 0, height = 0;
    std::vector<float> c[3];
    [[nodiscard]] float at(int ch, int x, int y) const {
        return c[ch][static_cast<size_t>(y) * width + x];
    }
};

Planes planesOf(const sol::Renderer& r) {
    Planes p{r.width(), r.height(), {}};
    for (int ch = 0; ch < 3; ++ch) {
        p.c[ch].resize(static_cast<size_t>(p.width) * p.height);
        for (int i = 0; i < p.width * p.height; ++i)
            p.c[ch][i] = static_cast<float>(r.pixels()[i] >> (16 - 8 * ch) & 0xff);
    }
    return p;
}

// Each 2 x 2 block averaged: what the screen shows of a density-2 frame at the design's size.
Planes halved(const Planes& p) {
    Planes h{p.width / 2, p.height / 2, {}};
    for (int ch = 0; ch < 3; ++ch) {
        h.c[ch].resize(static_cast<size_t>(h.width) * h.height);
        for (int y = 0; y < h.height; ++y)
            for (int x = 0; x < h.width; ++x)
                h.c[ch][static_cast<size_t>(y) * h.width + x] =
                    (p.at(ch, 2 * x, 2 * y) + p.at(ch, 2 * x + 1, 2 * y) +
                     p.at(ch, 2 * x, 2 * y + 1) + p.at(ch, 2 * x + 1, 2 * y + 1)) /
                    4;
    }
    return h;
}

// Stretched twice each way, bilinearly between pixel centres: a sharp density-1 edge becomes
// a soft one of two pixels, as a stretched frame shows it.
Planes doubled(const Planes& p) {
    Planes d{p.width * 2, p.height * 2, {}};
    auto tap = [&](int ch, float x, float y) {
        const float fx = std::clamp(x, 0.0f, p.width - 1.0f),
                    fy = std::clamp(y, 0.0f, p.height - 1.0f);
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
        const float ax = fx - x0, ay = fy - y0;
        return (p.at(ch, x0, y0) * (1 - ax) + p.at(ch, x1, y0) * ax) * (1 - ay) +
               (p.at(ch, x0, y1) * (1 - ax) + p.at(ch, x1, y1) * ax) * ay;
    };
    for (int ch = 0; ch < 3; ++ch) {
        d.c[ch].resize(static_cast<size_t>(d.width) * d.height);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                d.c[ch][static_cast<size_t>(y) * d.width + x] =
                    tap(ch, (x + 0.5f) / 2 - 0.5f, (y + 0.5f) / 2 - 0.5f);
    }
    return d;
}

struct Difference {
    double mean = 0;     // per channel, over the frame
    double farShare = 0; // the share of pixels with a channel off by more than kFar
};
constexpr float kFar = 64;

Difference difference(const Planes& a, const Planes& b) {
    Difference d;
    size_t far = 0;
    for (size_t i = 0; i < a.c[0].size(); ++i) {
        float worst = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const float e = std::abs(a.c[ch][i] - b.c[ch][i]);
            d.mean += e;
            worst = std::max(worst, e);
        }
        far += worst > kFar;
    }
    d.mean /= 3.0 * static_cast<double>(a.c[0].size());
    d.farShare = static_cast<double>(far) / static_cast<double>(a.c[0].size());
    return d;
}

// Fine detail: the mean squared step between neighbouring pixels. A blurred edge spreads the
// same step over more pixels and so counts less.
double detail(const Planes& p) {
    double sum = 0;
    for (int ch = 0; ch < 3; ++ch)
        for (int y = 0; y + 1 < p.height; ++y)
            for (int x = 0; x + 1 < p.width; ++x) {
                const float v = p.at(ch, x, y);
                const float dx = p.at(ch, x + 1, y) - v, dy = p.at(ch, x, y + 1) - v;
                sum += dx * dx + dy * dy;
            }
    return sum / (3.0 * p.width * p.height);
}

struct SceneCase {
    const char* name;
    std::unique_ptr<sol::Scene> (*make)();
};

class DensityFramesTest : public GameTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    // The scene's first frame in a fresh game at the density.
    Planes firstFrame(int density) {
        reopenDirector();
        director_->textures().setDensity(density);
        runFirst(GetParam().make());
        const sol::Size size = sol::framePixels(director_->designSize(), density);
        sol::Renderer renderer(static_cast<int>(size.width), static_cast<int>(size.height));
        renderer.setDesignSize(director_->designSize());
        renderer.drawFrame(*director_);
        return planesOf(renderer);
    }
};

TEST_P(DensityFramesTest, FirstFrameAtDensityTwoIsTheSamePictureOnlySharper) {
    const Planes one = firstFrame(1);
    const Planes two = firstFrame(2);
    ASSERT_EQ(two.width, 2 * one.width);
    ASSERT_EQ(two.height, 2 * one.height);

    // Shrunk, the same picture: only edges differ, by their anti-aliasing.
    const Difference d = difference(halved(two), one);
    EXPECT_LT(d.mean, 1.0) << "mean difference per channel";
    EXPECT_LT(d.farShare, 0.001) << "share of pixels far apart";

    const double sharp = detail(two), stretched = detail(doubled(one));
    if (detail(one) == 0) {
        EXPECT_EQ(sharp, 0); // nothing drawn yet at either density
        return;
    }
    EXPECT_GT(sharp, 1.3 * stretched) << "detail at 2: " << sharp << ", 1 stretched: " << stretched;
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, DensityFramesTest,
    ::testing::Values(SceneCase{"Policy", &Policy::createScene},
                      SceneCase{"Splash", &Splash::createScene},
                      SceneCase{"MainMenu", &MainMenu::createScene},
                      SceneCase{"Selection", &GamePlaySceneSelection::createScene},
                      SceneCase{"Cleaning", &GamePlaySceneCleaning::createScene},
                      SceneCase{"JuiceMaking", &GamePlaySceneJuiceMaking::createScene},
                      SceneCase{"Injuries", &GamePlaySceneinjuries::createScene},
                      SceneCase{"DressUp", &GamePlaySceneDressUp::createScene},
                      SceneCase{"NailSalon", &GamePlaySceneNailSalon::createScene},
                      SceneCase{"SunBathing", &GamePlaySceneSunBathing::createScene}),
    [](const auto& scene) { return std::string(scene.param.name); });

} // namespace
} // namespace lagovine::test
