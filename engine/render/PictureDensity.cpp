#include "engine/render/PictureDensity.h"

#include <algorithm>
#include <cmath>

namespace sol {

double pixelsPerPoint(const Affine& world, double sx, double sy) {
    // Where a step of one point along each of the picture's axes lands in frame pixels.
    const double ax = world.a * sx, ay = world.b * sy;
    const double bx = world.c * sx, by = world.d * sy;
    return std::max(std::hypot(ax, ay), std::hypot(bx, by));
}

const Image& pictureToSample(const Image& image, double pixelsPerPoint, bool decode) {
    if (!image.hasCoarser()) return image;
    const Image* chosen = &image;
    densityToSample(image.density, pixelsPerPoint, [&](int d) {
        const Image* lower = image.coarser(d);
        if (!lower) return false;
        if (decode) lower->decode();
        if (!lower->pending() && lower->standIn) return false;
        chosen = lower;
        return true;
    });
    return *chosen;
}

} // namespace sol
