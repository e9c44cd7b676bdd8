// Menus claim touches on their items and press the item the touch began and ended on.
#include "tests/support/CoreFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace coretest {
namespace {

using namespace sol;

// One tap and its outcome. The points are in world coordinates; claims says whether the menu keeps
// the touch from the listener below it, and pressed whether the callback runs.
struct MenuCase {
    const char* name;
    std::function<void(Menu&, MenuItemImage&)> setUp;
    Vec2 down, up;
    bool claims, pressed;
};

constexpr Vec2 kItemAt{200, 300}; // the item is 100 x 50 around this point
constexpr Vec2 kElsewhere{600, 100};

class MenuTest : public CoreTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    MenuTest() {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("lagovine-menu-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        director.files().setAssetRoot(dir.string());
        // The pictures must be on disk before the item is made, because the item takes its size
        // from them.
        for (const char* name : {"button.png", "button-on.png"})
            writePng((dir / name).string(), 100, 50, std::vector<uint32_t>(100 * 50, 0xffffffffu));
        Scene* scene = runScene();
        auto menu = std::make_unique<Menu>();
        item = menu->addItem(std::make_unique<MenuItemImage>(
            "button.png", "button-on.png", [this](MenuItemImage*) { ++presses; }));
        item->setPosition(kItemAt);
        this->menu = scene->addChild(std::move(menu));
        // Below the menu in the order: hears what the menu does not swallow.
        auto l = std::make_unique<TouchListener>();
        // Counts the touch but returns false, so this listener never claims it.
        l->onBegan = [this](Touch&) { return ++below, false; };
        director.dispatcher().addTouchListener(std::move(l), 1);
    }
    ~MenuTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int presses = 0, below = 0;
};

TEST_P(MenuTest, PressesOnlyAVisibleEnabledItemTouchedAtBothEnds) {
    const MenuCase& c = GetParam();
    // The edge cases are built on this size, so with another one their results would mean nothing.
    ASSERT_EQ(item->contentSize(), (Size{100, 50}));
    c.setUp(*menu, *item);
    tap(c.down, c.up);
    EXPECT_EQ(presses, c.pressed ? 1 : 0);
    // The menu and the lower listener are opposites: a claimed touch must not reach the listener,
    // even if no press follows.
    EXPECT_EQ(below, c.claims ? 0 : 1);
}

auto nothing = [](Menu&, MenuItemImage&) {};

// TapOnItemsEdge goes from the top right corner (250, 325) to the bottom left (150, 275), so the
// edges count as inside. EndsElsewhere is claimed without a press, because claiming is decided
// when the finger goes down. MenuMoved taps at (600, 300), where the shifted menu carries its
// item.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTest,
    ::testing::Values(MenuCase{"TapOnItem", nothing, kItemAt, kItemAt, true, true},
                      MenuCase{"TapOnItemsEdge", nothing, kItemAt + Vec2{50, 25},
                               kItemAt + Vec2{-50, -25}, true, true},
                      MenuCase{"EndsElsewhere", nothing, kItemAt, kElsewhere, true, false},
                      MenuCase{"BeginsElsewhere", nothing, kElsewhere, kItemAt, false, false},
                      MenuCase{"ItemHidden", [](Menu&, MenuItemImage& i) { i.setVisible(false); },
                               kItemAt, kItemAt, false, false},
                      MenuCase{"ItemDisabled", [](Menu&, MenuItemImage& i) { i.setEnabled(false); },
                               kItemAt, kItemAt, false, false},
                      MenuCase{"MenuHidden", [](Menu& m, MenuItemImage&) { m.setVisible(false); },
                               kItemAt, kItemAt, false, false},
                      MenuCase{"MenuDisabled", [](Menu& m, MenuItemImage&) { m.setEnabled(false); },
                               kItemAt, kItemAt, false, false},
                      MenuCase{"MenuMoved", [](Menu& m, MenuItemImage&) { m.setPosition(400, 0); },
                               kItemAt + Vec2{400, 0}, kItemAt + Vec2{400, 0}, true, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MenuTest, MenuThatLeftTheSceneHearsNothing) {
    // Detaching hands over ownership, so the menu stays alive in gone and the fixture's pointers
    // remain good.
    std::unique_ptr<Node> gone = director.runningScene()->detachChild(menu);
    tap(kItemAt, kItemAt);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(below, 1);
    // Back in the scene the menu hears touches again, and claims this one: below stays at 1.
    director.runningScene()->addChild(std::move(gone));
    tap(kItemAt, kItemAt);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(below, 1);
}

// The pressed item goes while the finger is still down; its end and moves touch nothing freed.
TEST_F(MenuTest, ItemRemovedWhilePressedIsForgotten) {
    director.queueTouchDown(1, toView(kItemAt));
    step();
    // The menu has claimed the touch by now, so it must drop its hold on the item before the later
    // move and end arrive.
    item->removeFromParent();
    step(); // destroyed at the end of this frame
    director.queueTouchMove(1, toView(kItemAt + Vec2{1, 1}));
    director.queueTouchUp(1, toView(kItemAt));
    step();
    EXPECT_EQ(presses, 0);
    // The touch was claimed when it began, and losing the item doesn't pass it on to the listener
    // below.
    EXPECT_EQ(below, 0);
}

TEST_F(MenuTest, CallbackMayReplaceTheSceneSafely) {
    item = menu->addItem(
        std::make_unique<MenuItemImage>("button.png", "button-on.png", [this](MenuItemImage*) {
            ++presses;
            // Runs while the menu is still handling the touch, so the old scene must outlive this
            // call.
            director.replaceScene(Scene::create());
        }));
    item->setPosition(kElsewhere);
    tap(kElsewhere, kElsewhere);
    EXPECT_EQ(presses, 1);
    // Steps on until the transition is over, so the old scene's departure is tested too.
    step(20);
    EXPECT_FALSE(director.inTransition());
}

// A damaged picture must not leave a button nobody can press: its stand-in keeps the
// picture's size, read from the header that survived.
TEST_F(MenuTest, ItemWithATruncatedPictureKeepsItsBoxAndIsPressed) {
    const auto whole = readWholeFile((dir / "button.png").string());
    ASSERT_TRUE(whole);
    // The size stands at the start of a PNG, so the first half of the file still has it but lacks
    // part of the pixel data.
    std::ofstream((dir / "truncated.png").string(), std::ios::binary)
        << whole->substr(0, whole->size() / 2);
    item = menu->addItem(std::make_unique<MenuItemImage>("truncated.png", "truncated.png",
                                                         [this](MenuItemImage*) { ++presses; }));
    item->setPosition(kElsewhere);
    EXPECT_EQ(item->contentSize(), (Size{100, 50}));
    tap(kElsewhere + Vec2{45, 20}, kElsewhere + Vec2{45, 20});
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace coretest
