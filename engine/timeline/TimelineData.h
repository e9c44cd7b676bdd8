// The parsed form of a node file's timeline, shared (read-only) by every timeline of the file.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sol {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Color, Picture };
enum class Ease { Linear, CubicInOut, Step };

struct TimelineKey {
    int frame = 0;
    float value[3] = {0, 0, 0}; // numbers: x/y, sx/sy, degrees, opacity, r/g/b, visible as 0/1
    std::string picture;
    Ease ease = Ease::Linear; // shapes the way to the next key
};

struct TimelineTrack {
    std::vector<std::string> path; // names from the timeline's root; empty is the root itself
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys; // at least one, frames ascending
};

struct TimelineData {
    double frameRate = 60;
    std::vector<TimelineTrack> tracks;
    std::map<std::string, std::pair<int, int>> animations; // name -> [first, last]
};

} // namespace sol
