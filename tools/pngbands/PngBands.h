// The asset build's writer of banded PNGs (engine/render/PngCodec.h says what they are): the
// same rows, cut into bands of rows the game decodes on several cores at once.
#pragma once

#include <cstdint>
#include <string>

namespace pngbands {

// Straight 8-bit rows (channels 3: RGB, 4: RGBA) as a PNG whose image data is cut into bands of
// bandRows rows (the last may be shorter); a bandRows of 0 or of the height or more writes one
// band and no bands chunk. Each row takes the filter of none, sub and up that leaves the
// smallest sum of its bytes taken as signed, as libpng's heuristic does; a band's first row
// only none or sub. Compressed at zlib's best, the bands at once.
std::string writeBanded(const uint8_t* rows, uint32_t width, uint32_t height, int channels,
                        uint32_t bandRows);

// A PNG of 8-bit RGB or RGBA rows (not interlaced) written again in bands; the rewrite is
// read back by libspng and by the game's reader and must give the very same pixels. Empty with
// why on any failure (another kind of PNG, damage, a mismatch).
std::string rewriteBanded(const std::string& png, uint32_t bandRows, std::string& why);

} // namespace pngbands
