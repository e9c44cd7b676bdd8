/*
 * Turns a frame number into property values on a tree of nodes. Choosing an animation or a frame,
 * or stepping time, sets frame_ and then calls apply, which finds each track's node by its path,
 * samples the keys around the frame and sets one property. The playing range in startFrame_ and
 * endFrame_ decides which tracks an animation touches, so it must be set before apply runs. While
 * no root is attached, apply only notes that work is due, and attach carries it out.
 */
#include "engine/timeline/Timeline.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/TimelineData.h"

#include <algorithm>
#include <cmath>

namespace sol {
namespace {

// Frames are reached with the same tolerance as delays: 1e-6 s.
double tolerance(const TimelineData& data) {
    // The result is in frames, not seconds: at 60 frames a second it is 0.00006 of a frame.
    return 1e-6 * data.frameRate;
}

// Maps t from 0..1 to a blend weight. CubicInOut gives 0.0625 at t = 0.25 and 0.9375 at t = 0.75;
// Step stays at 0, which holds the earlier key until the next is reached.
float eased(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::CubicInOut:
        if (t < 0.5f) return 4 * t * t * t;
        return 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::Step:
        return 0;
    }
    return t;
}

bool alwaysSteps(TrackProperty p) {
    return p == TrackProperty::Visible || p == TrackProperty::Picture;
}

// Rounds before clamping, so 254.6 gives 255 and -3 gives 0 instead of wrapping round.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// An empty path gives the root itself, and a name that is not found gives null.
Node* resolve(Node* root, const std::vector<std::string>& path) {
    Node* node = root;
    for (const std::string& name : path) {
        if (!node) return nullptr;
        node = node->getChildByName(name);
    }
    return node;
}

// The value of a track at frame: the key it lies on or after, blended towards the next one.
struct Sample {
    const TimelineKey* from;
    const TimelineKey* to;
    float t;
};

// Needs at least one key and ascending frames. Outside the keys the nearest end key is held, with
// no blending.
Sample sample(const TimelineTrack& track, double frame) {
    const auto& keys = track.keys;
    if (frame <= keys.front().frame) return {&keys.front(), &keys.front(), 0};
    if (frame >= keys.back().frame) return {&keys.back(), &keys.back(), 0};
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineKey& k) { return f < k.frame; });
    // The two early returns leave frame strictly between the first and last keys, so next is
    // neither begin nor end. As a.frame <= frame < b.frame, the division below cannot be by zero,
    // even when several keys share a frame.
    const TimelineKey& a = *(next - 1);
    const TimelineKey& b = *next;
    const Ease ease = alwaysSteps(track.property) ? Ease::Step : a.ease;
    const float t = static_cast<float>((frame - a.frame) / (b.frame - a.frame));
    return {&a, &b, eased(ease, t)};
}

float lerp(const Sample& s, int i) {
    return s.from->value[i] + (s.to->value[i] - s.from->value[i]) * s.t;
}

void applyTrack(Node& node, const TimelineTrack& track, double frame) {
    const Sample s = sample(track, frame);
    switch (track.property) {
    case TrackProperty::Position:
        node.setPosition(lerp(s, 0), lerp(s, 1));
        break;
    case TrackProperty::Scale:
        node.setScaleX(lerp(s, 0));
        node.setScaleY(lerp(s, 1));
        break;
    case TrackProperty::Rotation:
        node.setRotation(lerp(s, 0));
        break;
    case TrackProperty::Opacity:
        node.setOpacity(toByte(lerp(s, 0)));
        break;
    case TrackProperty::Visible:
        // Read from the earlier key without lerp, as a flag has no value halfway.
        node.setVisible(s.from->value[0] != 0);
        break;
    case TrackProperty::Color:
        node.setColor({toByte(lerp(s, 0)), toByte(lerp(s, 1)), toByte(lerp(s, 2))});
        break;
    case TrackProperty::Picture:
        // Only sprites show pictures; reloading the same one every frame would be waste.
        if (auto* sprite = dynamic_cast<Sprite*>(&node);
            sprite && sprite->pictureName() != s.from->picture) {
            sprite->setPicture(s.from->picture);
        }
        break;
    }
}

} // namespace

// Null data becomes an empty TimelineData, so the other methods can use data_ unchecked.
Timeline::Timeline(std::shared_ptr<const TimelineData> data, std::string file)
    : data_(data ? std::move(data) : std::make_shared<const TimelineData>()),
      file_(std::move(file)) {}

Timeline::~Timeline() = default;

void Timeline::attach(Node* root) {
    root_ = root;
    if (root_ && pendingApply_) apply(frame_, pendingEveryTrack_);
}

void Timeline::play(const std::string& animation, bool loop) {
    const auto it = data_->animations.find(animation);
    if (it == data_->animations.end()) {
        reportMissing(animation);
        return;
    }
    animation_ = animation;
    // The range goes in before apply, which picks its tracks by it.
    startFrame_ = it->second.first;
    endFrame_ = it->second.second;
    loop_ = loop;
    playing_ = true;
    frame_ = startFrame_;
    apply(frame_, false);
}

void Timeline::stop() {
    playing_ = false;
}

void Timeline::gotoFrameAndPause(int frame) {
    playing_ = false;
    frame_ = frame;
    apply(frame_, true);
}

void Timeline::restartAt(int frame, const std::string& animation) {
    // Checked first, so an unknown name leaves the frame where it was.
    if (!hasAnimation(animation)) {
        reportMissing(animation);
        return;
    }
    // The jump sets every track at the given frame, then play moves frame_ to the animation's
    // start and sets only the tracks keyed over its range. The other tracks keep the pose of the
    // given frame.
    gotoFrameAndPause(frame);
    play(animation, false);
}

int Timeline::currentFrame() const {
    // Without the tolerance, summed steps that end at 29.99999 would be reported as frame 29
    // instead of 30.
    return static_cast<int>(std::floor(frame_ + tolerance(*data_)));
}

void Timeline::reportMissing(const std::string& animation) const {
    reportAssetProblem("node file \"%s\": no animation \"%s\"", file_.c_str(), animation.c_str());
}

bool Timeline::hasAnimation(const std::string& name) const {
    return data_->animations.count(name) != 0;
}

void Timeline::step(double dt) {
    if (!playing_) return;
    frame_ += dt * data_->frameRate;
    const double end = endFrame_ - tolerance(*data_);
    if (frame_ >= end) {
        if (!loop_) {
            // Snaps to the exact last frame, so the final pose does not depend on the step size.
            frame_ = endFrame_;
            playing_ = false;
        } else {
            // Keep the overshoot so a looped animation keeps its pace over many rounds.
            const double length = endFrame_ - startFrame_;
            // A range of one frame has length 0, and fmod by 0 would give NaN.
            if (length <= 0) {
                frame_ = startFrame_;
            } else {
                // Every round the frame overshot at once, rather than one at a time: a long
                // frame over a short animation must not keep the game here.
                frame_ = end - length + std::fmod(frame_ - end, length);
                // With a range of 0 to 60, frame 150 wraps to 30. A frame inside the tolerance
                // just before the end wraps to slightly below the start, so it is raised to the
                // start.
                frame_ = std::max(frame_, static_cast<double>(startFrame_));
            }
        }
    }
    apply(frame_, false);
}

void Timeline::apply(double frame, bool everyTrack) {
    if (!root_) {
        pendingApply_ = true;
        pendingEveryTrack_ = everyTrack;
        return;
    }
    pendingApply_ = false;
    for (const TimelineTrack& track : data_->tracks) {
        // True when the track's span of keys overlaps the playing range. For a range of 100 to
        // 150, keys at 0 and 90 are left out, while keys at 50 and 200 count although neither lies
        // inside.
        const bool keyedHere =
            track.keys.front().frame <= endFrame_ && track.keys.back().frame >= startFrame_;
        if (!everyTrack && !keyedHere) continue;
        if (Node* node = resolve(root_, track.path)) applyTrack(*node, track, frame);
    }
}

} // namespace sol
