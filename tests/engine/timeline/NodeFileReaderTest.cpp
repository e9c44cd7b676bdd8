// The node files' text format as the reader takes it: broken files, each refused with one line
// naming where the problem is, and tracks on nodes a file lacks.
#include "tests/engine/timeline/AssetFixture.h"

#include "engine/timeline/NodeFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lagovine::test {
namespace {

namespace nodefile = sol::nodefile;

// Adds nothing to the fixture. The name groups these tests, and gtest builds a new fixture object
// for each TEST_F, so SetUp and TearDown run around each test and not around the rows inside one.
class NodeFileReaderTest : public AssetFixture {};

// One row of the table below. The test loads "x.csb" whatever the row says, so a row that writes a
// file has to give it that name.
struct BrokenCase {
    const char* label;
    // The texts go to disk as they are, so a row can hold text that is not even JSON. An empty
    // list leaves the folder empty, which is the "not found" row.
    std::vector<std::pair<std::string, std::string>> files; // name, full text
    // Looked for as a substring, so quotes and punctuation must match the log exactly while the
    // words around it are free to change.
    std::string problem;                                    // part of the logged line
};

// Rows whose fault lies in the root use nodeFile(), which adds a valid header so that the root is
// the only thing wrong. Rows with a fault in the header, frame rate or timeline spell out the
// whole text. Two keys at frame 5 are refused, so frames must rise strictly. A new row should hold
// a single fault, since the test accepts exactly one logged line.
std::vector<BrokenCase> brokenCases() {
    return {
        {"bad JSON", {{"x.csb", R"({"format": "lagovine-nodes", )"}}, "bad JSON at line 1"},
        {"top level not an object", {{"x.csb", "[1, 2]"}}, "the top level must be an object"},
        {"wrong format",
         {{"x.csb", R"({"format": "nodes", "version": 1, "root": {"type": "node"}})"}},
         "\"format\" is not \"lagovine-nodes\""},
        {"wrong version",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 2, "root": {"type": "node"}})"}},
         "unsupported \"version\""},
        {"no root",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1})"}},
         "missing \"root\""},
        {"unknown top-level member",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "root": {"type": "node"},
            "extra": 1})"}},
         "unknown top-level member \"extra\""},
        {"unknown type",
         {{"x.csb", nodeFile(R"({"type": "node", "children": [{"type": "button"}]})")}},
         "root.children[0]: unknown type \"button\""},
        {"missing type", {{"x.csb", nodeFile(R"({"name": "a"})")}}, "root: missing \"type\""},
        {"missing picture",
         {{"x.csb", nodeFile(R"({"type": "sprite", "name": "s"})")}},
         "missing \"picture\""},
        {"bar without picture",
         {{"x.csb", nodeFile(R"({"type": "loadingbar"})")}},
         "missing \"picture\""},
        {"particle without file",
         {{"x.csb", nodeFile(R"({"type": "particle"})")}},
         "missing \"file\""},
        {"wrong position type",
         {{"x.csb", nodeFile(R"({"type": "node", "position": "1,2"})")}},
         "\"position\" must be [x, y]"},
        {"opacity out of range",
         {{"x.csb", nodeFile(R"({"type": "node", "opacity": 300})")}},
         "\"opacity\" must be"},
        {"fractional z",
         {{"x.csb", nodeFile(R"({"type": "node", "z": 1.5})")}},
         "\"z\" must be an integer"},
        {"member of another type",
         {{"x.csb", nodeFile(R"({"type": "node", "picture": "a.png"})")}},
         "member \"picture\" does not belong to a \"node\""},
        {"misspelt member",
         {{"x.csb", nodeFile(R"({"type": "node", "postion": [1, 2]})")}},
         "does not belong"},
        {"no file at all", {}, "not found"},
        {"timeline with unknown property",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "root": {"type": "node"},
            "timeline": {"tracks": [{"node": "", "property": "size", "keys": [[0, 1]]}]}})"}},
         "timeline.tracks[0]: unknown property \"size\""},
        {"timeline keys not ascending",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "root": {"type": "node"},
            "timeline": {"tracks": [{"node": "", "property": "rotation",
                                     "keys": [[5, 1], [5, 2]]}]}})"}},
         "timeline.tracks[0].keys[1]: frames must be ascending"},
        {"timeline key of the wrong kind",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "root": {"type": "node"},
            "timeline": {"tracks": [{"node": "", "property": "visible", "keys": [[0, 1]]}]}})"}},
         "wrong value for \"visible\""},
        // Far too high, the frame tolerance swallowed whole animations and a looped one never
        // finished its frame; beyond a float, every frame was undefined.
        {"frame rate beyond any real one",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "frameRate": 1e30,
            "root": {"type": "node"}, "timeline": {"animations": {"go": [0, 10]}}})"}},
         "\"frameRate\" must be > 0 and at most 1000"},
        {"frame rate beyond a float",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "frameRate": 1e300,
            "root": {"type": "node"}, "timeline": {"animations": {"go": [0, 10]}}})"}},
         "\"frameRate\" must be > 0 and at most 1000"},
        {"animation range reversed",
         {{"x.csb", R"({"format": "lagovine-nodes", "version": 1, "root": {"type": "node"},
            "timeline": {"animations": {"go": [10, 5]}}})"}},
         "timeline.animations.go"},
    };
}

// Takes the rows through both entry points, load and loadTimeline. Neither may return null: a
// caller gets an empty object to work with, and the log says why.
TEST_F(NodeFileReaderTest, BrokenFileGivesAnEmptyNodeAndOneProblem) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.label);
        // The cache goes by file name and the rows share "x.csb", so without this a row could be
        // answered with the text of an earlier one.
        nodefile::clearCache();
        // The row without files needs this: the row before it wrote an "x.csb", which would
        // otherwise still be found.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        for (const auto& [name, text] : c.files)
            write(name, text);
        // Drops whatever the set-up logged, so that the count below belongs to the load alone.
        clearProblems();

        const auto node = nodefile::load("x.csb");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->children().empty());
        // Nothing of a refused file may leak into the result: the "missing type" row names its
        // root "a", yet the node has no name.
        EXPECT_EQ(node->name(), "");
        // ASSERT rather than EXPECT, because the next lines index the first entry and would read
        // past an empty vector.
        ASSERT_EQ(problems().size(), 1u);
        EXPECT_NE(problems()[0].find("node file \"x.csb\": "), std::string::npos) << problems()[0];
        EXPECT_NE(problems()[0].find(c.problem), std::string::npos) << problems()[0];

        // From here only the returned timeline is checked; lines that loadTimeline logs are not
        // counted.
        clearProblems();
        const auto timeline = nodefile::loadTimeline("x.csb");
        ASSERT_NE(timeline, nullptr);
        // "go" is the animation that the frame rate and reversed range rows define, so there this
        // shows that a refused file does not hand out its animations.
        EXPECT_FALSE(timeline->hasAnimation("go"));
        // The name asked for is kept even when the file is broken or absent.
        EXPECT_EQ(timeline->fileName(), "x.csb");
    }
}

// One embedded file that cannot be built costs its own subtree only: the scene around it loads,
// and a stand-in of the embedding node's name and place, to be seen and touched, takes its place.
TEST_F(NodeFileReaderTest, TrackOnANodeTheFileLacksIsReportedOnce) {
    // The track on "A" is the control: it resolves, so a single problem in total must come from
    // "A/Missing", a path that goes one step below an existing node.
    writeNodeFile("t.csb", R"({"type": "node", "children": [{"type": "node", "name": "A"}]})",
                  R"({"tracks": [
                      {"node": "A", "property": "rotation", "keys": [[0, 0]]},
                      {"node": "A/Missing", "property": "rotation", "keys": [[0, 0]]}]})");
    // Three calls read the same file. One line after all of them shows that the report is made
    // once for the file and not again for each tree or timeline built from it.
    const auto first = nodefile::load("t.csb");
    const auto second = nodefile::load("t.csb");
    const auto timeline = nodefile::loadTimeline("t.csb");
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(
        problems()[0].find("node file \"t.csb\": timeline track on missing node \"A/Missing\""),
        std::string::npos)
        << problems()[0];
    // A track without a node does not make the file broken: the tree is still built with its
    // child.
    EXPECT_EQ(childNames(*second), std::vector<std::string>{"A"});
}

} // namespace
} // namespace lagovine::test
