// A timeline of a node file: keyframes on nodes of the file's tree and named animations as
// frame ranges. It runs on the node that roots an instance of that tree. A playing animation
// sets only the tracks keyed over its range, so timelines of one file sharing a node each
// move their own parts; going to a frame sets every track.
#pragma once

#include <memory>
#include <string>

namespace sol {

class Node;
struct TimelineData; // parsed keyframes (NodeFile.cpp)

class Timeline {
public:
    Timeline(std::shared_ptr<const TimelineData> data, std::string file);
    ~Timeline();

    // Plays a named animation from its first frame; once stops on its last frame, looped wraps.
    // An unknown name gives one log line naming the file and the animation, and changes nothing.
    void play(const std::string& animation, bool loop);
    // Pauses where it stands.
    void stop();
    // Applies frame n and pauses.
    void gotoFrameAndPause(int frame);
    // stop, go to frame n and pause, then play the animation once.
    void restartAt(int frame, const std::string& animation);

    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] int currentFrame() const;
    [[nodiscard]] const std::string& currentAnimation() const { return animation_; }
    [[nodiscard]] bool hasAnimation(const std::string& name) const;
    [[nodiscard]] const std::string& fileName() const { return file_; }

    // Called by the owning node. A frame chosen before attaching is applied on attach.
    void attach(Node* root);
    // Advances a playing timeline by dt seconds and applies the frame reached.
    void step(double dt);

private:
    // Sets the tracks' nodes to their values at frame: every track, or only those keyed over
    // the playing animation's range. Nodes no longer in the tree are skipped.
    void apply(double frame, bool everyTrack);
    // One asset-problem line naming the file and the animation.
    void reportMissing(const std::string& animation) const;

    std::shared_ptr<const TimelineData> data_;
    std::string file_;
    Node* root_ = nullptr;
    std::string animation_;
    double frame_ = 0;
    int startFrame_ = 0, endFrame_ = 0;
    bool playing_ = false, loop_ = false;
    // A frame chosen while unattached, applied on attach.
    bool pendingApply_ = false, pendingEveryTrack_ = false;
};

} // namespace sol
