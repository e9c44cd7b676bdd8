// The software renderer: draws scenes into an a8r8g8b8 framebuffer with its own span loops. Design
// coordinates (origin bottom left, y up) are stretched onto the framebuffer (origin top left).
//
// A frame is recorded before it is composed: every picture the scene draws, with the node that
// drew it. Set beside the frame before, the record tells which rectangles may differ (a node's
// drawn box before and after any change to what it draws, or to its place in the drawing
// order); only the tiles they touch are composed, over the frame kept from last time. A new
// scene, a fade step or a new design size redraws the whole frame. Large frames are composed
// in bands on a pool of threads.
#pragma once

#include "engine/platform/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Compose.h"
#include "engine/render/Damage.h"
#include "engine/render/PictureFacts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// pixman's image type, kept out of this header.
using pixman_image_t = union pixman_image;

namespace sol {

class WorkerPool;

class Renderer final : public Canvas, public FrameRenderer {
public:
    // A framebuffer of width x height pixels showing a design area of the same size.
    explicit Renderer(int width = 960, int height = 640);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Brings the framebuffer up to what the director shows now: the scene to draw in drawing
    // order (visible nodes only), then the black of a running fade. Only what may have changed
    // since the last call is composed; damage() says where.
    void drawFrame(const Director& director) override;
    // The next drawFrame composes the whole frame.
    void damageAll() { damageAll_ = true; }
    // The rectangles the last drawFrame composed (whole tiles, clipped to the frame); every
    // other pixel is as it was. What a host must present.
    [[nodiscard]] const std::vector<PixelRect>& damage() const { return damage_; }

    // Threads besides the caller that compose a frame with much damage in bands (created when
    // first needed); 0 composes every frame on the caller's thread.
    void setWorkers(int threads);
    [[nodiscard]] int workers() const { return workers_; }
    // Whether a thread done with its share of the bands takes from the others' (the default);
    // off, each thread composes its own share only (see WorkerPool::setTaking).
    void setBandTaking(bool on);
    // Processor seconds each thread (the caller first) spent on the bands of the last frame
    // composed in bands; empty when it was composed on one thread.
    [[nodiscard]] const std::vector<double>& bandSeconds() const { return bandSeconds_; }
    // Composes, after every frame, a full redraw beside it and compares the two (slow: for
    // tests). The first pixel that differs is described by damageMiss().
    void setCheckDamage(bool on) { checkDamage_ = on; }
    // Empty until the check finds a pixel the damage missed; then the first such pixel, what
    // it should be and the node whose change went unnoticed.
    [[nodiscard]] const std::string& damageMiss() const { return damageMiss_; }

    struct Stats {
        uint64_t frames = 0;
        uint64_t composedPixels = 0; // pixels drawFrame composed
        uint64_t fullPixels = 0;     // what whole frames would have composed
        // Frame pixels of pictures composed: each draw's box within what was composed, less
        // where later opaque pictures hide it.
        uint64_t drawnPixels = 0;
    };
    [[nodiscard]] const Stats& stats() const { return stats_; }

    // The span loops pictures are drawn with: the best the processor has, using what is known
    // of each picture's opaque and clear runs (the default); its four-pixel ones (SSE2, NEON:
    // what older x86 processors and the browser run, for benchmarks); or, for tests that hold
    // the fast paths to the general one, every picture sampled or blended pixel by pixel in
    // plain C++.
    void setLoops(compose::Loop loops) { loops_ = loops; }
    // Whether a draw that shrinks a picture samples it from the pack's lower density (on by
    // default; off for the benchmarks that weigh it).
    void setLowerDensities(bool on) { lowerDensities_ = on; }

    // The design area mapped onto the framebuffer (exact fit).
    void setDesignSize(Size design) { design_ = design; }
    [[nodiscard]] Size designSize() const { return design_; }

    // Drawing straight onto the framebuffer, outside drawFrame (tests, tools): fills it with
    // opaque argb; then drawImage and fillBlack draw at once. The next drawFrame is whole.
    void beginFrame(uint32_t argb = 0xff000000);
    void drawImage(const Image& image, const Rect& src, const Affine& world, uint8_t opacity,
                   Color3 tint, BlendMode blend = BlendMode::Normal) override;
    // Black over the whole picture with the given alpha (the fade between scenes).
    void fillBlack(uint8_t alpha);

    // Premultiplied native-endian 0xAARRGGBB, rows top to bottom.
    [[nodiscard]] const uint32_t* pixels() const { return framebuffer_.data(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] uint32_t pixel(int x, int y) const {
        return framebuffer_[static_cast<size_t>(y) * width_ + x];
    }
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    // One picture drawn: what was asked (two draws asked alike give the same pixels) and
    // how it composes.
    struct Draw {
        const Image* image = nullptr;   // the node's picture
        const Image* sampled = nullptr; // it or its copy at a lower density (PictureDensity.h)
        const uint32_t* data = nullptr;
        int imageWidth = 0, imageHeight = 0;
        Rect src;
        Affine world;
        uint8_t opacity = 255;
        Color3 tint;
        BlendMode blend = BlendMode::Normal;

        PixelRect box;                             // every frame pixel it may change
        std::shared_ptr<const PictureFacts> facts; // the sampled picture's

        bool reused = false; // taken from the same node's last frame, asked alike
        compose::Picture picture;
        compose::Paint paint;
        int cx0 = 0, cy0 = 0;  // the picture's visible box in image pixels
        bool copy = false;     // an integer translation at scale 1
        int left = 0, top = 0; // a copy's corner in frame pixels
        // A sampled draw: frame pixel centres to box pixels, and its 16.16 steps.
        double ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;
        int32_t du = 0, dv = 0;
        bool upright = false;
        // The frame rectangles it paints opaque whatever lies under them (findCoversOf).
        std::array<PixelRect, PictureFacts::kInteriorRects> covers{};
        uint8_t coverCount = 0;
    };
    // The draws of one node, in drawing order.
    struct Drawn {
        const Node* node = nullptr;
        uint32_t first = 0, count = 0;
        PixelRect box;
        bool reused = false; // every draw taken from the node's last frame
        std::string label;   // the node's path and picture, kept only while checking
    };
    struct Record {
        std::vector<Draw> draws;
        std::vector<Drawn> nodes;
        uint8_t fade = 0;
        void clear() {
            draws.clear();
            nodes.clear();
            fade = 0;
        }
    };

    // Frame pixels per design unit.
    [[nodiscard]] double frameScaleX() const {
        return width_ / std::max(1.0, static_cast<double>(design_.width));
    }
    [[nodiscard]] double frameScaleY() const {
        return height_ / std::max(1.0, static_cast<double>(design_.height));
    }
    void startFrame();
    bool prepare(Draw& draw);
    // Occlusion (Covers.cpp): a frame rectangle some draw paints opaque whatever lies under
    // it, so nothing drawn before it (nor the clear) is composed there.
    struct Cover {
        uint32_t draw = 0; // its index in the frame's record
        PixelRect rect;
    };
    static void findCoversOf(Draw& draw);
    // The covers of this frame's record, gathered once it is known what to compose.
    void findCovers();
    std::vector<Cover> covers_;
    // Up to this many covers are kept for each rectangle composed (the largest there)...
    static constexpr size_t kMostCovers = 8;
    // ...and a draw is cut into at most this many parts around them.
    static constexpr size_t kMostParts = 8;
    using Covers = std::array<Cover, kMostCovers>;
    using Parts = std::array<PixelRect, kMostParts>;
    size_t coversOver(const PixelRect& clip, Covers& out) const;
    static size_t visibleParts(const PixelRect& area, const Cover* covers, size_t count,
                               int64_t after, Parts& out);
    // Frame sample coordinates (16.16, less half a pixel) of a sampled draw's pixel 0 on row y,
    // as its rows step them; false where the row is out of any reach.
    static bool rowStart(const Draw& d, int y, int64_t& fu, int64_t& fv);
    // Narrows the pixels [from, to) of a row to those whose sample fu + x * step lies in
    // [lo, hi] (16.16 picture columns).
    static void samplesWithin(int64_t fu, int64_t step, int64_t lo, int64_t hi, int& from, int& to);
    void composeSampledRow(const Draw& draw, int y, int x0, int x1, uint32_t* target) const;
    void record(const Node* root, const std::vector<Node*>& order);
    // What every shown node draws with: its world transform and displayed opacity and colour,
    // worked out once a frame from the root down. Hidden subtrees are left out.
    struct Cascade {
        Affine world;
        uint8_t opacity = 255;
        Color3 color;
        uint64_t frame = 0; // the frame it was worked out for; older entries are stale
    };
    void cascade(const Node* node, const Cascade* parent);
    // Kept from frame to frame, so a steady scene allocates nothing; emptied when it holds
    // many more nodes than the frame shows.
    std::unordered_map<const Node*, Cascade> cascades_;
    size_t shownNodes_ = 0;
    void findDamage();
    void addBoxes(const Record& record, const Drawn& drawn);
    [[nodiscard]] bool sameDrawing(const Drawn& before, const Record& was, const Drawn& now) const;
    [[nodiscard]] static const char* howDiffer(const Draw& a, const Draw& b);
    void compose(const std::vector<PixelRect>& rects, uint32_t* target);
    void composeRect(const PixelRect& clip, uint32_t* target) const;
    void composeDraw(const Draw& draw, const PixelRect& clip, uint32_t* target) const;
    void fill(const PixelRect& clip, uint32_t* target, uint32_t argb) const;
    void fade(const PixelRect& clip, uint32_t* target, uint8_t alpha) const;
    // Every picture the frame kept draws is still as it was drawn.
    [[nodiscard]] bool picturesKept() const;
    void check();
    [[nodiscard]] std::string culpritAt(int x, int y) const;
    // The first node whose drawing differs from the last frame's, and how.
    [[nodiscard]] std::string firstChange() const;

    int width_, height_;
    Size design_;
    std::vector<uint32_t> framebuffer_;
    const Scene* lastScene_ = nullptr; // the scene last drawn, to notice a new one
    Size lastDesign_;
    // What the director and the scene counted when the frame kept was recorded.
    uint64_t recordedScenes_ = 0, recordedVersion_ = 0;
    uint64_t frame_ = 0;

    Record now_, before_; // this frame's draws and the last frame's
    bool recording_ = false;
    // The node record() is taking and its last frame's draws, which its draws now may reuse
    // (found at its first draw); where the next is likely to be among the last frame's.
    const Node* recordingNode_ = nullptr;
    const Drawn* drawnBefore_ = nullptr;
    bool beforeFound_ = false;
    uint32_t drawsTaken_ = 0;
    size_t beforeGuess_ = 0;
    [[nodiscard]] const Drawn* findBefore(const Node* node, size_t& guess);
    bool damageAll_ = true;
    DamageGrid grid_;
    std::vector<PixelRect> damage_;
    std::unordered_map<const Node*, uint32_t> beforeIndex_;

    int workers_ = 0;
    bool bandTaking_ = true;
    std::unique_ptr<WorkerPool> pool_;
    std::vector<PixelRect> bands_; // the rows of each band of the frame composing in bands
    std::vector<double> bandSeconds_;
    bool checkDamage_ = false;
    compose::Loop loops_ = compose::Loop::Best;
    bool lowerDensities_ = true;
    std::vector<uint32_t> redrawn_;
    mutable std::atomic<uint64_t> drawnPixels_{0}; // summed by the bands as they compose
    std::string damageMiss_;
    Stats stats_;
};

} // namespace sol
