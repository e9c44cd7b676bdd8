// Node files built into trees: every node type with its members, embedding and its limits,
// the cache, stand-ins for what cannot be built, and lookups.
#include "tests/engine/timeline/AssetFixture.h"

#include "engine/render/Canvas.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"

#include <gtest/gtest.h>

namespace lagovine::test {
namespace {

using sol::Node;
namespace nodefile = sol::nodefile;

class NodeFileTest : public AssetFixture {};

// Remembers how the last picture was blended.
class BlendCanvas final : public sol::Canvas {
public:
    // Only the blend mode is kept; the other arguments are left unnamed because no test here looks
    // at them.
    void drawImage(const sol::Image&, const sol::Rect&, const sol::Affine&, uint8_t, sol::Color3,
                   sol::BlendMode blend) override {
        last = blend;
        ++draws;
    }
    // Starts as Normal, so a canvas that nothing was drawn on cannot pass for an additive draw.
    sol::BlendMode last = sol::BlendMode::Normal;
    // Tells a picture drawn with Normal from one that was not drawn, which look the same in last.
    int draws = 0;
};

// Sets members to values that differ from their defaults, and leaves others out on neighbouring
// nodes so that the defaults are checked too.
TEST_F(NodeFileTest, BuildsEveryNodeTypeWithItsProperties) {
    // The two pictures differ in both width and height, so a content size below shows which
    // picture it came from and whether the sides were swapped.
    writePicture("a.png", 20, 30);
    writePicture("bar.png", 40, 10);
    writeParticles("sparks.plist");
    writeNodeFile("tree.csb", R"({
        "type": "node", "name": "Root", "position": [480, 320], "size": [960, 640], "tag": 7,
        "children": [
          {"type": "sprite", "name": "Pic", "picture": "a.png", "position": [10, 20],
           "anchor": [0, 1], "scale": [2, 3], "rotation": 45, "opacity": 128,
           "color": [10, 20, 30], "visible": false, "z": -2, "globalZ": 1.5, "tag": 3,
           "blend": "additive"},
          {"type": "particle", "name": "Sparks", "file": "sparks.plist", "autoStart": false,
           "position": [5, 6]},
          {"type": "particle", "name": "Glow", "file": "sparks.plist"},
          {"type": "loadingbar", "name": "Bar", "picture": "bar.png", "percent": 40,
           "scale": 0.5},
          {"type": "node", "name": "Group", "z": 4, "children": [
            {"type": "sprite", "name": "Inner", "picture": "a.png", "size": [1, 2]}]}
        ]})");

    const auto root = nodefile::load("tree.csb");
    // Comparing with an empty list instead of checking empty() makes a failure print the logged
    // lines.
    EXPECT_EQ(problems(), std::vector<std::string>{});
    EXPECT_EQ(root->name(), "Root");
    EXPECT_EQ(root->position(), sol::Vec2(480, 320));
    EXPECT_EQ(root->contentSize(), sol::Size(960, 640));
    // A plain node without an "anchor" has it at its corner, whereas the particle and sprite nodes
    // further down that give none have it in the middle.
    EXPECT_EQ(root->anchorPoint(), sol::Vec2(0, 0));
    EXPECT_EQ(root->tag(), 7);
    // The root gives no scale, opacity or visibility, so this and the next two lines check the
    // defaults.
    EXPECT_EQ(root->scaleX(), 1);
    EXPECT_EQ(root->opacity(), 255);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(childNames(*root),
              (std::vector<std::string>{"Pic", "Sparks", "Glow", "Bar", "Group"}));

    // The cast gives null both when no child has the name and when the child is of another type,
    // so the ASSERT covers the two before the pointer is used.
    auto* pic = dynamic_cast<sol::Sprite*>(root->getChildByName("Pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pictureName(), "a.png");
    // The file gives no size, so the picture's own is taken. The scale of [2, 3] stays out of it:
    // the result is 20 by 30, not 40 by 90.
    EXPECT_EQ(pic->contentSize(), sol::Size(20, 30));
    EXPECT_EQ(pic->position(), sol::Vec2(10, 20));
    EXPECT_EQ(pic->anchorPoint(), sol::Vec2(0, 1));
    EXPECT_EQ(pic->scaleX(), 2);
    EXPECT_EQ(pic->scaleY(), 3);
    EXPECT_EQ(pic->rotation(), 45);
    EXPECT_EQ(pic->opacity(), 128);
    EXPECT_EQ(pic->color(), (sol::Color3{10, 20, 30}));
    EXPECT_FALSE(pic->isVisible());
    EXPECT_EQ(pic->localZOrder(), -2);
    // 1.5 has an exact float value, so comparing with equality is sound here, as it is for the 0.5
    // values below.
    EXPECT_EQ(pic->globalZOrder(), 1.5f);
    EXPECT_EQ(pic->tag(), 3);
    BlendCanvas canvas;
    // The blend mode is observed by drawing onto the recording canvas. Pic is hidden, yet a direct
    // call to draw still reaches the canvas once, so draw itself does not look at the node's
    // visibility.
    pic->draw(canvas, {}, 255, {});
    EXPECT_EQ(canvas.draws, 1);
    EXPECT_EQ(canvas.last, sol::BlendMode::Additive);

    auto* sparks = dynamic_cast<sol::ParticleEmitter*>(root->getChildByName("Sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->fileName(), "sparks.plist");
    // Loading and starting are separate: with "autoStart" false the particle file is read in, but
    // the emitter stays idle.
    EXPECT_TRUE(sparks->loaded());
    EXPECT_FALSE(sparks->isActive());
    EXPECT_EQ(sparks->position(), sol::Vec2(5, 6));
    EXPECT_EQ(sparks->anchorPoint(), sol::Vec2(0.5f, 0.5f));
    auto* glow = dynamic_cast<sol::ParticleEmitter*>(root->getChildByName("Glow"));
    ASSERT_NE(glow, nullptr);
    // Glow leaves "autoStart" out, which means that it starts.
    EXPECT_TRUE(glow->isActive());

    auto* bar = dynamic_cast<sol::LoadingBar*>(root->getChildByName("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pictureName(), "bar.png");
    EXPECT_EQ(bar->percent(), 40);
    // The size is that of the whole picture, not of the filled part: 40 percent of the width would
    // be 16.
    EXPECT_EQ(bar->contentSize(), sol::Size(40, 10));
    // A single number for "scale" applies to both axes, where Pic gave one number for each.
    EXPECT_EQ(bar->scaleX(), 0.5f);
    EXPECT_EQ(bar->scaleY(), 0.5f);

    Node* group = root->getChildByName("Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->localZOrder(), 4);
    auto* inner = dynamic_cast<sol::Sprite*>(group->getChildByName("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->contentSize(), sol::Size(1, 2)); // a given size wins over the picture's
    EXPECT_EQ(inner->anchorPoint(), sol::Vec2(0.5f, 0.5f));
}

// Follows members through one and two levels of embedding, to show which file's value ends up on
// the node.
TEST_F(NodeFileTest, EmbeddedFileTakesTheOverridesAndAddsChildren) {
    writePicture("a.png", 20, 30);
    writeNodeFile("item.csb", R"({"type": "sprite", "name": "Item", "picture": "a.png",
        "position": [1, 2], "opacity": 100, "children": [{"type": "node", "name": "Shine"}]})");
    // The root of this file is itself an embedding, so using it in the scene makes a chain:
    // scene.csb, wrap.csb, item.csb.
    writeNodeFile("wrap.csb", R"({"type": "file", "file": "item.csb", "scale": 2, "tag": 5})");
    writeNodeFile("scene.csb", R"({"type": "node", "children": [
        {"type": "file", "file": "item.csb", "name": "ItemA", "position": [50, 60],
         "children": [{"type": "node", "name": "Extra"}]},
        {"type": "file", "file": "item.csb"},
        {"type": "file", "file": "wrap.csb", "name": "Wrapped", "opacity": 50}]})");

    const auto root = nodefile::load("scene.csb");
    EXPECT_EQ(problems(), std::vector<std::string>{});
    // The second child gives no name of its own and so keeps "Item" from the embedded file.
    ASSERT_EQ(childNames(*root), (std::vector<std::string>{"ItemA", "Item", "Wrapped"}));

    // The embedded root itself becomes the child, with no node in between, so it can be cast
    // straight to the sprite that item.csb describes.
    auto* a = dynamic_cast<sol::Sprite*>(root->children()[0].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pictureName(), "a.png");
    EXPECT_EQ(a->position(), sol::Vec2(50, 60));
    // ItemA overrides the position but not the opacity, so the 100 from item.csb remains.
    EXPECT_EQ(a->opacity(), 100);
    EXPECT_EQ(a->anchorPoint(), sol::Vec2(0.5f, 0.5f));
    // The embedded file's own children come first, then those that the embedding adds.
    EXPECT_EQ(childNames(*a), (std::vector<std::string>{"Shine", "Extra"}));

    // Built after ItemA from the same file. Its position and lone child show that ItemA's
    // overrides and extra child were not written back into the shared description.
    const Node& plain = *root->children()[1];
    EXPECT_EQ(plain.position(), sol::Vec2(1, 2));
    EXPECT_EQ(childNames(plain), std::vector<std::string>{"Shine"});

    // Two levels: the outer overrides win over the middle ones, which win over the inner.
    const Node& wrapped = *root->children()[2];
    EXPECT_NE(dynamic_cast<const sol::Sprite*>(&wrapped), nullptr);
    // Opacity is 50 from scene.csb over item.csb's 100, scale and tag come from wrap.csb, and the
    // position, which neither outer file gives, from item.csb.
    EXPECT_EQ(wrapped.opacity(), 50);
    EXPECT_EQ(wrapped.scaleX(), 2);
    EXPECT_EQ(wrapped.tag(), 5);
    EXPECT_EQ(wrapped.position(), sol::Vec2(1, 2));
}

TEST_F(NodeFileTest, EveryLoadBuildsAFreshTreeFromTheCache) {
    writeNodeFile("one.csb", R"({"type": "node", "name": "First"})");
    const auto a = nodefile::load("one.csb");
    writeNodeFile("one.csb", R"({"type": "node", "name": "Second"})");
    // The file on disk now says "Second", but a cached name is not read again, so a changed file
    // goes unnoticed until the cache is cleared.
    const auto b = nodefile::load("one.csb");
    // What is cached is the file's content and not the nodes. Both trees are alive here, so the
    // addresses cannot be equal through reuse.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b->name(), "First");
    nodefile::clearCache();
    EXPECT_EQ(nodefile::load("one.csb")->name(), "Second");
}

// A stand-in a child can see and touch: the damaged picture's checkerboard, with a box.
void expectTouchableStandIn(const Node& node) {
    const auto* sprite = dynamic_cast<const sol::Sprite*>(&node);
    // An ASSERT in a helper ends only the helper; the calling test records the failure and carries
    // on.
    ASSERT_NE(sprite, nullptr) << node.name() << " is no stand-in";
    ASSERT_NE(sprite->image(), nullptr);
    // This flag tells the replacement picture from an ordinary one, which would pass the other
    // checks just as well.
    EXPECT_TRUE(sprite->image()->standIn);
    EXPECT_TRUE(node.isVisible());
    EXPECT_GT(node.boundingBox().size.width, 0);
    EXPECT_GT(node.boundingBox().size.height, 0);
}

TEST_F(NodeFileTest, EmbeddedFileThatCannotBeBuiltIsReplacedByATouchableStandIn) {
    // The expected lines differ in the file they blame: the first two name scene.csb, which holds
    // the embedding, while the cycle is reported for bin.csb, whose embedding closes the circle.
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        std::string problem;
    } cases[] = {
        {"missing", {}, "node file \"scene.csb\": embedded \"bin.csb\": not found"},
        {"broken",
         {{"bin.csb", nodeFile(R"({"type": "box"})")}},
         "node file \"scene.csb\": embedded \"bin.csb\": root: unknown type \"box\""},
        {"embedding the scene again",
         {{"bin.csb", nodeFile(R"({"type": "file", "file": "scene.csb"})")}},
         "node file \"bin.csb\": embedding cycle \"scene.csb\" > \"bin.csb\" > "
         "\"scene.csb\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases reuse the names scene.csb and bin.csb with other contents, so both the cache
        // and the folder have to be emptied between them.
        nodefile::clearCache();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // Has to be written again after the folder was emptied, since a missing background picture
        // could add a line to the exact count below.
        writePicture("a.png", 20, 30);
        writeNodeFile("scene.csb", R"({"type": "node", "name": "Cleaning", "children": [
            {"type": "sprite", "name": "bg", "picture": "a.png"},
            {"type": "file", "file": "bin.csb", "name": "DustBin", "position": [300, 200],
             "children": [{"type": "node", "name": "Lid"}]},
            {"type": "file", "file": "bin.csb", "name": "HiddenBin", "visible": false},
            {"type": "node", "name": "Grass", "children": [{"type": "node", "name": "Blade"}]}]})");
        for (const auto& [name, text] : c.files)
            write(name, text);
        clearProblems();

        const auto scene = nodefile::load("scene.csb");
        // The scene embeds bin.csb twice, as DustBin and HiddenBin, and each embedding reports its
        // own failure.
        ASSERT_EQ(problems().size(), 2u);
        EXPECT_NE(problems()[0].find(c.problem), std::string::npos) << problems()[0];
        EXPECT_NE(problems()[0].find("a stand-in takes its place"), std::string::npos);

        EXPECT_EQ(scene->name(), "Cleaning");
        // The failed embeddings keep their names and their places in the order, and the siblings
        // on both sides are built as usual.
        ASSERT_EQ(childNames(*scene),
                  (std::vector<std::string>{"bg", "DustBin", "HiddenBin", "Grass"}));
        EXPECT_EQ(childNames(*scene->children()[3]), std::vector<std::string>{"Blade"});
        const Node& bin = *scene->children()[1];
        expectTouchableStandIn(bin);
        EXPECT_TRUE(bin.children().empty());
        EXPECT_EQ(bin.position(), sol::Vec2(300, 200));
        EXPECT_TRUE(bin.boundingBox().containsPoint({300, 200})) << "its box is where it stands";
        EXPECT_FALSE(scene->children()[2]->isVisible()) << "a node the file hides stays hidden";
    }
}

// Embedding multiplies nodes: eight levels of files that embed the next ten times would make
// a hundred million. A load that makes more than 10000 nodes is refused whole, with one line.
TEST_F(NodeFileTest, ALoadThatWouldMakeTooManyNodesIsRefusedWithOneLine) {
    // Gives the text of a file whose root has ten children, each embedding the given file. The
    // comma goes before every entry but the first, as JSON allows none at the end.
    const auto tenOf = [](const std::string& file) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"type": "file", "file": ")" + file + "\"}";
        return R"({"type": "node", "children": [)" + children + "]}";
    };
    // Writes m0 to m7, each embedding the next one ten times, with m8 as the leaf. So m5 ends in
    // 10 x 10 x 10 = 1000 leaves and m4 in 10000.
    for (int level = 0; level < 8; ++level)
        writeNodeFile("m" + std::to_string(level) + ".csb",
                      tenOf("m" + std::to_string(level + 1) + ".csb"));
    writeNodeFile("m8.csb", R"({"type": "node", "name": "Leaf"})");

    const auto fine = nodefile::load("m5.csb"); // 1 + 10 + 100 + 1000 nodes
    EXPECT_EQ(fine->findDescendant("Leaf")->name(), "Leaf");
    EXPECT_EQ(problems(), std::vector<std::string>{});
    EXPECT_EQ(fine->children().size(), 10u);

    // The leaves alone are exactly 10000, which is not over the limit; the 1111 nodes above them
    // take the load past it.
    const auto refused = nodefile::load("m4.csb"); // 11111 nodes
    EXPECT_TRUE(refused->children().empty());
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("node file \"m4.csb\": more than 10000 nodes in one load "
                                 "(embedded files multiply them)"),
              std::string::npos)
        << problems()[0];
}

TEST_F(NodeFileTest, EmbeddingStopsAfterSixteenLevels) {
    constexpr int kFiles = 18; // d0 … d17; d17 is a plain node
    for (int i = 0; i < kFiles - 1; ++i) {
        // The first raw string ends right after the letter d and the second starts at ".csb", so
        // for i = 4 the text reads "file": "d5.csb".
        writeNodeFile("d" + std::to_string(i) + ".csb",
                      R"({"type": "file", "file": "d)" + std::to_string(i + 1) + R"(.csb"})");
    }
    writeNodeFile("d17.csb", R"({"type": "node", "name": "Deepest"})");

    // From d1 to d17 there are 16 embeddings. None of them gives a name, so the innermost one
    // comes all the way up.
    EXPECT_EQ(nodefile::load("d1.csb")->name(), "Deepest"); // 16 levels
    EXPECT_EQ(problems(), std::vector<std::string>{});

    const auto tooDeep = nodefile::load("d0.csb"); // 17 levels
    EXPECT_EQ(tooDeep->name(), "");
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("deeper than 16 levels"), std::string::npos) << problems()[0];
}

TEST_F(NodeFileTest, LookupFindsADirectChildOrLeavesATouchableStandIn) {
    writeNodeFile("l.csb", R"({"type": "node", "name": "Panel", "children": [
        {"type": "node", "name": "Button", "children": [{"type": "node", "name": "Deep"}]}]})");
    const auto panel = nodefile::load("l.csb");
    Node* button = sol::lookup(panel.get(), "Button");
    ASSERT_NE(button, nullptr);
    // The lookup returns the node that the tree owns, not a copy, so the pointer is valid only
    // while the panel lives.
    EXPECT_EQ(button, panel->children()[0].get());
    EXPECT_EQ(problems(), std::vector<std::string>{});

    Node* deep = sol::lookup(panel.get(), "Deep"); // grandchildren are not direct children
    ASSERT_NE(deep, nullptr);
    EXPECT_NE(deep, button->children()[0].get());
    EXPECT_EQ(deep->parent(), panel.get());
    expectTouchableStandIn(*deep);
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("node \"Panel\": no child \"Deep\""), std::string::npos);
    EXPECT_EQ(sol::lookup(panel.get(), "Deep"), deep);
    EXPECT_EQ(problems().size(), 1u);

    // Stand-ins of one parent each have a box of their own (a missing button is not under
    // another one), in rows.
    std::vector<Node*> standIns{deep};
    for (int i = 0; i < 12; ++i)
        standIns.push_back(sol::lookup(panel.get(), "Missing" + std::to_string(i)));
    for (size_t i = 0; i < standIns.size(); ++i) {
        expectTouchableStandIn(*standIns[i]);
        // Stopping below i compares each pair once, 13 x 12 / 2 = 78 in all, and keeps a box from
        // being tested against itself.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(standIns[i]->boundingBox().intersectsRect(standIns[j]->boundingBox()))
                << i << " and " << j;
    }

    clearProblems();
    EXPECT_EQ(sol::lookup(nullptr, "Button"), nullptr);
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("\"Button\""), std::string::npos);
}

// Names of pictures, particles and node files are names inside the pack: one that leaves it
// (absolute, or stepping up with "..") opens nothing, even where a file of that name exists,
// and is refused with one line.
TEST_F(NodeFileTest, AssetNamesThatLeaveThePackAreRefusedWithOneLine) {
    // The picture lies beside the temporary root, and its name includes the root folder's, so test
    // runs with different roots do not share it.
    const std::filesystem::path outside =
        root_.parent_path() / ("outside-" + root_.filename().string() + ".png");
    {
        // A real 4 by 4 picture, hence 16 pixels, so that a refusal cannot be confused with a file
        // that is missing or cannot be decoded.
        const std::vector<uint32_t> pixels(16, 0xff0000ffu);
        ASSERT_TRUE(sol::writePng(outside.string(), 4, 4, pixels));
    }
    const std::string up = "../" + outside.filename().string();
    // An absolute path, a plain step up, a step up hidden behind a folder, and one that climbs a
    // folder further than where the picture lies.
    const std::string names[] = {outside.string(), up, "sub/../" + up, "sub/../../" + up};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        nodefile::clearCache();
        clearProblems();
        director_->textures().removeAll();
        // Puts a folder "sub" on disk, since a path through "sub/.." can only be opened where that
        // folder exists.
        write("sub/x.txt", "");

        writeParticles("p.plist");
        // The particle file's own name is a proper one; only the texture name inside it leaves the
        // pack, so names read from file contents are covered as well.
        write("bad.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>particleLifespan</key><real>1</real>
<key>textureFileName</key><string>)" +
                               name + R"(</string>
</dict></plist>
)");
        const auto emitter = sol::ParticleEmitter::create("bad.plist");
        EXPECT_EQ(emitter->texture(), nullptr) << "a particle picture outside the pack was opened";
        // The same picture again: refused once, the cache remembers.
        const auto sprite = sol::Sprite::create(name);
        EXPECT_EQ(sprite->image(), nullptr) << "a picture outside the pack was opened";
        // The name goes through the node file loader too, a separate way in that logs a refusal of
        // its own.
        const auto tree = nodefile::load(name);
        EXPECT_TRUE(tree->children().empty());

        const auto lines = problems();
        // Three attempts but two lines: the emitter and the sprite share one for the picture, and
        // the node file load adds the other.
        ASSERT_EQ(lines.size(), 2u);
        for (const std::string& line : lines) {
            // The line quotes the name as it was given and not a resolved path, so it can be
            // searched for in the assets.
            EXPECT_NE(line.find("\"" + name + "\""), std::string::npos) << line;
            EXPECT_NE(line.find("refused: an asset name is relative to the pack, with no \"..\""),
                      std::string::npos)
                << line;
        }
    }
    // The picture lies outside root_, so removing that folder would leave it behind.
    std::filesystem::remove(outside);
}

} // namespace
} // namespace lagovine::test
