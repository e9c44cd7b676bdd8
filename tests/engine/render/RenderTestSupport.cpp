/*
 * Gives the rendering tests their pixel helpers, temporary asset folders, captured log and ready
 * director. World ties these together, and its pictures go through writePng, so tests read real
 * files.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sol::test {
namespace fs = std::filesystem;

uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 127 rounds to the nearest step: 100 at alpha 128 gives 12927 / 255 = 50.
    auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return uint32_t{a} << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}
uint8_t red(uint32_t px) {
    return px >> 16 & 0xff;
}
uint8_t green(uint32_t px) {
    return px >> 8 & 0xff;
}
uint8_t blue(uint32_t px) {
    return px & 0xff;
}
uint8_t alpha(uint32_t px) {
    return px >> 24;
}

TempDir::TempDir() {
    // mkdtemp writes the real name over the X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "lagovine-render-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

LogRecorder::LogRecorder() {
    // The sink holds this, so the recorder must stay where it is until it is destroyed.
    previous_ = setLogSink([this](const LogLine& line) { lines_.push_back(line.text); });
}

LogRecorder::~LogRecorder() {
    // Recorders that overlap must end in reverse order, or an older sink would be put back too
    // early.
    setLogSink(std::move(previous_));
}

size_t LogRecorder::count(const std::string& fragment) const {
    size_t n = 0;
    for (const std::string& line : lines_)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

World::World()
    : director(std::make_unique<Director>(std::make_unique<RecordingAudio>(),
                                          std::make_unique<QuietPlatform>())) {
    // assets is declared before director, so the folder exists by now and outlives the director.
    director->files().setAssetRoot(assets.path());
    director->files().setWritablePath(assets.path() + "/writable");
}

void World::picture(const std::string& name, int w, int h, uint32_t color) const {
    picture(name, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, color));
}

void World::picture(const std::string& name, int w, int h,
                    const std::vector<uint32_t>& pixels) const {
    const fs::path p = fs::path(assets.path()) / name;
    fs::create_directories(p.parent_path());
    std::string error;
    // A failure returns from this function only; the calling test goes on.
    ASSERT_TRUE(writePng(p.string(), w, h, pixels, &error)) << error;
}

uint32_t Pack::colourOf(int density) {
    return density == 1 ? argb(255, 0, 0) : density == 2 ? argb(0, 255, 0) : argb(0, 0, 255);
}

void Pack::add(const std::string& name, const std::vector<int>& densities) const {
    // Density 2 gives 20 x 12 green pixels.
    for (const int d : densities)
        picture(densityName(name, d), 10 * d, 6 * d, colourOf(d));
}

} // namespace sol::test
