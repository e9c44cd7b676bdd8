// Decoded pictures by asset name. Sprites share the picture they were given; emptying the
// cache drops the cache's references only, so pictures in use stay alive with their sprites.
#pragma once

#include "engine/render/Image.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sol {

class FileUtils;

class TextureCache {
public:
    explicit TextureCache(const FileUtils& files) : files_(files) {}
    // The picture, decoded once; nullptr (with one asset log line) if missing. A picture that
    // does not decode is reported once and given as a stand-in of its size, so what shows it
    // keeps its box and can still be touched.
    std::shared_ptr<const Image> get(const std::string& name);
    void removeAll();
    [[nodiscard]] size_t size() const; // pictures decoded, not counting stand-ins

private:
    const FileUtils& files_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Image>> images_;
};

// Decodes PNG bytes; nullptr on any error (error text in *error when given).
std::shared_ptr<Image> decodePng(const std::string& bytes, std::string* error = nullptr);
// The size in the PNG header (signature and IHDR), when that much is there and sane; the
// rest of the file is not looked at.
bool readPngSize(const std::string& bytes, int& width, int& height);

// A stand-in's side when not even the header tells the picture's size.
constexpr int kStandInSide = 64;
// An opaque magenta and black checkerboard, plainly not art, of the given size.
std::shared_ptr<Image> makeStandIn(int width, int height);
// Encodes straight (not premultiplied) RGBA rows; false on any error.
bool writePng(const std::string& path, int width, int height,
              const std::vector<uint32_t>& premultipliedArgb, std::string* error = nullptr);

} // namespace sol
