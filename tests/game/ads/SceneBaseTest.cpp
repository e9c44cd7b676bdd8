// Banner scaling, the interstitial preload and the exit layer of the common scene base.
#include "engine/scene/Menu.h"
#include "game/ads/exitMenu.h"
#include "game/ads/loadAd.h"
#include "game/app/settings.h"
#include "tests/support/LayerFixture.h"

namespace lagovine::test {
namespace {

struct BannerCase {
    const char* what;
    bool scaleY, allowed;
    // Banner height in pixels. With scaleY set, the expected scale is 1 - adData / frameHeight, so
    // 50 on 640 gives 0.921875; a zero height, or one above the frame's, leaves it at 1.
    int adData;
    float frameHeight;
    std::vector<std::string> sent;
    float scale; // expected vertical scale of the layer
    // True in the two shrinking cases, where the anchor must be (0, 0). Where the scale stays at
    // 1, the anchor must be something else.
    bool anchoredAtBottom;
};

class BannerScaling : public LayerTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerScaling, SqueezesOnlyUnderAKnownBanner) {
    const BannerCase& c = GetParam();
    director_->setFrameSize({c.frameHeight * 1.5f, c.frameHeight});
    settings::set(settings::scaleY, c.scaleY);
    settings::set(settings::bannerAllowed, c.allowed);
    settings::set(settings::adData, c.adData);
    Probe layer;
    // Forgets anything sent while the layer was built, so the names collected below come from
    // setSceneScale alone.
    java_.clear();
    layer.setSceneScale(&layer);
    std::vector<std::string> names;
    for (const auto& m : java_.sent())
        names.push_back(m.name);
    EXPECT_EQ(names, c.sent);
    EXPECT_FLOAT_EQ(layer.scaleY(), c.scale);
    EXPECT_EQ(layer.anchorPoint() == sol::Vec2(0, 0), c.anchoredAtBottom);
    if (c.allowed && !c.scaleY) {
        EXPECT_EQ(java_.sent().front().params, R"({"bundleid":"loadADMob"})");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerScaling,
    ::testing::Values(
        BannerCase{"nothing known, nothing allowed", false, false, 0, 640, {}, 1.0f, false},
        BannerCase{
            "allowed: asks for a banner", false, true, 0, 640, {"loadAdMobBanner"}, 1.0f, false},
        BannerCase{"100 px on 1280", true, false, 100, 1280, {"showAd"}, 0.921875f, true},
        BannerCase{"known wins over allowed", true, true, 50, 640, {"showAd"}, 0.921875f, true},
        BannerCase{"zero height", true, false, 0, 640, {"showAd"}, 1.0f, false},
        BannerCase{"taller than the screen", true, false, 700, 640, {"showAd"}, 1.0f, false}),
    [](const auto& p) {
        // Google Test accepts only letters, digits and underscores here, so "100 px on 1280"
        // becomes "100_px_on_1280". The cast matters because isalnum is undefined for negative
        // char values.
        std::string n = p.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LayerTest, BannerScaleIsLoggedWithTheJavaSideNumbers) {
    director_->setFrameSize({1920, 1280});
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 100);
    Probe layer;
    layer.setSceneScale(&layer);
    EXPECT_TRUE(logged("ad size form java 100.000000"));
    EXPECT_TRUE(logged("device scene height 1280"));
    EXPECT_TRUE(logged("scale of scene 0.921875"));
}

TEST_F(LayerTest, InterstitialPreloadSendsOneRequest) {
    Probe layer;
    java_.clear();
    layer.loadInterAd(&layer, nullptr);
    // Stops on a wrong count, because the checks below index the first message.
    ASSERT_EQ(java_.sent().size(), 1u);
    EXPECT_EQ(java_.sent()[0].name, "loadAdMobInterstitial");
    EXPECT_EQ(java_.sent()[0].params, R"({"bundleid":"loadADMob"})");
}

TEST_F(LayerTest, ExitLayerAppliesTheBannerScalingToItsScene) {
    director_->setFrameSize({960, 640});
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 64);
    Probe scene;
    java_.clear();
    auto exit = exitMenu::createExitMenu(nullptr, &scene);
    ASSERT_NE(exit, nullptr);
    // The scene passed in is what shrinks, to 1 - 64 / 640 = 0.9. The returned exit layer must
    // keep its own scale of 1.
    EXPECT_FLOAT_EQ(scene.scaleY(), 0.9f);
    EXPECT_EQ(java_.count("showAd"), 1);
    EXPECT_FLOAT_EQ(exit->scaleY(), 1.0f);
}

} // namespace
} // namespace lagovine::test
