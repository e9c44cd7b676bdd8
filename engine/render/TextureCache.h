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
    // The picture, decoded once; nullptr (with one asset log line) if missing or broken.
    std::shared_ptr<const Image> get(const std::string& name);
    void removeAll();
    [[nodiscard]] size_t size() const;

private:
    const FileUtils& files_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Image>> images_;
};

// Decodes PNG bytes; nullptr on any error (error text in *error when given).
std::shared_ptr<Image> decodePng(const std::string& bytes, std::string* error = nullptr);
// Encodes straight (not premultiplied) RGBA rows; false on any error.
bool writePng(const std::string& path, int width, int height,
              const std::vector<uint32_t>& premultipliedArgb, std::string* error = nullptr);

} // namespace sol
