// A timeline of a node file: keyframes on nodes of the file's tree and named animations as
// frame ranges. It runs on the node that roots an instance of that tree.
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

    // Called by the owning node.
    void attach(Node* root) { root_ = root; }
    void step(double dt);

private:
    void apply(double frame);

    std::shared_ptr<const TimelineData> data_;
    std::string file_;
    Node* root_ = nullptr;
    std::string animation_;
    double frame_ = 0;
    int startFrame_ = 0, endFrame_ = 0;
    bool playing_ = false, loop_ = false;
};

} // namespace sol
