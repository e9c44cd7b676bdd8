/*
 * Makes pictures by formula, builds a random scene from them and changes it frame after frame,
 * holding three drawings of each frame equal. The scene's choices come from one Choices stream, so
 * adding or moving a draw changes what follows for the same seed. checkRandomFrames empties the
 * scene, has RandomScene build or change it, steps the director, then compares the lasting game
 * renderer and a fresh four-pixel one with a fresh plain one. At the first difference it joins the
 * pixel values, the list from drawsOver and the story into a report. writeRandomPictures has to
 * have run before.
 */
#include "tests/engine/render/RandomFrames.h"

#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace sol::test {

// The first byte becomes the highest: 01 02 03 04 gives 0x01020304. A tail of fewer than four
// bytes is dropped, so of six bytes the last two go unused and the second call already asks the
// generator. With a seed alone size_ is 0, and data_, then null, is never read.
uint32_t Choices::next() {
    if (at_ + 4 <= size_) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | data_[at_++];
        return v;
    }
    at_ = size_;
    return static_cast<uint32_t>(rng_());
}

namespace {

// --- pictures ----------------------------------------------------------------------------
// The kinds a game draws, in points; every pixel's colour is noise, so a wrong tap shows, but
// for the flat ones': wide stretches of one colour each (skies, panels), among noise.
enum class Shape { Opaque, Card, Ellipse, Holed, Margins, Soft, Flat, FlatCard };
struct Kind {
    const char* name;
    float width, height;
    Shape shape;
};
// The order counts: build takes entry 0 and entry kSky as backdrops, randomPicture passes over
// both, and moving any entry changes the pictures a seed picks.
constexpr std::array kKinds{
    Kind{"backdrop.png", 420, 290, Shape::Opaque}, // past the frame's edges
    Kind{"opaque.png", 91, 70, Shape::Opaque},     Kind{"card.png", 52, 34, Shape::Card},
    Kind{"panel.png", 130, 84, Shape::Card},       Kind{"photo.png", 33, 21, Shape::Opaque},
    Kind{"wide.png", 300, 70, Shape::Card},        Kind{"ellipse.png", 37, 27, Shape::Ellipse},
    Kind{"holed.png", 48, 44, Shape::Holed},       Kind{"margins.png", 40, 31, Shape::Margins},
    Kind{"soft.png", 45, 33, Shape::Soft},         Kind{"line.png", 1, 40, Shape::Opaque},
    Kind{"thin.png", 50, 2, Shape::Card},          Kind{"hair.png", 37, 1, Shape::Soft},
    Kind{"dot.png", 3, 3, Shape::Ellipse},         Kind{"sky.png", 420, 290, Shape::Flat},
    Kind{"sign.png", 190, 75, Shape::FlatCard},
};
// An index into kKinds, tied by the assertion to its one Flat entry; a kind inserted before
// sky.png needs this raised.
constexpr size_t kSky = 14; // the other backdrop, of flats
static_assert(kKinds[kSky].shape == Shape::Flat);

// Distance from p to a rounded rectangle (negative inside), all in points.
float roundedDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
    // qx and qy tell how far the point lies beyond the rectangle shrunk by r on each side. Outside
    // a corner the hypot makes the edge round, inside the larger of the two counts. For card.png
    // (52 x 34, r = 6) the centre gives qx = -19.4 and qy = -10.7, so -10.7 - 6 = -16.7, the
    // distance to the nearer edge. r must not exceed half of either side.
    const float qx = std::abs(px - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const float qy = std::abs(py - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

// How much of the pixel whose centre is (px, py) points the shape covers, 0..255: its edges
// antialiased over one pixel of the given density.
int coverage(const Kind& k, float px, float py, int density, std::mt19937& rng) {
    const float w = k.width, h = k.height;
    float d = -1; // distance to the edge in points, negative inside
    switch (k.shape) {
    case Shape::Opaque:
    case Shape::Flat:
        return 255;
    // A quarter of the pixels are clear, a quarter opaque and the rest anything from 1 to 254.
    // This is the one shape that draws from rng here.
    case Shape::Soft: {
        const int a = static_cast<int>(rng() % 4);
        return a == 0 ? 0 : a == 1 ? 255 : 1 + static_cast<int>(rng() % 254);
    }
    // The thirds keep the radius under half the inset height even for thin.png, 2 points high:
    // 0.67 against 0.7.
    case Shape::Card:
    case Shape::FlatCard:
        // Inset by a fraction, so that the straight edges are partly clear too.
        d = roundedDistance(px, py, 0.6f, 0.3f, w - 0.6f, h - 0.3f, std::min({6.0f, w / 3, h / 3}));
        break;
    case Shape::Margins:
        d = roundedDistance(px, py, 4.4f, 3.7f, w - 4.4f, h - 3.7f, 3);
        break;
    case Shape::Ellipse: {
        // The hypot is 1 on the edge, and scaling by half the shorter side turns it into points.
        // That is exact along the shorter axis and too small along the longer one: the centre of
        // ellipse.png gives -13.5, though its side edge is 18.5 away.
        const float ex = (px - w / 2) / (w / 2), ey = (py - h / 2) / (h / 2);
        d = (std::hypot(ex, ey) - 1) * std::min(w, h) / 2;
        break;
    }
    case Shape::Holed:
        d = std::min(w, h) / 4 - std::hypot(px - w / 2, py - h / 2); // clear inside the hole
        break;
    }
    // Multiplying by density turns points into pixels. On the edge itself d = 0 gives 127.5,
    // rounded to 128; half a pixel inside gives 255 and half a pixel outside 0, and the clamp
    // holds everything farther away to those ends.
    return std::clamp(static_cast<int>(std::lround((0.5f - d * density) * 255)), 0, 255);
}

std::vector<uint32_t> pixelsOf(const Kind& k, int density, int width, int height) {
    // Seeded from size and density alone, so a picture has the same pixels on every run and a
    // failing seed can be repeated. dot.png at density 1 gets 3 * 977 + 3 * 31 + 1 = 3025.
    std::mt19937 rng(static_cast<uint32_t>(k.width * 977 + k.height * 31 + density));
    std::vector<uint32_t> px(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t noise = rng();
            if (k.shape == Shape::Flat || k.shape == Shape::FlatCard) {
                // Blocks 80 points wide and 9 high, most of one colour, some of noise.
                const auto bx = static_cast<uint32_t>(x / density / 80);
                // Dividing by density first keeps the blocks at the same points in both densities.
                const auto by = static_cast<uint32_t>(y / density / 9);
                // One block in five along a row stays noise: (0, 0) gives 0 and (1, 1) gives 10,
                // both noise, while (1, 0) gives 7 % 5 = 2 and gets a colour worked out from its
                // block numbers.
                if ((bx * 7 + by * 3) % 5 != 0) noise = (bx * 2654435761u) ^ (by * 40503u);
            }
            const uint32_t a = static_cast<uint32_t>(
                coverage(k, (x + 0.5f) / density, (y + 0.5f) / density, density, rng));
            // Premultiplies, rounding to the nearest step, so no channel can exceed alpha: c = 255
            // gives exactly a, and c = 200 with a = 128 gives 25727 / 255 = 100.
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            px[static_cast<size_t>(y) * width + x] = a << 24 | mul(noise >> 16 & 0xff) << 16 |
                                                     mul(noise >> 8 & 0xff) << 8 |
                                                     mul(noise & 0xff);
        }
    return px;
}

// --- the scene ---------------------------------------------------------------------------
// A node the scene was given: a sprite, or a group of them.
struct Made {
    // Not owned: the scene tree holds the node, so an entry has to leave made_ before its node
    // leaves the tree.
    Node* node;
    Sprite* sprite; // nullptr for a group
};

// made_ lists the nodes still in the tree and story_ gathers what was done to them. It starts with
// an empty list, so the scene has to be empty too when build is called, and build comes before the
// first change.
class RandomScene {
public:
    RandomScene(Scene& scene, Choices& choices) : scene_(scene), c_(choices) {}

    void build() {
        say("built");
        if (c_.percent(85)) {
            Sprite* back = addSprite(scene_, kKinds[c_.percent(50) ? 0 : kSky].name);
            // The backdrop is 420 x 290 over a design of 400 x 272, so it overhangs by 10 and 9
            // points when centred. A shift near 20 therefore bares a strip at one edge.
            back->setPosition(kRandomDesign.width / 2 + c_.between(-20, 20),
                              kRandomDesign.height / 2 + c_.between(-20, 20));
            if (c_.percent(60)) // a copy, as a game's backdrop is
                back->setPosition(std::round(back->position().x), std::round(back->position().y));
            else if (c_.percent(50)) // or stretched to fit, maybe mirrored
                back->setScaleX(c_.between(0.9f, 1.4f) * (c_.percent(20) ? -1.0f : 1.0f));
            // Below the -3 to 3 that sprites, groups and re-ordering use, so it starts at the
            // bottom among its siblings. It is in made_ like any other sprite, so later changes
            // may still raise, hide or remove it.
            back->setLocalZOrder(-5);
            note(back, "added");
        }
        for (int i = 0, n = c_.below(3); i < n; ++i)
            addGroup();
        // n is drawn once, in the initialiser; in the condition it would use up a choice on every
        // pass. This gives 3 to 14 sprites.
        for (int i = 0, n = 3 + c_.below(12); i < n; ++i)
            addRandomSprite();
    }

    // A few random changes, as the frames of a game make them.
    void change(int frame) {
        say("frame " + std::to_string(frame) + ":");
        for (int i = 0, n = 1 + c_.below(4); i < n; ++i)
            changeOne();
    }

    // Every step so far, a line each.
    [[nodiscard]] std::string story() const { return story_.str(); }

    // What each sprite is now, as asked.
    static std::string describe(const Node& n) {
        std::ostringstream o;
        o << n.name();
        // The cast tells sprites from groups, which have no picture to name.
        if (const auto* s = dynamic_cast<const Sprite*>(&n)) o << " " << s->pictureName();
        o << " at (" << n.position().x << ", " << n.position().y << ")";
        if (n.anchorPoint() != Vec2{0.5f, 0.5f})
            o << " anchor (" << n.anchorPoint().x << ", " << n.anchorPoint().y << ")";
        if (n.scaleX() != 1 || n.scaleY() != 1)
            o << " scale (" << n.scaleX() << ", " << n.scaleY() << ")";
        if (n.rotation() != 0) o << " turned " << n.rotation();
        // As a plain byte the value would go into the stream as a character, hence int.
        if (n.opacity() != 255) o << " opacity " << int{n.opacity()};
        if (n.color() != Color3{})
            o << " tint (" << int{n.color().r} << ", " << int{n.color().g} << ", "
              << int{n.color().b} << ")";
        if (n.localZOrder() != 0) o << " z " << n.localZOrder();
        if (n.globalZOrder() != 0) o << " global z " << n.globalZOrder();
        if (!n.isVisible()) o << " hidden";
        if (n.parent() && !n.parent()->name().empty()) o << " in " << n.parent()->name();
        return o.str();
    }

private:
    void say(const std::string& line) { story_ << "  " << line << "\n"; }
    // Describes the node as it is at this moment, so callers note a change after making it, but a
    // removal before.
    void note(const Node* n, const std::string& what) { say("  " + describe(*n) + ": " + what); }

    Node& randomParent() {
        // The empty test has to come first, since below(0) would divide by zero. The parent may be
        // a sprite as well as a group, so sprites also nest in sprites.
        if (made_.empty() || c_.percent(70)) return scene_;
        return *made_[static_cast<size_t>(c_.below(static_cast<int>(made_.size())))].node;
    }
    const char* randomPicture() {
        // The backdrops are the scene's floor; sprites are the smaller kinds.
        size_t k = 0;
        // k starts at 0 so that the loop picks at least once. A fuzzer's run of zero bytes cannot
        // hold it here for good, as the bytes run out and the generator takes over.
        while (k == 0 || k == kSky)
            k = static_cast<size_t>(c_.below(static_cast<int>(kKinds.size())));
        return kKinds[k].name;
    }

    Sprite* addSprite(Node& parent, const char* picture, int z = 0) {
        Sprite* s = parent.addChild(Sprite::create(picture), z);
        // Sprites and groups share one counter that never goes back, so a name in the story stands
        // for one node even after removals: s0, g1, s2.
        s->setName("s" + std::to_string(count_++));
        made_.push_back({s, s});
        return s;
    }
    void addGroup() {
        // The parent is picked before the group enters made_, so a group cannot be chosen as its
        // own parent.
        Node* g = randomParent().addChild(std::make_unique<Node>(), c_.below(3) - 1);
        g->setName("g" + std::to_string(count_++));
        made_.push_back({g, nullptr});
        place(*g);
        if (c_.percent(50)) g->setScale(c_.between(0.5f, 1.5f));
        if (c_.percent(30)) g->setRotation(c_.between(0, 360));
        if (c_.percent(40)) g->setOpacity(static_cast<uint8_t>(c_.below(256)));
        if (c_.percent(30)) g->setColor(randomTint());
        note(g, "added");
    }
    void addRandomSprite() {
        Sprite* s =
            addSprite(randomParent(), randomPicture(), c_.percent(30) ? c_.below(5) - 2 : 0);
        place(*s);
        if (c_.percent(40)) {     // as most of a game's art: upright, at full opacity, untinted...
            if (c_.percent(50)) { // ...at whole points as it is, or scaled
                s->setPosition(std::round(s->position().x), std::round(s->position().y));
            } else {
                s->setScaleX(c_.between(-2.5f, 2.5f));
                // Half the time both scales are equal, and a negative one then mirrors both ways;
                // otherwise only x can be mirrored, as y starts at 0.2.
                s->setScaleY(c_.percent(50) ? s->scaleX() : c_.between(0.2f, 3));
            }
            note(s, "added");
            return;
        }
        if (c_.percent(50)) s->setAnchorPoint(randomAnchor());
        scaleAndTurn(*s);
        s->setOpacity(randomOpacity());
        if (c_.percent(25)) s->setColor(randomTint());
        // Kept in a variable because asking again would take another choice. describe does not
        // tell the blend mode, so the note has to.
        const bool additive = c_.percent(10);
        if (additive) s->setBlendMode(BlendMode::Additive);
        note(s, additive ? "added, additive" : "added");
    }

    // Whole points (copies), halves, or anywhere, also past the frame's edges.
    float coordinate(float length) {
        const float v = c_.between(-40, length + 40);
        const int how = c_.below(100);
        // Of 100 positions 40 are whole, 15 at a half and 45 left as drawn: 10.3 becomes 10, 10.5
        // or stays.
        return how < 40 ? std::round(v) : how < 55 ? std::round(v) + 0.5f : v;
    }
    void place(Node& n) {
        n.setPosition(coordinate(kRandomDesign.width), coordinate(kRandomDesign.height));
    }
    Vec2 randomAnchor() {
        switch (c_.below(4)) {
        case 0:
            return {0, 0};
        case 1:
            return {1, 1};
        case 2:
            return {0.5f, 0};
        default:
            return {c_.between(0, 1), c_.between(0, 1)};
        }
    }
    void scaleAndTurn(Node& n) {
        // One draw is cut into bands, so each case's share is the gap between two limits: 35, 10,
        // 15, 15, 15 and 10 in 100. Mirroring is drawn for each axis apart, so 16 in 100 of those
        // nodes flip neither way.
        const int how = c_.below(100);
        if (how < 35) {
            n.setScale(1);
        } else if (how < 45) { // mirrored
            n.setScaleX(c_.percent(60) ? -1.0f : 1.0f);
            n.setScaleY(c_.percent(60) ? -1.0f : 1.0f);
        } else if (how < 60) {
            n.setScale(c_.between(0.02f, 0.3f)); // tiny
        } else if (how < 75) {
            n.setScale(c_.between(0.3f, 1)); // shrunk
        } else if (how < 90) {
            n.setScale(c_.between(1, 6)); // large, often past the frame's edges
        } else {
            n.setScaleX(c_.between(-3, 3));
            n.setScaleY(c_.between(-3, 3));
        }
        // 70 in 100 stay upright, 10 get a quarter turn (0, 90, 180 or 270) and 20 any angle.
        const int turn = c_.below(100);
        n.setRotation(turn < 70   ? 0.0f
                      : turn < 80 ? static_cast<float>(90 * c_.below(4))
                                  : c_.between(0, 360));
    }
    uint8_t randomOpacity() {
        const int how = c_.below(100);
        // 254 gets a share of its own because it is just short of opaque: a renderer that took
        // such a sprite for a full cover would be found out.
        return static_cast<uint8_t>(how < 60 ? 255 : how < 70 ? 254 : how < 75 ? 0 : c_.below(256));
    }
    Color3 randomTint() {
        return {static_cast<uint8_t>(c_.below(256)), static_cast<uint8_t>(c_.below(256)),
                static_cast<uint8_t>(c_.below(256))};
    }

    // Whether n is root or lies below it.
    [[nodiscard]] bool within(const Node* n, const Node* root) const {
        for (; n; n = n->parent())
            if (n == root) return true;
        return false;
    }

    void changeOne() {
        // Removals can empty the list, and below(0) must not be reached.
        if (made_.empty()) {
            addRandomSprite();
            return;
        }
        // m refers into made_, so it must not be used once an entry has been added or erased.
        Made& m = made_[static_cast<size_t>(c_.below(static_cast<int>(made_.size())))];
        Node& n = *m.node;
        switch (c_.below(12)) {
        case 0: // a small step, as an animation makes
            n.setPosition(n.position() + Vec2{c_.between(-6, 6), c_.between(-6, 6)});
            note(&n, "moved a little");
            break;
        case 1:
            place(n);
            note(&n, "moved");
            break;
        case 2:
            n.setVisible(!n.isVisible());
            note(&n, n.isVisible() ? "shown" : "hidden");
            break;
        case 3:
            // One time in four the global order changes, from -1 to 1; otherwise the local one,
            // from -3 to 3.
            if (c_.percent(25))
                n.setGlobalZOrder(static_cast<float>(c_.below(3) - 1));
            else
                n.setLocalZOrder(c_.below(7) - 3);
            note(&n, "re-ordered");
            break;
        case 4:
            addRandomSprite();
            break;
        case 5: {
            note(&n, "removed");
            // Copied out first, because the erasing below moves or destroys the entry m refers to.
            Node* gone = m.node;
            // Drops the node and all its descendants while the parent links that within climbs are
            // still whole. Entries left behind would let later changes use nodes no longer in the
            // tree.
            std::erase_if(made_, [&](const Made& x) { return within(x.node, gone); });
            gone->removeFromParent();
            break;
        }
        case 6:
            // A group has no picture, so this choice then changes nothing and leaves no line in
            // the story.
            if (m.sprite) {
                m.sprite->setPicture(randomPicture());
                note(&n, "given another picture");
            }
            break;
        case 7:
            n.setOpacity(randomOpacity());
            note(&n, "faded");
            break;
        case 8:
            n.setColor(c_.percent(30) ? Color3{} : randomTint());
            note(&n, "tinted");
            break;
        case 9:
            scaleAndTurn(n);
            note(&n, "scaled and turned");
            break;
        case 10: {
            Node& to = randomParent();
            // Putting a node under itself or its own descendant would close a loop cut off from
            // the scene, and its present parent would be no move.
            if (within(&to, &n) || &to == n.parent()) break;
            // The node itself is handed from one parent to the other, so n and the pointers in
            // made_ stay good.
            to.addChild(n.parent()->detachChild(&n), c_.below(3) - 1);
            note(&n, "moved to another parent");
            break;
        }
        // Reached by 11 alone. A frame whose changes all land here leaves the scene as it was,
        // which tests a renderer that has nothing new to draw.
        default:
            say("  nothing changed");
            break;
        }
    }

    Scene& scene_;
    Choices& c_;
    std::vector<Made> made_;
    int count_ = 0;
    std::ostringstream story_;
};

// --- the check ---------------------------------------------------------------------------
std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", v);
    return text;
}

// The sprites drawn whose boxes reach the frame pixel (x, y), bottom first.
std::string drawsOver(Scene& scene, int x, int y, int density, int frameHeight) {
    // The pixel's centre in points. Frame rows count down from the top and scene y goes up, so at
    // density 1 row 0 of 272 lies at y = 271.5.
    const Vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(density),
                 (static_cast<float>(frameHeight - y) - 0.5f) / static_cast<float>(density)};
    std::string out;
    for (Node* n : Director::drawOrder(scene)) {
        const auto* s = dynamic_cast<const Sprite*>(n);
        if (!s || !s->isVisibleInTree() || !s->image()) continue;
        const Affine world = n->nodeToWorldTransform();
        const Size size = n->contentSize();
        // Inside out at first, so that the first corner sets all four bounds.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height},
                                  Vec2{size.width, size.height}}) {
            const Vec2 q = world.apply(corner);
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        // The box encloses a turned sprite's corners and gets a point to spare on each side, so
        // the list may name a sprite that misses the pixel but hardly leaves out one that touches
        // it.
        if (p.x >= x0 - 1 && p.x <= x1 + 1 && p.y >= y0 - 1 && p.y <= y1 + 1)
            out += "    " + RandomScene::describe(*n) + " (drawn with opacity " +
                   std::to_string(n->displayedOpacity()) + ")\n";
    }
    return out.empty() ? "    none\n" : out;
}

// A fresh renderer of the frame's size drawing the frame whole with the given loops.
std::unique_ptr<Renderer> drawnWhole(const Director& director, compose::Loop loops, int width,
                                     int height) {
    // Being new, it has no earlier frame to keep pixels from.
    auto r = std::make_unique<Renderer>(width, height);
    r->setDesignSize(kRandomDesign);
    r->setWorkers(0);
    r->setLoops(loops);
    r->drawFrame(director);
    return r;
}

// The first pixel at which a and b differ, as y * width + x; -1 if none.
int64_t firstDifference(const Renderer& a, const Renderer& b) {
    // Counts the pixels of a, so b must be of the same size.
    const size_t n = static_cast<size_t>(a.width()) * a.height();
    const auto at = std::mismatch(a.pixels(), a.pixels() + n, b.pixels());
    return at.first == a.pixels() + n ? -1 : at.first - a.pixels();
}

} // namespace

bool writeRandomPictures(const std::string& root, std::string* error) {
    // Stops at the first picture that cannot be written, with writePng's reason in error.
    for (const Kind& k : kKinds)
        for (const int density : {1, 2}) {
            const int w = static_cast<int>(k.width) * density;
            const int h = static_cast<int>(k.height) * density;
            if (!writePng(root + "/" + densityName(k.name, density), w, h,
                          pixelsOf(k, density, w, h), error))
                return false;
        }
    return true;
}

std::string checkRandomFrames(Director& director, Scene& scene, Choices& choices, int frames,
                              const std::string& name) {
    // The scene is used again for seed after seed, so the last one's nodes have to go; children()
    // is asked anew each time because removing changes it.
    while (!scene.children().empty())
        scene.children().back()->removeFromParent();
    director.stepFrame(1.0 / 30);

    const int density = director.textures().density();
    const int width = static_cast<int>(kRandomDesign.width) * density;
    const int height = static_cast<int>(kRandomDesign.height) * density;
    Renderer game(width, height); // as the game runs it: every shortcut on
    game.setDesignSize(kRandomDesign);
    game.setWorkers(3);

    RandomScene random(scene, choices);
    random.build();
    for (int frame = 0; frame < frames; ++frame) {
        // Frame 0 checks the scene just as it was built.
        if (frame > 0) random.change(frame);
        // Stepped once, before all three drawings, so that they show the same state.
        director.stepFrame(1.0 / 30);
        game.drawFrame(director);
        const auto plain = drawnWhole(director, compose::Loop::Portable, width, height);
        const auto four = drawnWhole(director, compose::Loop::Simd, width, height);
        // The game's drawing is looked at first; the four-pixel loops are compared only if it is
        // right, so a report tells of one renderer.
        int64_t at = firstDifference(game, *plain);
        const bool gameWrong = at >= 0;
        if (!gameWrong) at = firstDifference(*four, *plain);
        if (at < 0) continue;
        const Renderer& wrong = gameWrong ? game : *four;
        const char* which = gameWrong ? "as the game draws it" : "with the four-pixel loops";
        // Undoes y * width + x: at width 400, 810 is x = 10, y = 2.
        const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
        // A wrong pixel inside the damage was composed wrongly now, while one outside it was kept
        // though it should have changed.
        const bool composed = std::any_of(game.damage().begin(), game.damage().end(),
                                          [&](const PixelRect& r) { return r.contains(x, y); });
        std::ostringstream o;
        o << "random frames " << name << " at density " << density << ", frame " << frame
          << ": pixel (" << x << ", " << y << ") is " << hex(wrong.pixel(x, y)) << " " << which
          << " and " << hex(plain->pixel(x, y)) << " drawn whole with the plain loops";
        if (gameWrong)
            o << " (the game "
              << (composed ? "composed it this frame" : "kept it from the frame before") << ")";
        o << "\n"
          << "  draws over it, bottom first:\n"
          << drawsOver(scene, x, y, density, height) << "  how the frames came:\n"
          << random.story();
        return o.str();
    }
    return "";
}

} // namespace sol::test
