/*
 * Turns the text of a runner script into a list of commands, or into one error with its line
 * number. parseScript splits the text into lines, wraps each in a Words cursor and hands it to
 * parseLine, which takes words from left to right and fills one Command. A line that does not fit
 * throws BadLine from whatever depth noticed it; parseScript catches it and stops there. Node
 * paths are only split into steps here, so a path that matches nothing in the scene still parses.
 */
#include "hosts/headless/Script.h"

#include <jansson.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace lagovine::runner {
namespace {

// Carries no line number, because the code that throws it does not know one; parseScript adds it
// when it catches this.
struct BadLine {
    std::string message;
};

// The words of one line, with their offsets so a command can take the rest verbatim.
class Words {
public:
    // Records each word as a half-open pair of offsets: "tap  10 20" gives {0,3}, {5,7} and
    // {8,10}. Only a reference to the line is kept, so the string must outlive this object
    // unchanged. The casts are needed because isspace is undefined for negative values, which
    // bytes beyond ASCII have where char is signed.
    explicit Words(const std::string& line) : line_(line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            // Trailing blanks end the scan here; without this an empty word would be recorded and
            // count as an argument.
            if (i >= line.size()) break;
            const size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            spans_.push_back({start, i});
        }
    }

    [[nodiscard]] size_t size() const { return spans_.size(); }
    [[nodiscard]] bool done() const { return next_ >= spans_.size(); }
    // A recorded word has at least one character, so an empty result can only mean the end of the
    // line.
    [[nodiscard]] std::string peek() const { return done() ? std::string() : word(next_); }

    // `what` serves the error text only, as in "missing end point". The cursor moves only on
    // success.
    std::string take(const char* what) {
        if (done()) throw BadLine{std::string("missing ") + what};
        return word(next_++);
    }

    // Far beyond any time, place or level a script means, and small enough that seconds in
    // frames, and places as floats, keep it exactly as written or nearly so.
    static constexpr double kLargestNumber = 1e6;

    double number(const char* what) {
        const std::string w = take(what);
        // strtod sets errno on failure but does not clear it, so a stale ERANGE would refuse a
        // good number. The word must be used up whole: "3s" fails, and so do "nan" and "inf".
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (end == w.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
            throw BadLine{std::string(what) + " is not a number: \"" + w + "\""};
        // The limit itself passes in both directions. The cast to int makes the message read
        // 1000000 instead of 1000000.000000.
        if (std::fabs(v) > kLargestNumber)
            throw BadLine{std::string(what) + " \"" + w +
                          "\" is more than the runner keeps (at most " +
                          std::to_string(static_cast<int>(kLargestNumber)) + " either way)"};
        return v;
    }

    // Accepts base-ten whole numbers from 0 to 1000000; "2.5" fails because strtol stops at the
    // dot. Zero passes, so a command that needs at least one must check for itself, as drag does.
    int count(const char* what) {
        const std::string w = take(what);
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(w.c_str(), &end, 10);
        if (end == w.c_str() || *end != '\0' || errno == ERANGE || v < 0 || v > 1000000)
            throw BadLine{std::string(what) + " is not a count: \"" + w + "\""};
        return static_cast<int>(v);
    }

    // The first character decides the form: "@board" goes to path() as a single word, anything
    // else must be two numbers. If only "10" is left, the second number() call reports the missing
    // word.
    Point point(const char* what) {
        const std::string first = peek();
        if (first.empty()) throw BadLine{std::string("missing ") + what};
        if (first[0] == '@') return path(what);
        Point p;
        const double x = number(what);
        const double y = number(what);
        p.xy = {static_cast<float>(x), static_cast<float>(y)};
        return p;
    }

    // `@` then steps: a name or `.` (the activity's root) first, then `/name` (anywhere
    // below), `>name` (a direct child) or `#tag` (the direct child with that tag; `/#tag` and
    // `>#tag` say which explicitly).
    Point path(const char* what) {
        const std::string w = take(what);
        if (w.size() < 2 || w[0] != '@')
            throw BadLine{std::string(what) + " must be a node path @a/b"};
        Point p;
        p.isPath = true;
        p.written = w;
        const auto bad = [&w](const std::string& why) {
            return BadLine{why + " in node path \"" + w + "\""};
        };
        size_t i = 1;
        // A leading "." becomes a Root step of its own, so "@." is already a complete path.
        // "@.board" is refused, because a separator must follow the dot.
        if (w[1] == '.') {
            p.path.push_back({PathStep::Kind::Root, {}, false, 0});
            i = 2;
            if (i < w.size() && w[i] != '/' && w[i] != '>' && w[i] != '#')
                throw bad("\".\" must stand alone or before / > #");
        }
        // Each turn reads one separator and one name or tag. "@board>piece#4" becomes board
        // (Descendant), piece (Child) and tag 4 (Child). A first step that is not "." keeps the
        // default Descendant kind, so "@#4" looks for tag 4 at any depth.
        while (i < w.size()) {
            PathStep step;
            const bool first = p.path.empty();
            if (w[i] == '/' || w[i] == '>') {
                if (first) throw bad("a path starts with a name or \".\"");
                step.kind = w[i] == '/' ? PathStep::Kind::Descendant : PathStep::Kind::Child;
                ++i;
            } else if (!first) {
                step.kind = PathStep::Kind::Child; // `name#4`: the child tagged 4
            }
            const bool byTag = i < w.size() && w[i] == '#';
            // The search starts one further on when the step opens with "#", which is itself a
            // separator and would otherwise end the part at once. For the last step npos is cut
            // down to the word's length.
            const size_t end = std::min(w.find_first_of("/>#", byTag ? i + 1 : i), w.size());
            const std::string part = w.substr(i, end - i);
            i = end;
            // Catches "@a//b" and a separator at the end, as in "@a/". A lone "#" is not empty and
            // falls to the size test below.
            if (part.empty()) throw bad("empty name");
            if (byTag) {
                char* stop = nullptr;
                errno = 0;
                // `part` still begins with "#", hence the + 1. Negative tags are accepted; the int
                // range test matters where long is wider than int.
                const long tag = std::strtol(part.c_str() + 1, &stop, 10);
                if (part.size() < 2 || *stop != '\0' || errno == ERANGE || tag < INT_MIN ||
                    tag > INT_MAX)
                    throw bad("tag \"" + part + "\" is not a number");
                step.byTag = true;
                step.tag = static_cast<int>(tag);
            } else {
                step.name = part;
            }
            p.path.push_back(std::move(step));
        }
        return p;
    }

    // Everything after the words taken so far, as written (trailing blanks dropped).
    std::string rest() {
        // Cuts from the line itself instead of joining words, so the spacing inside JSON or log
        // text survives. A "#" in it is kept as text, and no words are left for finish().
        if (done()) return {};
        std::string r = line_.substr(spans_[next_].first);
        next_ = spans_.size();
        while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back())))
            r.pop_back();
        return r;
    }

    // Words left over mean a mistyped line; a trailing "# ..." is a comment.
    void finish() {
        // Only the first word left over is tested, so "back # twice" passes and "back twice"
        // fails.
        if (done() || word(next_)[0] == '#') return;
        throw BadLine{"unexpected \"" + word(next_) + "\""};
    }

private:
    [[nodiscard]] std::string word(size_t i) const {
        return line_.substr(spans_[i].first, spans_[i].second - spans_[i].first);
    }
    const std::string& line_;
    std::vector<std::pair<size_t, size_t>> spans_;
    size_t next_ = 0;
};

// Only tests that the text parses, so a broken expectation is refused with its line number while
// the script is read. JSON_DECODE_ANY also admits a bare value such as 3, not just an object or
// array.
void checkJson(const std::string& text) {
    json_error_t error;
    json_t* v = json_loadb(text.data(), text.size(), JSON_DECODE_ANY, &error);
    if (!v) throw BadLine{"not JSON: " + std::string(error.text) + " in " + text};
    json_decref(v);
}

// Takes the verb, then the words that verb needs in script order. An optional last argument is
// read only if the next word does not start a comment. Commands whose text runs to the end of the
// line set `verbatim`, which skips finish().
Command parseLine(Words& w) {
    Command c;
    const std::string verb = w.take("command");
    bool verbatim = false;
    if (verb == "wait") {
        c.op = Op::Wait;
        c.number = w.number("seconds");
        if (c.number < 0) throw BadLine{"negative wait"};
    } else if (verb == "until") {
        if (w.take("\"scene\"") != "scene") throw BadLine{"expected \"until scene CLASS [S]\""};
        c.op = Op::UntilScene;
        c.name = w.take("scene class");
        // Thirty seconds unless the line gives its own limit.
        c.number = 30;
        if (!w.done() && w.peek()[0] != '#') c.number = w.number("seconds");
    } else if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
        c.op = verb == "down"   ? Op::Down
               : verb == "move" ? Op::Move
               : verb == "up"   ? Op::Up
                                : Op::Tap;
        c.a = w.point("point");
    } else if (verb == "cancel") {
        c.op = Op::Cancel;
    } else if (verb == "drag") {
        c.op = Op::Drag;
        c.a = w.point("start point");
        c.b = w.point("end point");
        c.count = 10;
        if (!w.done() && w.peek()[0] != '#') c.count = w.count("moves");
        // count() lets zero through, but with it the touch would go from its start straight to the
        // release without one move between.
        if (c.count < 1) throw BadLine{"a drag needs at least one move"};
    } else if (verb == "rub") {
        c.op = Op::Rub;
        c.a = w.point("point");
        c.count = w.count("moves");
    } else if (verb == "back") {
        c.op = Op::Back;
    } else if (verb == "background") {
        c.op = Op::Background;
    } else if (verb == "foreground") {
        c.op = Op::Foreground;
    } else if (verb == "java") {
        c.op = Op::Java;
        c.text = w.rest();
        c.hasText = true;
        verbatim = true;
        if (c.text.empty()) throw BadLine{"missing message text"};
    } else if (verb == "level-up") {
        c.op = Op::LevelUp;
    } else if (verb == "shot") {
        c.op = Op::Shot;
        c.name = w.take("file name");
    } else if (verb == "mark") {
        c.op = Op::Mark;
    } else if (verb == "allow") {
        if (w.take("\"asset-problems\"") != "asset-problems")
            throw BadLine{"expected \"allow asset-problems\""};
        c.op = Op::AllowAssetProblems;
    } else if (verb == "expect") {
        const std::string what = w.take("what to expect");
        if (what == "scene") {
            c.op = Op::ExpectScene;
            c.name = w.take("scene class");
        } else if (what == "sent") {
            c.op = Op::ExpectSent;
            c.name = w.take("message name");
            c.text = w.rest();
            // Without JSON after the name hasText stays false, which tells the two forms apart. No
            // comment can follow on this line: "expect sent Done # ok" hands "# ok" to checkJson,
            // which refuses it.
            c.hasText = !c.text.empty();
            if (c.hasText) checkJson(c.text);
            verbatim = true;
        } else if (what == "sent-count") {
            c.op = Op::ExpectSentCount;
            c.name = w.take("message name");
            c.count = w.count("count");
        } else if (what == "no-sent") {
            c.op = Op::ExpectNoSent;
            c.name = w.take("message name");
        } else if (what == "sound" || what == "no-sound" || what == "music") {
            c.op = what == "sound"   ? Op::ExpectSound
                   : what == "music" ? Op::ExpectMusic
                                     : Op::ExpectNoSound;
            c.name = w.take("sound path");
        } else if (what == "sound-count") {
            c.op = Op::ExpectSoundCount;
            c.name = w.take("sound path");
            c.count = w.count("count");
        } else if (what == "burst" || what == "no-burst") {
            c.op = what == "burst" ? Op::ExpectBurst : Op::ExpectNoBurst;
            c.name = w.take("particle file");
        } else if (what == "burst-count") {
            c.op = Op::ExpectBurstCount;
            c.name = w.take("particle file");
            c.count = w.count("count");
        } else if (what == "log" || what == "no-log" || what == "url") {
            c.op = what == "log" ? Op::ExpectLog : what == "url" ? Op::ExpectUrl : Op::ExpectNoLog;
            c.text = w.rest();
            c.hasText = true;
            verbatim = true;
            if (c.text.empty()) throw BadLine{"missing text"};
        } else if (what == "key") {
            c.op = Op::ExpectKey;
            c.name = w.take("key name");
            c.text = w.rest();
            c.hasText = true;
            verbatim = true;
            if (c.text.empty()) throw BadLine{"missing value (\"absent\" for a key never stored)"};
        } else if (what == "key-order") {
            c.op = Op::ExpectKeyOrder;
            while (!w.done() && w.peek()[0] != '#')
                c.names.push_back(w.take("key name"));
            if (c.names.empty()) throw BadLine{"missing key names"};
        } else if (what == "visible" || what == "hidden") {
            c.op = what == "visible" ? Op::ExpectVisible : Op::ExpectHidden;
            // Node expectations call path() and not point(), since an X Y pair names no node.
            c.a = w.path("node");
        } else if (what == "opacity" || what == "percent") {
            c.op = what == "opacity" ? Op::ExpectOpacity : Op::ExpectPercent;
            c.a = w.path("node");
            c.number = w.number(what == "opacity" ? "opacity" : "percent");
        } else if (what == "picture") {
            c.op = Op::ExpectPicture;
            c.a = w.path("node");
            c.name = w.take("picture name");
        } else if (what == "animation") {
            c.op = Op::ExpectAnimation;
            c.a = w.path("node");
            c.name = w.take("animation name");
        } else if (what == "position") {
            c.op = Op::ExpectPosition;
            c.a = w.path("node");
            c.x = w.number("x");
            c.y = w.number("y");
        } else if (what == "z") {
            c.op = Op::ExpectZ;
            c.a = w.path("node");
            // Read with number() because count() refuses negative values, and a z-order may be
            // below zero. The test that follows refuses fractions such as 1.5 before the cast
            // would cut them off.
            const double z = w.number("z-order");
            if (z != std::trunc(z) || std::fabs(z) > INT_MAX)
                throw BadLine{"a z-order is a whole number"};
            c.count = static_cast<int>(z);
        } else if (what == "in-front") {
            c.op = Op::ExpectInFront;
            c.a = w.path("node in front");
            c.b = w.path("node behind");
        } else if (what == "music-volume") {
            c.op = Op::ExpectMusicVolume;
            c.number = w.number("volume");
        } else if (what == "asset-problems") {
            c.op = Op::ExpectAssetProblems;
            c.count = w.count("count");
        } else if (what == "effects-stopped" || what == "no-effects-stopped") {
            c.op =
                what == "effects-stopped" ? Op::ExpectEffectsStopped : Op::ExpectNoEffectsStopped;
        } else if (what == "pixel") {
            c.op = Op::ExpectPixel;
            c.x = w.number("x");
            c.y = w.number("y");
            c.name = w.take("colour RRGGBB");
            // The colour stays text; only its form is checked here. "#ff8000" fails because it has
            // seven characters.
            if (c.name.size() != 6 ||
                c.name.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                throw BadLine{"a colour is six hex digits, RRGGBB"};
            c.count = w.done() || w.peek()[0] == '#' ? 8 : w.count("tolerance");
        } else {
            throw BadLine{"unknown expectation \"" + what + "\""};
        }
    } else {
        throw BadLine{"unknown command \"" + verb + "\""};
    }
    if (!verbatim) w.finish();
    return c;
}

} // namespace

// Gives a point the way a script would write it. Streams print six significant digits by default,
// so 480.5 stays "480.5" and 12.0 becomes "12".
std::string Point::text() const {
    if (!isPath) {
        std::ostringstream out;
        out << xy.x << ' ' << xy.y;
        return out.str();
    }
    return written;
}

// Session::run asks this once the game has ended its process: commands listed here still run,
// others fail the script. An Op missing from the list counts as acting on the game, so a new
// expectation must be added here to be usable after the end.
bool Command::onlyLooks() const {
    switch (op) {
    case Op::Mark:
    case Op::AllowAssetProblems:
    case Op::ExpectScene:
    case Op::ExpectSent:
    case Op::ExpectSentCount:
    case Op::ExpectNoSent:
    case Op::ExpectSound:
    case Op::ExpectSoundCount:
    case Op::ExpectNoSound:
    case Op::ExpectBurst:
    case Op::ExpectBurstCount:
    case Op::ExpectNoBurst:
    case Op::ExpectMusic:
    case Op::ExpectLog:
    case Op::ExpectNoLog:
    case Op::ExpectKey:
    case Op::ExpectKeyOrder:
    case Op::ExpectVisible:
    case Op::ExpectHidden:
    case Op::ExpectOpacity:
    case Op::ExpectPicture:
    case Op::ExpectAnimation:
    case Op::ExpectPosition:
    case Op::ExpectZ:
    case Op::ExpectInFront:
    case Op::ExpectPercent:
    case Op::ExpectMusicVolume:
    case Op::ExpectUrl:
    case Op::ExpectAssetProblems:
    case Op::ExpectPixel:
    case Op::ExpectEffectsStopped:
    case Op::ExpectNoEffectsStopped:
        return true;
    default:
        return false;
    }
}

// Replaces the content of `out`. After a failure it holds the commands before the bad line, so use
// it only when the result is true; `error` is left untouched on success.
bool parseScript(const std::string& file, const std::string& text, Script& out, ParseError& error) {
    out.file = file;
    out.commands.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the numbers agree with an
        // editor's.
        ++number;
        // getline splits at "\n" only; a script with CRLF line ends would otherwise keep the "\r"
        // in `source`, and so in messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Words words(line);
        if (words.size() == 0 || words.peek()[0] == '#') continue;
        try {
            Command c = parseLine(words);
            c.line = number;
            c.source = line;
            out.commands.push_back(std::move(c));
        } catch (const BadLine& bad) {
            error = {number, bad.message};
            return false;
        }
    }
    return true;
}

} // namespace lagovine::runner
