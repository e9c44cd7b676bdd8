// What a child sees is seen whole, at every frame of the built pack's timelines: the hint hands
// stay inside the screen wherever their scene puts them, the reward popup's texts stay inside
// their label at every scale of their pulse, and no panel of the nail salon covers its sign.
// Pictures are measured by their ink (the pixels that are not transparent), not their boxes.
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/activities/frame/ActivityFrame.h"
#include "game/app/Activities.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace lagovine::test {
namespace {

constexpr int kLastFrame = 1000; // past the end of every timeline checked here
const sol::Rect kScreen(0, 0, 960, 640);

std::string describe(const sol::Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") " +
           std::to_string(r.size.width) + " x " + std::to_string(r.size.height);
}

bool inside(const sol::Rect& inner, const sol::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.minX() >= outer.minX() - e && inner.maxX() <= outer.maxX() + e &&
           inner.minY() >= outer.minY() - e && inner.maxY() <= outer.maxY() + e;
}

bool overlap(const sol::Rect& a, const sol::Rect& b) {
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > 0.01f &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > 0.01f;
}

sol::Rect inset(const sol::Rect& r, float by) {
    return {r.minX() + by, r.minY() + by, r.size.width - 2 * by, r.size.height - 2 * by};
}

// A picture's ink in its node's space (points, bottom up), or nothing when it has none.
std::optional<sol::Rect> pictureInk(const sol::Image& image) {
    image.decode();
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[static_cast<size_t>(y * image.width + x)] >> 24) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return std::nullopt;
    // Pixel rows run top down, the node's space bottom up; a pixel may stand for more than a point.
    const float px = image.size().width / static_cast<float>(image.width);
    const float py = image.size().height / static_cast<float>(image.height);
    return sol::Rect(
        static_cast<float>(left) * px, static_cast<float>(image.height - 1 - bottom) * py,
        static_cast<float>(right - left + 1) * px, static_cast<float>(bottom - top + 1) * py);
}

// The sprite's ink in world space, or nothing when its picture has none. Each picture is
// measured once.
std::optional<sol::Rect> inkBox(const sol::Sprite* s) {
    static std::map<std::string, std::optional<sol::Rect>> measured;
    const sol::Image* image = s->image();
    if (!image) return std::nullopt;
    auto found = measured.find(image->name);
    if (found == measured.end()) found = measured.emplace(image->name, pictureInk(*image)).first;
    if (!found->second) return std::nullopt;
    return s->nodeToWorldTransform().applyToRect(*found->second);
}

// Shown by its own flag and every ancestor's up to the scene (opacity aside: panels fade in).
bool shown(const sol::Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// Every sprite at or below n that is shown and drawn with some opacity, with its ink.
void eachInk(const sol::Node* n, bool opaqueOnly,
             const std::function<void(const sol::Sprite&, const sol::Rect&)>& seen) {
    if (!n->isVisible()) return;
    if (const auto* s = dynamic_cast<const sol::Sprite*>(n); s && (!opaqueOnly || s->opacity() > 0))
        if (const std::optional<sol::Rect> ink = inkBox(s)) seen(*s, *ink);
    for (const auto& c : n->children())
        eachInk(c.get(), opaqueOnly, seen);
}

// ---- hint hands -------------------------------------------------------------------------------

struct Hinted {
    unsigned activity;
    const char* hand;
    std::vector<sol::Vec2> placesByCode; // besides where the scene's node file puts it
};

class HintHandsTest : public GameTest, public ::testing::WithParamInterface<Hinted> {};

TEST_P(HintHandsTest, EveryHintHandStaysInsideTheScreen) {
    runFirst(activityScene(GetParam().activity)());
    auto* layer = layerOf<ActivityFrame>(director_->runningScene());
    ASSERT_NE(layer, nullptr);
    sol::Node* hand = layer->rootNode()->getChildByName(GetParam().hand);
    ASSERT_NE(hand, nullptr);
    ASSERT_FALSE(hand->timelines().empty());
    sol::Timeline* timeline = hand->timelines().front().get();
    hand->setVisible(true); // hidden between tasks in some scenes; checked as when shown

    std::vector<sol::Vec2> places{hand->position()};
    places.insert(places.end(), GetParam().placesByCode.begin(), GetParam().placesByCode.end());
    int seen = 0;
    for (const sol::Vec2 place : places) {
        hand->setPosition(place);
        for (int f = 0; f <= kLastFrame; ++f) {
            timeline->gotoFrameAndPause(f);
            eachInk(hand, true, [&](const sol::Sprite& s, const sol::Rect& ink) {
                ++seen;
                EXPECT_TRUE(inside(ink, kScreen))
                    << s.name() << " at frame " << f << " with the hand at (" << place.x << ", "
                    << place.y << "): " << describe(ink) << " leaves the screen";
            });
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(seen, 0) << "the hand never shows, so it was never checked";
}

INSTANTIATE_TEST_SUITE_P(
    Activities, HintHandsTest,
    ::testing::Values(Hinted{activityNumber(Activity::Cleaning),
                             "HandPointer",
                             {GamePlaySceneCleaning::kHandAtChair,
                              GamePlaySceneCleaning::kHandAtSpeaker,
                              GamePlaySceneCleaning::kHandAtPool}},
                      Hinted{activityNumber(Activity::NailSalon), "Handpointer", {}},
                      Hinted{activityNumber(Activity::SunBathing), "Handpointer", {}}),
    [](const auto& row) { return std::to_string(row.param.activity); });

// ---- the reward popup's texts -----------------------------------------------------------------

class LayoutTest : public GameTest {};

// The label is drawn with a 4-point edge and rounded corners; 10 points in from its box every
// point is on its face.
constexpr float kLabelInset = 10;

TEST_F(LayoutTest, EachRewardTextStaysOnItsLabelAtEveryScaleOfItsPulse) {
    std::unique_ptr<sol::Node> popup = sol::nodefile::load("levelUpMenu.csb");
    sol::Timeline* timeline = popup->runTimeline(sol::nodefile::loadTimeline("levelUpMenu.csb"));
    sol::Node* banner = popup->getChildByName("popup");
    ASSERT_NE(banner, nullptr);
    auto* text = dynamic_cast<sol::Sprite*>(banner->getChildByName("Text"));
    auto* label = dynamic_cast<sol::Sprite*>(banner->getChildByName("label"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(label, nullptr);
    // The first activities' text, and the last one's that replaces it.
    for (const char* picture : {"LevelUpReward/text1.png", "LevelUpReward/text2.png"}) {
        SCOPED_TRACE(picture);
        text->setPicture(picture);
        float largest = 0;
        for (int f = 0; f <= kLastFrame; ++f) {
            timeline->gotoFrameAndPause(f);
            if (text->opacity() == 0 || !text->isVisible()) continue;
            const std::optional<sol::Rect> ink = inkBox(text);
            const std::optional<sol::Rect> face = inkBox(label);
            ASSERT_TRUE(ink && face);
            largest = std::max(largest, text->scaleX());
            ASSERT_TRUE(inside(*ink, inset(*face, kLabelInset)))
                << "frame " << f << ", the text at scale " << text->scaleX() << ": "
                << describe(*ink) << " runs past its label's face "
                << describe(inset(*face, kLabelInset));
        }
        EXPECT_GT(largest, 1.0f) << "the pulse never grows the text, so its peak was never checked";
    }
}

// ---- the nail salon's sign --------------------------------------------------------------------

// Every panel that slides or fades in over the salon: the shapes, the polish (zoomed hand and
// colours), the stickers, the styles and the done button. Every timeline of the scene is run
// through all its frames, each on its own.
TEST_F(LayoutTest, NoNailSalonPanelCoversTheSign) {
    runFirst(activityScene(activityNumber(Activity::NailSalon))());
    auto* layer = layerOf<ActivityFrame>(director_->runningScene());
    ASSERT_NE(layer, nullptr);
    sol::Node* root = layer->rootNode();
    auto* sign = dynamic_cast<sol::Sprite*>(sol::lookup(sol::lookup(root, "BackBg"), "sign"));
    ASSERT_NE(sign, nullptr);
    const std::optional<sol::Rect> signInk = inkBox(sign);
    ASSERT_TRUE(signInk);
    EXPECT_TRUE(inside(*signInk, kScreen)) << describe(*signInk);

    std::vector<sol::Node*> panels;
    for (const char* name : {"nailshapegrid", "NailpolishBg", "stickerBg", "styleBg", "donebutton"})
        panels.push_back(sol::lookup(root, name));
    // The done buttons are hidden until their step shows them.
    for (sol::Node* panel : panels)
        if (sol::Node* done =
                panel->name() == "donebutton" ? panel : panel->getChildByName("donebutton"))
            done->setVisible(true);
    std::vector<sol::Timeline*> timelines;
    std::function<void(sol::Node*)> collect = [&](sol::Node* n) {
        for (const auto& t : n->timelines())
            timelines.push_back(t.get());
        for (const auto& c : n->children())
            collect(c.get());
    };
    collect(root);
    ASSERT_FALSE(timelines.empty());

    int seen = 0;
    for (sol::Timeline* timeline : timelines) {
        for (int f = 0; f <= kLastFrame; ++f) {
            timeline->gotoFrameAndPause(f);
            for (sol::Node* panel : panels) {
                if (!shown(panel)) continue;
                eachInk(panel, false, [&](const sol::Sprite& s, const sol::Rect& ink) {
                    ++seen;
                    EXPECT_FALSE(overlap(ink, *signInk))
                        << s.name() << " of " << panel->name() << " at frame " << f << " of "
                        << timeline->fileName() << ": " << describe(ink) << " covers the sign "
                        << describe(*signInk);
                });
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(seen, 0);
}

} // namespace
} // namespace lagovine::test
