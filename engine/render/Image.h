// A decoded picture: premultiplied ARGB32 pixels (pixman's a8r8g8b8), rows top to bottom.
#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sol {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // width * height, premultiplied alpha
    std::string name;             // the asset name it was loaded from, for logs and tests
    bool standIn = false;         // drawn in place of a picture that could not be decoded

    // In design points: a node showing the whole picture unscaled is this big.
    [[nodiscard]] Size size() const {
        return {static_cast<float>(width), static_cast<float>(height)};
    }
};

} // namespace sol
