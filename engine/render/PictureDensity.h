// Which of a picture's densities a draw samples. A draw that shrinks a picture samples the
// pack's coarsest density still at least as fine as the frame where it lands, as mipmapping
// would: fewer picture pixels read for the same frame pixels, and no less detail (the picture
// is still shrunk, never stretched). Its size in points is the same at every density, so only
// the source changes; layout, boxes and touch know nothing of it.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace sol {

// Frame pixels per picture point along the draw's larger axis: world maps points to design
// units, (sx, sy) design units to frame pixels. Turns and mirrors change nothing.
double pixelsPerPoint(const Affine& world, double sx, double sy);

// The density to sample for a picture of density k drawn at pixelsPerPoint: the smallest d
// below k with d >= pixelsPerPoint that has(d); k itself when the draw does not shrink the
// picture (pixelsPerPoint >= k) or no lower density qualifies.
template <class Has> int densityToSample(int k, double pixelsPerPoint, Has&& has) {
    // A draw at exactly half of 2x lands on 1x pixel for pixel, whatever the last bit says.
    constexpr double kSlack = 1e-6;
    if (!(pixelsPerPoint < k - kSlack)) return k;
    for (int d = 1; d < k; ++d)
        if (d + kSlack >= pixelsPerPoint && has(d)) return d;
    return k;
}

// The picture a draw of image samples: image, or its copy at a lower density from the pack
// (Image::coarser). A lower one that failed to decode is passed over; with decode false a
// pending one counts as good (to gather the pictures a frame will decode).
const Image& pictureToSample(const Image& image, double pixelsPerPoint, bool decode);

} // namespace sol
