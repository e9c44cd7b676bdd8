// A director with recording audio over a temporary asset folder, and a log recorder.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sol::test {

// Premultiplied 0xAARRGGBB from straight colour.
uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
uint8_t red(uint32_t px);
uint8_t green(uint32_t px);
uint8_t blue(uint32_t px);
uint8_t alpha(uint32_t px);

// A folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }
    // Writes bytes to a file below the folder, creating its folders.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// Collects engine log lines while alive.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    [[nodiscard]] std::vector<std::string> lines() const { return lines_; }
    [[nodiscard]] size_t count(const std::string& fragment) const;

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

// A running director whose assets live in a fresh temporary folder.
struct World {
    TempDir assets;
    std::unique_ptr<Director> director;
    World();
    // Writes a w x h picture of one colour (premultiplied argb) as a PNG asset.
    void picture(const std::string& name, int w, int h, uint32_t color) const;
    void picture(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) const;
};

// A pack with pictures at some densities, each of one colour per density, so which file was
// read shows in its pixels.
struct Pack : World {
    static uint32_t colourOf(int density);
    // name at each of the densities given, 10 x 6 points.
    void add(const std::string& name, const std::vector<int>& densities) const;
};

} // namespace sol::test
