/*
 * Relates design size, density and frame pixels; densityForScreen tests the sizes framePixels
 * gives, so both round alike.
 */
#include "engine/render/Density.h"

#include <cmath>

namespace sol {

int densityForScreen(Size screen, Size design) {
    for (int k = 1; k < kMaxDensity; ++k) {
        const Size frame = framePixels(design, k);
        // Both sides must reach: an 800x600 design on a 1000x600 screen fails at 1 and returns 2.
        if (frame.width >= screen.width && frame.height >= screen.height) return k;
    }
    return kMaxDensity;
}

Size framePixels(Size design, int density) {
    return {std::round(design.width * static_cast<float>(density)),
            std::round(design.height * static_cast<float>(density))};
}

std::optional<int> parseDensity(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kMaxDensity) return std::nullopt;
    return text[0] - '0';
}

} // namespace sol
