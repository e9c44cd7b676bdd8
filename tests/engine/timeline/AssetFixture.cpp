/*
 * Gives each test its own asset folder with a director reading from it, and collects the logged
 * lines that report asset problems. SetUp prepares the folder, points the director at it and then
 * redirects the log; TearDown restores the log and drops the director before deleting the folder.
 * The write helpers fill the folder in between.
 */
#include "tests/engine/timeline/AssetFixture.h"

#include "engine/audio/Audio.h"
#include "engine/render/TextureCache.h"
#include "engine/timeline/NodeFile.h"

#include <fstream>
#include <unistd.h>

namespace lagovine::test {

void AssetFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs apart, and the test name keeps tests within a run apart.
    root_ = std::filesystem::temp_directory_path() /
            ("lagovine-timeline-" + std::to_string(getpid()) + "-" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    director_ = std::make_unique<sol::Director>(std::make_unique<sol::RecordingAudio>(),
                                                std::make_unique<sol::QuietPlatform>());
    director_->files().setAssetRoot(root_.string());
    // Parsed files are cached by name beyond one test, so a name used before would return old
    // content.
    sol::nodefile::clearCache();
    previousSink_ = sol::setLogSink([this](const sol::LogLine& line) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (line.text.rfind("asset: ", 0) == 0) problems_.push_back(line.text);
    });
}

void AssetFixture::TearDown() {
    sol::setLogSink(std::move(previousSink_));
    sol::nodefile::clearCache();
    director_.reset();
    std::filesystem::remove_all(root_);
}

void AssetFixture::write(const std::string& name, const std::string& text) const {
    const auto path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void AssetFixture::writeNodeFile(const std::string& name, const std::string& root,
                                 const std::string& timeline, double frameRate) const {
    // Both JSON texts are pasted in unquoted, so they must already be valid JSON.
    std::string text = R"({"format": "lagovine-nodes", "version": 1, "frameRate": )" +
                       std::to_string(frameRate) + R"(, "root": )" + root;
    if (!timeline.empty()) text += R"(, "timeline": )" + timeline;
    write(name, text + "}");
}

void AssetFixture::writePicture(const std::string& name, int width, int height) const {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0xff336699u);
    ASSERT_TRUE(sol::writePng((root_ / name).string(), width, height, pixels));
}

void AssetFixture::writeParticles(const std::string& name) const {
    writePicture("dot.png", 4, 4);
    write(name, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>particleLifespan</key><real>1</real>
<key>duration</key><real>-1</real>
<key>speed</key><real>30</real>
<key>startParticleSize</key><real>8</real>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>
)");
}

} // namespace lagovine::test
