// The `expect` lines: each looks at the game or at the events since the last mark and says
// what it found when that is not what the script expects.
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Store.h"
#include "engine/timeline/Timeline.h"
#include "hosts/headless/Session.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace lagovine::runner {
namespace {

// Each message ends in a semicolon and the last one is dropped, giving "sent: a {"x":1}; b". The
// early return keeps an empty list from reading as a bare heading.
std::string listSent(const std::vector<Events::Sent>& sent) {
    if (sent.empty()) return "nothing was sent";
    std::string s = "sent:";
    for (const Events::Sent& m : sent)
        s += " " + m.name + (m.hasParams ? " " + m.params : "") + ";";
    s.pop_back();
    return s;
}

// Music and effects share one list, so the text is built from the asked kind alone; if music was
// started but no effect, asking for effects still answers "no sound was played".
std::string listSounds(const std::vector<Events::Sound>& sounds, bool music) {
    std::string s;
    for (const Events::Sound& e : sounds)
        if (e.music == music) s += (s.empty() ? "" : ", ") + e.file;
    return s.empty() ? std::string(music ? "no music was started" : "no sound was played")
                     : (music ? "music: " : "played: ") + s;
}

std::string listLogs(const std::vector<std::string>& logs) {
    if (logs.empty()) return "nothing was logged";
    std::string s = "logged:";
    for (const std::string& l : logs)
        s += " \"" + l + "\"";
    return s;
}

// Names must be equal in full, and parameters play no part in the count.
long countSent(const std::vector<Events::Sent>& sent, const std::string& name) {
    long n = 0;
    for (const Events::Sent& m : sent)
        n += m.name == name;
    return n;
}

// A sound or particle path where `*` stands for any run of characters, so a clip picked at
// random out of a numbered set can be expected as "sounds/NailSalonExp/*.mp3".
bool fileMatches(std::string_view pattern, std::string_view file) {
    const size_t star = pattern.find('*');
    // Without a star the whole name must be equal, which also ends the recursion.
    if (star == std::string_view::npos) return pattern == file;
    // Passing this check means the file has at least star characters, so the substr calls below
    // start within it.
    if (file.substr(0, star) != pattern.substr(0, star)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    for (size_t from = star; from <= file.size(); ++from)
        if (fileMatches(rest, file.substr(from))) return true;
    return false;
}

// A file started as music does not count as a sound, nor the other way round, even when the
// pattern fits.
long countSounds(const std::vector<Events::Sound>& sounds, const std::string& pattern, bool music) {
    long n = 0;
    for (const Events::Sound& e : sounds)
        n += e.music == music && fileMatches(pattern, e.file);
    return n;
}

long countBursts(const std::vector<Events::Burst>& bursts, const std::string& pattern) {
    long n = 0;
    for (const Events::Burst& b : bursts)
        n += fileMatches(pattern, b.file);
    return n;
}

// Grouped by file in the order they first came, each with where it was first restarted: a
// touch trail restarts at every touch and would bury the rest.
std::string listBursts(const std::vector<Events::Burst>& bursts) {
    if (bursts.empty()) return "no emitter was restarted";
    // A vector searched in line, not a map, keeps the order of first appearance. The pointers lead
    // into the caller's list, which is not changed while they are in use. Bursts a, b, a come out
    // as a 2 times and b 1 times, with the path of the first a.
    std::vector<std::pair<const Events::Burst*, int>> files;
    for (const Events::Burst& b : bursts) {
        const auto same = std::find_if(files.begin(), files.end(),
                                       [&b](const auto& f) { return f.first->file == b.file; });
        if (same == files.end())
            files.emplace_back(&b, 1);
        else
            ++same->second;
    }
    std::string s = "bursts:";
    for (const auto& [first, n] : files)
        s += " " + first->file + " " + std::to_string(n) + " times, first at " + first->path + ";";
    s.pop_back();
    return s;
}

// Where the node comes in the scene's drawing order, bottom first.
long drawIndex(const std::vector<sol::Node*>& order, const sol::Node* n) {
    // A node that is not in the order gets -1, which ranks below every real place.
    const auto at = std::find(order.begin(), order.end(), n);
    return at == order.end() ? -1 : at - order.begin();
}

bool near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

std::string since(int markLine) {
    return markLine ? " since the mark on line " + std::to_string(markLine) : " since the start";
}

} // namespace

// An empty result means the expectation holds, and text says what was found instead. The first
// switch settles whatever needs no node; the operations it does not know fall through to the node
// lookup and the second switch. A new operation on a node belongs in the second one, or it would
// be answered before the node is found.
Session::Failure Session::expect(const Command& c) {
    // One copy serves both the test and the failure text, so a message arriving from another
    // thread in between cannot make the two disagree.
    const Events::Window w = events_.window();
    const std::string window = since(markLine_);
    switch (c.op) {
    case Op::ExpectScene: {
        const std::string running = sceneClass(director_->runningScene());
        if (running == c.name) return {};
        return "expected scene " + c.name + ", running " + running;
    }
    case Op::ExpectSent:
        // One fitting message is enough, wherever it comes in the window. Without expected text
        // any parameters will do; with it, a message that carried none cannot match.
        for (const Events::Sent& m : w.sent)
            if (m.name == c.name && (!c.hasText || (m.hasParams && sameJson(m.params, c.text))))
                return {};
        return "no \"" + c.name + "\"" + (c.hasText ? " with " + c.text : "") + " sent" + window +
               " (" + listSent(w.sent) + ")";
    case Op::ExpectSentCount:
    case Op::ExpectNoSent: {
        const long n = countSent(w.sent, c.name);
        // The negative form is a count of zero, so the script's count is not looked at for it. The
        // sound and burst counts below work the same way.
        const long want = c.op == Op::ExpectNoSent ? 0 : c.count;
        if (n == want) return {};
        return "\"" + c.name + "\" sent " + std::to_string(n) + " times" + window + ", expected " +
               std::to_string(want) + " (" + listSent(w.sent) + ")";
    }
    case Op::ExpectSound:
    case Op::ExpectMusic: {
        const bool music = c.op == Op::ExpectMusic;
        // Started at least once is enough here; the counting form below wants the exact number.
        if (countSounds(w.sounds, c.name, music) > 0) return {};
        return std::string(music ? "music " : "sound ") + c.name + " not started" + window + " (" +
               listSounds(w.sounds, music) + ")";
    }
    case Op::ExpectSoundCount:
    case Op::ExpectNoSound: {
        // Effects alone are counted, so music started from a matching file leaves the number as it
        // is.
        const long n = countSounds(w.sounds, c.name, false);
        const long want = c.op == Op::ExpectNoSound ? 0 : c.count;
        if (n == want) return {};
        return "sound " + c.name + " played " + std::to_string(n) + " times" + window +
               ", expected " + std::to_string(want) + " (" + listSounds(w.sounds, false) + ")";
    }
    case Op::ExpectBurst:
        if (countBursts(w.bursts, c.name) > 0) return {};
        return "no burst of " + c.name + window + " (" + listBursts(w.bursts) + ")";
    case Op::ExpectBurstCount:
    case Op::ExpectNoBurst: {
        const long n = countBursts(w.bursts, c.name);
        const long want = c.op == Op::ExpectNoBurst ? 0 : c.count;
        if (n == want) return {};
        return "burst " + c.name + " " + std::to_string(n) + " times" + window + ", expected " +
               std::to_string(want) + " (" + listBursts(w.bursts) + ")";
    }
    case Op::ExpectEffectsStopped:
    case Op::ExpectNoEffectsStopped:
        // Holds when "stopped at least once" agrees with what the script wants. Past this line the
        // two differ, so the count alone tells which text applies: above zero, the script wanted
        // none.
        if ((w.effectStops > 0) == (c.op == Op::ExpectEffectsStopped)) return {};
        return w.effectStops > 0 ? "every sound effect was stopped " +
                                       std::to_string(w.effectStops) + " times" + window
                                 : "the sound effects were not stopped" + window;
    case Op::ExpectLog:
    case Op::ExpectNoLog: {
        const std::string* hit = nullptr;
        // The text may stand anywhere in a line, and the first line that has it settles both
        // forms. The pointer leads into w, which lives until the return.
        for (const std::string& l : w.logs)
            if (l.find(c.text) != std::string::npos) {
                hit = &l;
                break;
            }
        if (c.op == Op::ExpectLog && !hit)
            return "no log line containing \"" + c.text + "\"" + window + " (" + listLogs(w.logs) +
                   ")";
        if (c.op == Op::ExpectNoLog && hit) return "logged \"" + *hit + "\"" + window;
        return {};
    }
    case Op::ExpectUrl:
        // The address must be equal in full. On failure the last one opened is quoted, not the
        // whole list.
        for (const std::string& u : w.urls)
            if (u == c.text) return {};
        return "URL " + c.text + " not opened" + window + " (" +
               (w.urls.empty() ? std::string("none was") : "opened: " + w.urls.back()) + ")";
    case Op::ExpectKey: {
        // Reads the store as it stands now, so a value written before the mark counts too.
        const std::optional<std::string> stored = sol::Store::shared().read(c.name);
        const std::string found = stored ? *stored : "absent";
        // The word "absent" asks for a key that is not stored, though a key holding that very word
        // passes as well. The failure text tells the two apart by quoting stored values and
        // leaving a missing key bare.
        if ((c.text == "absent" && !stored) || (stored && *stored == c.text)) return {};
        return "key " + c.name + " is " + (stored ? "\"" + found + "\"" : found) + ", expected " +
               c.text;
    }
    case Op::ExpectKeyOrder: {
        // In order, others may come between: Policy's list is checked, not everything else.
        size_t next = 0;
        // Walks the writes once, moving on to the next wanted name at each hit. For A B, the
        // writes A C B pass, while B A stops after A and reports no B after A. One write serves
        // one wanted name, so a name listed twice needs two writes.
        for (const std::string& k : w.keys)
            if (next < c.names.size() && k == c.names[next]) ++next;
        if (next == c.names.size()) return {};
        std::string written;
        for (const std::string& k : w.keys)
            written += (written.empty() ? "" : " ") + k;
        // Here next is below the number of names, so the first index is in range; the one before
        // it exists unless next is 0.
        return "keys written" + window + " were: " + (written.empty() ? "none" : written) +
               "; no " + c.names[next] + " after " + (next ? c.names[next - 1] : "the start");
    }
    case Op::ExpectMusicVolume: {
        const float v = audio_->backgroundMusicVolume();
        // The volume is a float, and the float nearest 0.7 is about 1.2e-8 away from it, so an
        // exact comparison could fail on rounding alone.
        if (near(v, c.number, 1e-4)) return {};
        return "music volume is " + formatNumber("%g", v) + ", expected " +
               formatNumber("%g", c.number);
    }
    case Op::ExpectAssetProblems: {
        // Counted from the number noted at the start, not from the mark, so a mark does not reset
        // it.
        const int n = sol::assetProblemCount() - problemsAtStart_;
        if (n == c.count) return {};
        // The recorded list supplies the text of the last problem and does not decide the result;
        // it may be empty.
        const auto problems = events_.assetProblems();
        return std::to_string(n) + " asset problems reported, expected " + std::to_string(c.count) +
               (problems.empty() ? "" : " (last: " + problems.back().text + ")");
    }
    case Op::ExpectPixel: {
        // What the screen shows now, at a design point; premultiplied, as on screen over black.
        const sol::Renderer& r = draw();
        const int px = static_cast<int>(c.x * r.width() / director_->designSize().width);
        // Design points count up from the bottom and pixel rows down from the top, hence the flip.
        // With a design 640 high drawn 1280 high, y 0 gives row 1279 and y 100 gives row 1079.
        const int py =
            static_cast<int>(r.height() - 1 - c.y * r.height() / director_->designSize().height);
        // The far edges fall outside: y 640 in that example gives row -1, and x at the full design
        // width gives a column equal to the renderer's width.
        if (px < 0 || py < 0 || px >= r.width() || py >= r.height())
            return "the point is off the screen";
        const uint32_t argb = r.pixel(px, py);
        // std::stoul throws when the text does not begin with a hexadecimal number, so the name
        // has to be one by the time it gets here.
        const unsigned want = static_cast<unsigned>(std::stoul(c.name, nullptr, 16));
        // The largest difference in red, green or blue decides, and alpha is left out. Found
        // 102030 against wanted 122030 differs by 2, so it passes within 2 and fails within 1.
        int worst = 0;
        for (int shift : {16, 8, 0})
            worst = std::max(worst, std::abs(static_cast<int>((argb >> shift) & 0xff) -
                                             static_cast<int>((want >> shift) & 0xff)));
        if (worst <= c.count) return {};
        // Six digits and the ending zero need seven bytes; without the mask, alpha would add two
        // more digits and the text would be cut short.
        char found[8];
        std::snprintf(found, sizeof found, "%06x", argb & 0xffffffu);
        return "the screen at " + formatNumber("%g", c.x) + " " + formatNumber("%g", c.y) + " is " +
               found + ", expected " + c.name + " within " + std::to_string(c.count);
    }
    default:
        break;
    }

    // The rest look at one node of the running scene.
    sol::Node* n = nullptr;
    // The cases below use n without a null check, so they rely on the lookup either failing or
    // setting it.
    if (Failure f = findNode(c.a, n)) return f;
    const std::string node = c.a.text();
    switch (c.op) {
    case Op::ExpectVisible:
    case Op::ExpectHidden: {
        const bool visible = n->isVisibleInTree();
        // The visibility tested takes in the ancestors, so a node whose own flag is on still
        // counts as hidden under a hidden parent.
        if (visible == (c.op == Op::ExpectVisible)) return {};
        if (visible) return node + " is visible";
        // Already known to be hidden in the tree: if the node's own flag is on, the cause must lie
        // above it.
        std::string hiddenBy =
            n->isVisible() ? "an ancestor is hidden" : "the node itself is hidden";
        return node + " is hidden (" + hiddenBy + ")";
    }
    case Op::ExpectOpacity:
        // A tolerance of 0 makes this an exact comparison.
        if (near(n->opacity(), c.number, 0)) return {};
        return node + " has opacity " + std::to_string(n->opacity()) + ", expected " +
               formatNumber("%g", c.number);
    case Op::ExpectPicture: {
        const std::string* picture = nullptr;
        // Each kind of node keeps its picture name under a different type, so all three are tried,
        // and a later match would replace an earlier one. A null pointer afterwards means a kind
        // of node without pictures, while an empty name means one that has no picture set; the two
        // get different texts.
        if (auto* s = dynamic_cast<sol::Sprite*>(n)) picture = &s->pictureName();
        if (auto* m = dynamic_cast<sol::MenuItemImage*>(n)) picture = &m->normalImage();
        if (auto* b = dynamic_cast<sol::LoadingBar*>(n)) picture = &b->pictureName();
        if (!picture) return node + " shows no picture (it is a " + nodeClass(n) + ")";
        if (*picture == c.name) return {};
        return node + " shows " + (picture->empty() ? "no picture" : *picture) + ", expected " +
               c.name;
    }
    case Op::ExpectAnimation: {
        // The animation a timeline of the node last played; one played once has stopped on
        // its last frame by the time it is looked at.
        std::string playing;
        // One matching timeline is enough. The others' names are gathered for the failure text,
        // which tells apart a node with no timeline, one whose timelines have played nothing, and
        // one that played something else.
        for (const auto& t : n->timelines()) {
            if (t->currentAnimation() == c.name) return {};
            if (!t->currentAnimation().empty())
                playing += (playing.empty() ? "" : ", ") + t->currentAnimation();
        }
        if (n->timelines().empty()) return node + " runs no timeline";
        return node + " played " + (playing.empty() ? "no animation" : playing) + ", expected " +
               c.name;
    }
    case Op::ExpectPosition: {
        const sol::Vec2 p = n->position();
        // Each axis has its own tolerance, so being 0.01 off in both at once still passes.
        if (near(p.x, c.x, 0.01) && near(p.y, c.y, 0.01)) return {};
        return node + " is at " + formatNumber("%g", p.x) + " " + formatNumber("%g", p.y) +
               ", expected " + formatNumber("%g", c.x) + " " + formatNumber("%g", c.y);
    }
    case Op::ExpectZ:
        if (n->localZOrder() == c.count) return {};
        return node + " has z-order " + std::to_string(n->localZOrder()) + ", expected " +
               std::to_string(c.count);
    case Op::ExpectInFront: {
        sol::Node* behind = nullptr;
        if (Failure f = findNode(c.b, behind)) return f;
        // Caught before the comparison, since one node has one place and the text below would
        // wrongly say it is drawn before itself.
        if (behind == n) return node + " and " + c.b.text() + " are the same node";
        // Places are taken from the whole scene's order, so nodes under different parents can be
        // compared, which their local z-orders alone could not settle. A later place is drawn on
        // top: 7 against 4 passes.
        const std::vector<sol::Node*> order = sol::Director::drawOrder(*director_->runningScene());
        const long front = drawIndex(order, n), back = drawIndex(order, behind);
        if (front > back) return {};
        return node + " is drawn before " + c.b.text() + " (places " + std::to_string(front) +
               " and " + std::to_string(back) + " of " + std::to_string(order.size()) +
               " in the drawing order)";
    }
    case Op::ExpectPercent: {
        auto* bar = dynamic_cast<sol::LoadingBar*>(n);
        // The percentage belongs to loading bars, so another kind of node is a failure with its
        // class named, not a percentage of zero.
        if (!bar) return node + " is not a loading bar (it is a " + nodeClass(n) + ")";
        if (near(bar->percent(), c.number, 1e-3)) return {};
        return node + " stands at " + formatNumber("%g", bar->percent()) + "%, expected " +
               formatNumber("%g", c.number);
    }
    default:
        // Reached by an operation that neither switch knows; failing here keeps it from passing
        // unnoticed.
        return "not an expectation";
    }
}

} // namespace lagovine::runner
