/*
 * Runs the dress-up scene inside the game harness and turns wardrobe, slot and model numbers into
 * nodes, screen points and touches. SetUp gives the test its own writable folder and a fixed
 * random seed but builds no scene, so start() has to run before a helper that looks up a node. The
 * lookups read the live node tree at each call; dress() and switchModel() combine them with a wait
 * that outlasts the move they begin. colourAt() and near() stand apart and compare pixels.
 */
#include "tests/game/activities/dressup/DressUpFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"

#include <unistd.h>

#include <cstdlib>

namespace lagovine::test {
namespace {
constexpr const char* kWearPaths[8] = {
    "Girl1/MainBone/BodyBone/faceBone/HairBone/clip",     "Girl1/MainBone/ringB1/ring",
    "Girl1/MainBone/BodyBone/DressBone/dessupper",        "Girl1/MainBone/BodyDownBone/DressDown",
    "Girl2/MainBone/BodyBone/faceBone/HairBone/hairclip", "Girl2/MainBone/ringB/ring",
    "Girl2/MainBone/BodyBone/DressBone/Sprite_1",         "Girl2/MainBone/BodyDownBone/DressDown",
};
constexpr sol::Vec2 kSlots[3] = {{55, 421}, {55, 234}, {55, 69}};
} // namespace

void DressUpFixture::SetUp() {
    GameTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs apart. A parameterised test's name holds a slash, as in
    // ShowTheWardrobesPageAndWrap/0, so the path can be nested and create_directories makes each
    // level.
    writable_ = std::filesystem::temp_directory_path() /
                ("lagovine-dressup-" + std::to_string(getpid()) + "-" + info->name());
    std::filesystem::create_directories(writable_);
    director_->files().setWritablePath(writable_.string());
    std::srand(1);
}

void DressUpFixture::TearDown() {
    GameTest::TearDown();
    std::error_code ec;
    // With the error_code overload a failed delete is stored in ec instead of thrown, so it does
    // not disturb the test's result.
    std::filesystem::remove_all(writable_, ec);
}

void DressUpFixture::start() {
    runFirst(GamePlaySceneDressUp::createScene());
}

GamePlaySceneDressUp* DressUpFixture::scene() const {
    auto* s = layerOf<GamePlaySceneDressUp>(director_->runningScene());
    if (!s) ADD_FAILURE() << "no dress-up layer";
    return s;
}

sol::Vec2 DressUpFixture::wardrobe(int w) const {
    return at("btn" + std::to_string(w + 1));
}

sol::Sprite* DressUpFixture::wearTarget(int w) const {
    return dynamic_cast<sol::Sprite*>(node(kWearPaths[w]));
}

sol::Vec2 DressUpFixture::slot(int s) const {
    return node("grid")->convertToWorldSpace(kSlots[s]);
}

std::vector<std::string> DressUpFixture::shownThumbnails() const {
    std::vector<std::string> shown;
    const sol::Node* grid = node("grid");
    // Going slot by slot gives top-to-bottom order whatever the order of the children. The flag
    // read is the thumbnail's own, so a hidden grid does not by itself empty the list.
    for (const sol::Vec2 place : kSlots) {
        for (const auto& child : grid->children()) {
            auto* sprite = dynamic_cast<const sol::Sprite*>(child.get());
            if (sprite && sprite->tag() >= 0 && sprite->isVisible() && sprite->position() == place)
                shown.push_back(sprite->pictureName());
        }
    }
    return shown;
}

std::string DressUpFixture::item(int w, int m) {
    return "DressUp/Appleditem" + std::to_string(w + 1) + "/" + std::to_string(m) + ".png";
}

sol::Sprite* DressUpFixture::flyingCopy() const {
    for (const auto& child : scene()->children()) {
        auto* sprite = dynamic_cast<sol::Sprite*>(child.get());
        // Thumbnail pictures share this prefix but hang under the grid, while this loop looks at
        // the scene's direct children. rfind from position 0 is a starts-with test.
        if (sprite && sprite->localZOrder() == 5 &&
            sprite->pictureName().rfind("DressUp/Appleditem", 0) == 0)
            return sprite;
    }
    return nullptr;
}

std::string DressUpFixture::dressAnimation(int model) const {
    // The model's timelines in the order the scene runs them: breathing, then dressing.
    const auto& timelines = node(model == 0 ? "Girl1" : "Girl2")->timelines();
    return timelines.size() > 1 ? timelines[1]->currentAnimation() : "";
}

void DressUpFixture::dress(int w, int s) {
    tap(wardrobe(w));
    tap(slot(s));
    // The flight takes about 0.6 s, so the item is worn by the time this returns.
    wait(0.8);
}

void DressUpFixture::switchModel(int b) {
    tap(at(b == 0 ? "girlSelectiobtn1" : "girlSelectiobtn2"));
    wait(3.1);
}

uint32_t colourAt(const sol::Image& image, sol::Vec2 p) {
    image.decode(); // a picture from the cache has its pixels once looked at
    const int x = static_cast<int>(p.x * static_cast<float>(image.width) / 960.0f);
    // Design y grows upwards while rows count from the top: in a picture 640 pixels high, y 636
    // falls in row 639 - 636 = 3.
    const int y =
        image.height - 1 - static_cast<int>(p.y * static_cast<float>(image.height) / 640.0f);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                        static_cast<size_t>(x)] &
           0xFFFFFF;
}

bool near(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        // The limit is inclusive and applies to each channel alone: with tolerance 10 a difference
        // of 10 passes and 11 fails.
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

} // namespace lagovine::test
