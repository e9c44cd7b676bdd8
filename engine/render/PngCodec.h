// The PNG files the game ships and writes, read and written with libdeflate: 8-bit RGB and
// RGBA, not interlaced. Anything else is left to the general decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sol::png {

enum class Read { Done, NotHandled, Damaged };

// Decodes straight into premultiplied ARGB pixels. NotHandled: a kind of PNG this reader
// leaves to the general one (palette, grey, 16 bits, interlaced, a transparent colour);
// Damaged: the file is not sound (why in *error).
Read decode(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
            std::string* error);

// A whole PNG file of straight RGB (channels 3) or RGBA (4) rows, at a fast level; empty on
// failure.
std::string encode(const uint8_t* rows, int width, int height, int channels);

} // namespace sol::png
