// The script parser: what each line means, and which lines are refused with which message.
#include "hosts/headless/Script.h"

#include <gtest/gtest.h>

namespace lagovine::runner {
namespace {

// Parses one line as a whole script. The checks are EXPECT, not ASSERT, because ASSERT's bare
// return does not compile in a function that returns a value. A refused line therefore fails the
// test but still yields a default Command, and the caller's own checks run on it. The empty() test
// keeps front() from being called on an empty vector.
Command parseOne(const std::string& line) {
    Script script;
    ParseError error;
    EXPECT_TRUE(parseScript("t.run", line + "\n", script, error)) << line << ": " << error.message;
    EXPECT_EQ(script.commands.size(), 1u) << line;
    return script.commands.empty() ? Command{} : script.commands.front();
}

TEST(ScriptTest, CommandsAndTheirArguments) {
    // The expected fields of one parsed Command. Those a line does not set are written out as ""
    // or 0, so an argument that lands in the wrong field fails as surely as one that is lost.
    struct Case {
        const char* line;
        Op op;
        std::string name;
        double number;
        int count;
    };
    // Some rows pin defaults for arguments left out: "until scene MainMenu" gets 30 seconds where
    // the Splash row gives 2.5, and a drag without a count gets 10 moves. Numbers split by kind:
    // seconds, opacity, percent and volume go to number, while moves, tallies and z-orders go to
    // count, which may be negative (-2 for @girl).
    const Case cases[] = {
        {"wait 0.4", Op::Wait, "", 0.4, 0},
        {"until scene MainMenu", Op::UntilScene, "MainMenu", 30, 0},
        {"until scene Splash 2.5", Op::UntilScene, "Splash", 2.5, 0},
        {"drag 1 2 3 4", Op::Drag, "", 0, 10},
        {"drag @a @b 4", Op::Drag, "", 0, 4},
        {"rub @sponge 6", Op::Rub, "", 0, 6},
        {"shot out/first.png", Op::Shot, "out/first.png", 0, 0},
        {"expect sent-count hideAd 2", Op::ExpectSentCount, "hideAd", 0, 2},
        {"expect sound-count sounds/pop.mp3 0", Op::ExpectSoundCount, "sounds/pop.mp3", 0, 0},
        {"expect no-sound sounds/pop.mp3", Op::ExpectNoSound, "sounds/pop.mp3", 0, 0},
        {"expect opacity @a 128", Op::ExpectOpacity, "", 128, 0},
        {"expect percent @LoadingBar_0 1.5", Op::ExpectPercent, "", 1.5, 0},
        {"expect music-volume 0.25", Op::ExpectMusicVolume, "", 0.25, 0},
        {"expect asset-problems 0", Op::ExpectAssetProblems, "", 0, 0},
        {"expect picture @a/b soundOff.png", Op::ExpectPicture, "soundOff.png", 0, 0},
        {"expect animation @SelectionButtonBg circle2", Op::ExpectAnimation, "circle2", 0, 0},
        {"expect burst particles/endScene.plist", Op::ExpectBurst, "particles/endScene.plist", 0,
         0},
        {"expect burst-count particles/*.plist 3", Op::ExpectBurstCount, "particles/*.plist", 0, 3},
        {"expect no-burst particles/x.plist", Op::ExpectNoBurst, "particles/x.plist", 0, 0},
        {"expect z @girl -2", Op::ExpectZ, "", 0, -2},
        {"level-up", Op::LevelUp, "", 0, 0},
        {"wait 1 # a trailing comment", Op::Wait, "", 1, 0},
    };
    // The script line is streamed into each check, since all rows share the same four and a
    // failure would not otherwise say which row broke.
    for (const Case& c : cases) {
        const Command cmd = parseOne(c.line);
        EXPECT_EQ(cmd.op, c.op) << c.line;
        EXPECT_EQ(cmd.name, c.name) << c.line;
        EXPECT_DOUBLE_EQ(cmd.number, c.number) << c.line;
        EXPECT_EQ(cmd.count, c.count) << c.line;
    }
}

TEST(ScriptTest, PointsAreCoordinatesOrNodePaths) {
    const Command xy = parseOne("tap 480 -12.5");
    EXPECT_FALSE(xy.a.isPath);
    EXPECT_FLOAT_EQ(xy.a.xy.x, 480);
    EXPECT_FLOAT_EQ(xy.a.xy.y, -12.5f);

    // The two ends of a drag are read independently, so one may be a node path and the other a
    // coordinate pair. Here the path takes one word and the point takes the next two.
    const Command path = parseOne("drag @board/sponge 10 20");
    ASSERT_TRUE(path.a.isPath);
    EXPECT_EQ(path.a.text(), "@board/sponge");
    EXPECT_FALSE(path.b.isPath);
    EXPECT_FLOAT_EQ(path.b.xy.y, 20);

    const Command order = parseOne("expect in-front @girl1 @boy>hat");
    EXPECT_EQ(order.op, Op::ExpectInFront);
    EXPECT_EQ(order.a.text(), "@girl1");
    EXPECT_EQ(order.b.text(), "@boy>hat");

    // The expected place is held in the command's own x and y, not in a second point. The path has
    // two steps, text and yes.
    const Command pos = parseOne("expect position @text/yes 480 320.5");
    EXPECT_EQ(pos.a.path.size(), 2u);
    EXPECT_DOUBLE_EQ(pos.x, 480);
    EXPECT_DOUBLE_EQ(pos.y, 320.5);
}

// Each step as "kind name" or "kind #tag": D anywhere below, C a direct child, R the root.
std::string steps(const Point& p) {
    std::string s;
    for (const PathStep& step : p.path) {
        // Only the first step goes without a leading space, because s is still empty then.
        s += s.empty() ? "" : " ";
        s += step.kind == PathStep::Kind::Root    ? "R"
             : step.kind == PathStep::Kind::Child ? "C"
                                                  : "D";
        // A root step prints as a bare "R", with neither name nor tag. The others print their tag
        // if they are matched by tag, otherwise their name: "@grid#0/thumb" gives "D:grid C#0
        // D:thumb".
        if (step.kind != PathStep::Kind::Root)
            s += step.byTag ? "#" + std::to_string(step.tag) : ":" + step.name;
    }
    return s;
}

TEST(ScriptTest, PathStepsNameDescendantsChildrenTagsAndTheRoot) {
    // A slash looks anywhere below and ">" at direct children only. A tag written straight after a
    // name means a direct child too, so "@grid#4" and "@grid>#4" give the same steps, while
    // "@grid/#-1" searches the whole subtree.
    const struct {
        const char* path;
        const char* steps;
    } cases[] = {
        {"@a", "D:a"},
        {"@a/b/c", "D:a D:b D:c"},
        {"@workingBg1>item0", "D:workingBg1 C:item0"},
        {"@grid#4", "D:grid C#4"},
        {"@grid>#4", "D:grid C#4"},
        {"@grid/#-1", "D:grid D#-1"},
        {"@grid#0/thumb", "D:grid C#0 D:thumb"},
        {"@.", "R"},
        {"@./Girl1", "R D:Girl1"},
        {"@.>board#2>item", "R C:board C#2 C:item"},
    };
    for (const auto& c : cases) {
        const Command cmd = parseOne(std::string("expect visible ") + c.path);
        EXPECT_EQ(steps(cmd.a), c.steps) << c.path;
        // text() must give back the path as it was written. Rebuilding it from the steps could not
        // tell "@grid#4" from "@grid>#4".
        EXPECT_EQ(cmd.a.text(), c.path);
    }
}

TEST(ScriptTest, SoundPatternsAndEffectStops) {
    // The parser keeps the "*" in the name as it stands; it neither expands nor refuses the
    // pattern.
    EXPECT_EQ(parseOne("expect sound sounds/NailSalonExp/*.mp3").name, "sounds/NailSalonExp/*.mp3");
    EXPECT_EQ(parseOne("expect effects-stopped").op, Op::ExpectEffectsStopped);
    EXPECT_EQ(parseOne("expect no-effects-stopped # none yet").op, Op::ExpectNoEffectsStopped);
    EXPECT_TRUE(parseOne("expect effects-stopped").onlyLooks());
}

TEST(ScriptTest, RestOfLineIsVerbatim) {
    // The Java side's text, a log text and a stored value may hold spaces and '#'.
    const std::string json = R"({"calling_method_name":"x", "calling_method_params":{"a":"# b"}})";
    EXPECT_EQ(parseOne("java " + json).text, json);
    // Verbatim stops short of the line's end: the two trailing spaces are dropped, while those
    // between words stay.
    EXPECT_EQ(parseOne("expect log scale of scene 0.921875  ").text, "scale of scene 0.921875");
    // The name ends at the first space and the rest is the value, so "#" starts no comment here,
    // unlike after "wait 1" or "expect no-effects-stopped".
    const Command key = parseOne("expect key rulesMetaResponce NULL # not a comment");
    EXPECT_EQ(key.name, "rulesMetaResponce");
    EXPECT_EQ(key.text, "NULL # not a comment");
    const Command sent = parseOne(R"(expect sent hideAd {"b": 1, "a": [2]})");
    // hasText tells a sent check with parameters from one without, which a look at the text alone
    // would leave unclear.
    EXPECT_TRUE(sent.hasText);
    EXPECT_EQ(sent.text, R"({"b": 1, "a": [2]})");
    EXPECT_FALSE(parseOne("expect sent hideAd").hasText);
    EXPECT_EQ(parseOne("expect key-order a b c").names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ScriptTest, CommentsBlankLinesAndLineNumbers) {
    Script script;
    ParseError error;
    ASSERT_TRUE(
        parseScript("t.run", "# head\n\n   \nwait 1\r\n  # indented\nback\n", script, error));
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[0].source, "wait 1");
    EXPECT_EQ(script.commands[1].line, 6);
    EXPECT_EQ(script.commands[1].op, Op::Back);
}

TEST(ScriptTest, BadLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* line;
        // A part of the message is enough, as the check below searches for it. That lets one row
        // spell out the limit in full and the other oversized numbers stop at "keeps".
        const char* message;
    };
    // The rows cover unknown words, missing, malformed or surplus arguments, and values out of
    // range. Magnitude is limited in both directions: -2e6 is refused as a y because it lies
    // beyond 1000000 either way.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"expect colour @a red", "unknown expectation \"colour\""},
        {"wait", "missing seconds"},
        {"wait soon", "seconds is not a number: \"soon\""},
        {"wait -1", "negative wait"},
        // Numbers the runner cannot keep: frames of 1e300 seconds overflow, and so does a float.
        {"wait 1e300",
         "seconds \"1e300\" is more than the runner keeps (at most 1000000 either way)"},
        {"until scene MainMenu 1e300", "seconds \"1e300\" is more than the runner keeps"},
        {"tap 1e39 10", "point \"1e39\" is more than the runner keeps"},
        {"expect position @a 0 -2e6", "y \"-2e6\" is more than the runner keeps"},
        {"wait 1 2", "unexpected \"2\""},
        {"tap 480", "missing point"},
        {"tap @", "point must be a node path @a/b"},
        {"tap @a//b", "empty name in node path \"@a//b\""},
        {"tap @a>", "empty name in node path \"@a>\""},
        {"tap @/a", "a path starts with a name or \".\" in node path"},
        {"tap @grid#four", "tag \"#four\" is not a number"},
        {"tap @grid#", "tag \"#\" is not a number"},
        {"tap @.x", "\".\" must stand alone"},
        {"expect effects-stopped now", "unexpected \"now\""},
        {"drag 0 0 10 10 0", "a drag needs at least one move"},
        {"rub @a many", "moves is not a count: \"many\""},
        {"expect visible 10 20", "node must be a node path @a/b"},
        {"expect sent hideAd {oops", "not JSON"},
        {"expect key soundState", "missing value"},
        {"java", "missing message text"},
        {"until MainMenu", "expected \"until scene CLASS [S]\""},
        {"allow everything", "expected \"allow asset-problems\""},
        {"expect key-order", "missing key names"},
        {"expect animation @a", "missing animation name"},
        {"level-up now", "unexpected \"now\""},
        {"expect burst", "missing particle file"},
        {"expect burst-count particles/a.plist", "missing count"},
        {"expect z @a 1.5", "a z-order is a whole number"},
        {"expect z @a", "missing z-order"},
        {"expect in-front @a", "missing node behind"},
        {"expect in-front @a 10 20", "node behind must be a node path"},
    };
    for (const Case& c : cases) {
        // A fresh script and error for each row, so no message left from the row before can
        // satisfy this one.
        Script script;
        ParseError error;
        EXPECT_FALSE(
            parseScript("t.run", "wait 1\n" + std::string(c.line) + "\nwait 1\n", script, error))
            << c.line;
        // The bad line sits between two good ones, so 2 shows that the parser reports the line at
        // fault, not the first or the last.
        EXPECT_EQ(error.line, 2) << c.line;
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.line << " gave: " << error.message;
    }
}

// onlyLooks() goes by the kind of command, not by its effect: "wait 0" does not count as looking
// although it asks for no time, and neither does "shot". "mark" and "allow" count alongside the
// expectations.
TEST(ScriptTest, OnlyExpectationsAndMarksJustLook) {
    EXPECT_TRUE(parseOne("expect scene Splash").onlyLooks());
    EXPECT_TRUE(parseOne("mark").onlyLooks());
    EXPECT_TRUE(parseOne("expect burst particles/a.plist").onlyLooks());
    EXPECT_TRUE(parseOne("expect in-front @a @b").onlyLooks());
    EXPECT_TRUE(parseOne("allow asset-problems").onlyLooks());
    EXPECT_FALSE(parseOne("wait 0").onlyLooks());
    EXPECT_FALSE(parseOne("back").onlyLooks());
    EXPECT_FALSE(parseOne("java {}").onlyLooks());
    EXPECT_FALSE(parseOne("shot a.png").onlyLooks());
    EXPECT_FALSE(parseOne("level-up").onlyLooks());
    EXPECT_TRUE(parseOne("expect animation @a b").onlyLooks());
}

} // namespace
} // namespace lagovine::runner
