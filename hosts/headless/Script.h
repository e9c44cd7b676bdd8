// The runner's script language: one command per line, parsed whole before anything runs so a
// typo on line 40 fails at once instead of after a long run. docs/runner.md describes it.
#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace lagovine::runner {

// One step of a node path: a name or a tag, looked for among the direct children of the node
// before it or anywhere below it (depth first).
struct PathStep {
    enum class Kind {
        Descendant, // `/name`, or the first step
        Child,      // `>name`, `#tag`
        Root,       // `.` as the first step: the running activity's root node
    };
    Kind kind = Kind::Descendant;
    std::string name;
    bool byTag = false;
    int tag = 0;
};

// An `X Y` pair in design coordinates, or a node path (`@a/b>c#4`, kept as its steps).
struct Point {
    bool isPath = false;
    sol::Vec2 xy;
    std::vector<PathStep> path;
    std::string written; // the path as the script wrote it, for messages
    [[nodiscard]] std::string text() const;
};

enum class Op {
    Wait,
    UntilScene,
    Down,
    Move,
    Up,
    Cancel,
    Tap,
    Drag,
    Rub,
    Back,
    Background,
    Foreground,
    Java,
    LevelUp,
    Shot,
    Mark,
    AllowAssetProblems,
    ExpectScene,
    ExpectSent,
    ExpectSentCount,
    ExpectNoSent,
    ExpectSound,
    ExpectSoundCount,
    ExpectNoSound,
    ExpectBurst,
    ExpectBurstCount,
    ExpectNoBurst,
    ExpectMusic,
    ExpectLog,
    ExpectNoLog,
    ExpectKey,
    ExpectKeyOrder,
    ExpectVisible,
    ExpectHidden,
    ExpectOpacity,
    ExpectPicture,
    ExpectAnimation,
    ExpectPosition,
    ExpectZ,
    ExpectInFront,
    ExpectPercent,
    ExpectMusicVolume,
    ExpectUrl,
    ExpectAssetProblems,
    ExpectPixel,
    ExpectEffectsStopped,
    ExpectNoEffectsStopped,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;
    std::string source; // the line as written, for messages
    std::string name;   // scene class, message name, sound or particle path, key, file name
    std::string text;   // verbatim rest: JSON, log text, key value, picture name
    bool hasText = false;
    Point a, b;          // points; `a` is also the node of node expectations, `b` the one behind it
    double number = 0;   // seconds, opacity, percent, volume
    double x = 0, y = 0; // expected position
    int count = 0;       // moves, expected counts, z-order
    std::vector<std::string> names; // keys in the order they must be written

    // Expectations and marks only look; everything else lets the game run or feeds it.
    [[nodiscard]] bool onlyLooks() const;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a whole script; on the first bad line, fills error and returns false.
bool parseScript(const std::string& file, const std::string& text, Script& out, ParseError& error);

} // namespace lagovine::runner
