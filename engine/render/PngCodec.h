// The PNG files the game ships and writes, read and written with libdeflate: 8-bit RGB and
// RGBA, not interlaced. Anything else is left to the general decoder.
#pragma once

#include "engine/render/PictureFacts.h"
#include "engine/render/Pixels.h"

#include <cstdint>
#include <string>

namespace sol::png {

enum class Read { Done, NotHandled, Damaged };

// The asset build cuts a big picture's image data into bands of rows that inflate and
// unfilter on their own, so its rows decode on several cores at once. The file stays a plain
// PNG to any other reader: one zlib stream with a full flush before each band, each band's
// first row filtered without the row above (none or sub), and this private ancillary chunk,
// unsafe to copy (a rewritten stream makes its offsets lies), before the image data: the rows
// of a band (a 32-bit big-endian count; the last band may be shorter), then for each band
// after the first, where its deflate data starts in the zlib stream (the IDAT chunks' data
// joined; the first starts after the 2-byte zlib header).
inline constexpr char kBandsChunk[] = "lgBD";

// Decodes straight into premultiplied ARGB pixels. NotHandled: a kind of PNG this reader
// leaves to the general one (palette, grey, 16 bits, interlaced, a transparent colour);
// Damaged: the file is not sound (why in *error). A bands chunk that does not fit the image
// data is passed over, why in *bandsIgnored, and the picture decoded whole. Every pixel is
// written on Done; on anything else pixels is left empty. With facts, what is known of the
// pixels comes too, worked out row by row as each is written (a band on each thread).
Read decode(const std::string& bytes, int& width, int& height, Pixels& pixels, std::string* error,
            std::string* bandsIgnored = nullptr, PictureFacts* facts = nullptr);

// A whole PNG file of straight RGB (channels 3) or RGBA (4) rows, at a fast level; empty on
// failure.
std::string encode(const uint8_t* rows, int width, int height, int channels);

} // namespace sol::png
