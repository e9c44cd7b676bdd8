// A pack that lacks the node file of the menu, its play button, the board or its buttons: the
// stand-ins of what is missing can be seen and touched, so a child still gets from the main
// menu to the board and from the board into an activity.
#include "tests/game/menus/MenuFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/MainMenu.h"

#include <filesystem>
#include <functional>
#include <ostream>

namespace lagovine::test {
namespace {

namespace fs = std::filesystem;

struct MissingFile {
    const char* file;                                   // taken out of the pack
    std::function<std::unique_ptr<sol::Scene>()> scene; // where the child is
    const char* touched;                                // the node the child presses
    std::function<bool(const sol::Scene*)> next;        // the scene it leads to
};

void PrintTo(const MissingFile& m, std::ostream* out) {
    *out << m.file;
}

class MissingNodeFilesTest : public MenuFixture, public ::testing::WithParamInterface<MissingFile> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "pack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        pack_ = pattern;
        fs::copy(director_->files().assetRoot(), pack_, fs::copy_options::recursive);
        bool removed = false;
        for (const auto& entry : fs::recursive_directory_iterator(pack_))
            if (entry.path().filename() == GetParam().file) removed = fs::remove(entry.path());
        ASSERT_TRUE(removed) << "the pack has no " << GetParam().file;
        director_->files().setAssetRoot(pack_.string());
        sol::nodefile::clearCache(); // parsed files of the whole pack from other tests
        assetProblemsNotMineFromHere();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        sol::nodefile::clearCache();
        std::error_code ec;
        fs::remove_all(pack_, ec);
    }

    fs::path pack_;
};

TEST_P(MissingNodeFilesTest, TheStandInOfWhatIsMissingStillLeadsOn) {
    const MissingFile& m = GetParam();
    seedStartValues();
    runFirst(m.scene());
    sol::Node* pressed = director_->runningScene()->findDescendant(m.touched);
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_GT(pressed->boundingBox().size.width, 0);
    wait(4.0); // the menu's buttons come in, the board's circle has run
    tap(worldCentre(pressed));
    wait(1.0);
    EXPECT_TRUE(m.next(director_->runningScene())) << "pressing " << m.touched << " led nowhere";
    EXPECT_TRUE(logged(std::string("\"") + m.file + "\"")) << "the missing file is named";
}

bool isBoard(const sol::Scene* s) {
    return layerOf<GamePlaySceneSelection>(s) != nullptr;
}
bool isCleaning(const sol::Scene* s) {
    return layerOf<GamePlaySceneCleaning>(s) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingNodeFilesTest,
    ::testing::Values(MissingFile{"MainplayBtn.csb", &MainMenu::createScene, "playBtn", isBoard},
                      MissingFile{"mainMenu.csb", &MainMenu::createScene, "playBtn", isBoard},
                      MissingFile{"selectionButton.csb", &GamePlaySceneSelection::createScene,
                                  "board1", isCleaning},
                      MissingFile{"selection.csb", &GamePlaySceneSelection::createScene, "board1",
                                  isCleaning}),
    [](const auto& p) {
        std::string name = p.param.file;
        return name.substr(0, name.find('.'));
    });

} // namespace
} // namespace lagovine::test
