// The whole game with the dress-up scene running first, its own writable folder (for the
// photo), and helpers that name the scene's places the way a player finds them.
#pragma once

#include "tests/support/GameFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sol {
class Sprite;
struct Image;
} // namespace sol

namespace lagovine {
class GamePlaySceneDressUp;
}

namespace lagovine::test {

class DressUpFixture : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds and runs the scene (SetUp does, unless a test needs the store set first).
    void start();

    [[nodiscard]] GamePlaySceneDressUp* scene() const;
    // Wardrobe w (0..7): its button's centre, and the sprite on the model it dresses.
    [[nodiscard]] sol::Vec2 wardrobe(int w) const;
    [[nodiscard]] sol::Sprite* wearTarget(int w) const;
    // Thumbnail slot s (0..2, top to bottom) in world space.
    [[nodiscard]] sol::Vec2 slot(int s) const;
    // The pictures of the thumbnails shown now, top slot first.
    [[nodiscard]] std::vector<std::string> shownThumbnails() const;
    // The item picture of wardrobe w (0..7), item m (1..6).
    static std::string item(int w, int m);
    // The copy flying to the model, or nullptr.
    [[nodiscard]] sol::Sprite* flyingCopy() const;
    // The animation the model's second timeline (the dressing one) last played, or "".
    [[nodiscard]] std::string dressAnimation(int model) const;

    // Opens wardrobe w and chooses the item in slot s of the page shown; lets it land.
    void dress(int w, int s);
    // Model button b (0: the second model forward, 1: the first back), then the 3 s switch.
    void switchModel(int b);

    std::filesystem::path writable_;
};

// The colour (0xRRGGBB) at design point (x, y) of a picture that covers the design area.
uint32_t colourAt(const sol::Image& image, sol::Vec2 p);
bool near(uint32_t rgb, uint32_t expected, int tolerance = 10);

} // namespace lagovine::test
