// The desktop's stand-in for the phone's gallery: every "savePhoto" keeps the game's photo file
// under a new name, so no photo ever replaces another.
#include "hosts/desktop/SimulatedJavaSide.h"

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace lagovine::desktop {
namespace {

namespace fs = std::filesystem;

// Runs the simulated gallery against real files: each test gets its own folder under the system
// temp directory, holding the game's photo file and the "Pictures" folder that the copies go to. A
// test writes the photo, calls save() to send the message and wait for the spoken answer, then
// lists the kept files and reads them back through this helper. Answers arrive through a callback
// that shares said_ with the test under mutex_, and heard_ wakes the waiting test.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that overlap from sharing a folder.
        root_ = fs::temp_directory_path() /
                ("lagovine-gallery-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_);
        photo_ = root_ / "GalleryImageName.png";
        java_ = std::make_unique<SimulatedJavaSide>((root_ / "Pictures").string(), photo_.string(),
                                                    [this](const std::string& line) {
                                                        std::lock_guard lock(mutex_);
                                                        said_.push_back(line);
                                                        heard_.notify_all();
                                                    });
    }
    void TearDown() override {
        // The Java side goes first: mutex_, heard_ and said_ are declared after java_, so they
        // would be destroyed before it while its callback still uses them.
        java_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // save() is called. An earlier photo is overwritten.
    void writePhoto(const std::string& bytes) { std::ofstream(photo_, std::ios::binary) << bytes; }
    // Sends "savePhoto" and waits for the gallery's answer.
    std::string save() {
        std::unique_lock lock(mutex_);
        const size_t before = said_.size();
        // The callback takes the same mutex, so holding it across the message would deadlock if
        // the answer came on this thread. An answer that arrives before the wait is not lost,
        // because the predicate compares against the count taken beforehand.
        lock.unlock();
        java_->receiveCppMessage(R"({"calling_method_name":"savePhoto"})");
        lock.lock();
        if (!heard_.wait_for(lock, std::chrono::seconds(5), [&] { return said_.size() > before; }))
            return "no answer";
        return said_.back();
    }
    std::vector<fs::path> saved() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // With the error code, a "Pictures" folder that does not exist gives an empty list instead
        // of an exception.
        for (const auto& e : fs::directory_iterator(root_ / "Pictures", ec))
            files.push_back(e.path());
        return files;
    }

    fs::path root_, photo_;
    std::unique_ptr<SimulatedJavaSide> java_;
    std::mutex mutex_;
    std::condition_variable heard_;
    std::vector<std::string> said_;
};

TEST_F(Gallery, EveryPhotoIsKeptUnderANewNameEvenWithinOneSecond) {
    writePhoto("first photo");
    EXPECT_NE(save().find("gallery: photo saved as "), std::string::npos);
    writePhoto("second photo");
    save();
    writePhoto("third photo");
    save();
    const auto files = saved();
    ASSERT_EQ(files.size(), 3u);
    // A set, because directory order is unspecified.
    std::set<std::string> kept;
    for (const auto& f : files) {
        EXPECT_EQ(f.extension(), ".png");
        kept.insert(contents(f));
    }
    EXPECT_EQ(kept, (std::set<std::string>{"first photo", "second photo", "third photo"}));
}

TEST_F(Gallery, TheKeptPictureShowsWhatThePhotoShowed) {
    // A tiny photo: a pink and a green pixel over a sky-blue one and a white one.
    const std::vector<uint32_t> pixels = {0xFFF06292, 0xFF81C784, 0xFF4FC3F7, 0xFFFFFFFF};
    ASSERT_TRUE(sol::writePng(photo_.string(), 2, 2, pixels));
    save();
    const auto files = saved();
    ASSERT_EQ(files.size(), 1u);
    auto kept = sol::decodePng(contents(files.front()));
    ASSERT_NE(kept, nullptr) << files.front() << " is no PNG";
    EXPECT_EQ(kept->width, 2);
    EXPECT_EQ(kept->height, 2);
    EXPECT_EQ(kept->pixels, pixels);
}

// A disk that fills up during the copy (played by a file-size limit, for this process while
// the photo is saved) leaves no torn picture in the gallery: a photo is there whole or not at all.
TEST_F(Gallery, ACopyThatFailsHalfwayLeavesNoPictureBehind) {
    writePhoto(std::string(64 << 10, 'p'));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    full.rlim_cur = 16 << 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const std::string answer = save();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(answer.find("gallery: the photo could not be saved"), std::string::npos) << answer;
    EXPECT_EQ(saved(), std::vector<fs::path>{}) << "a torn photo, or the copy's temporary file";

    // With room again, the next photo is kept whole.
    save();
    const auto files = saved();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(contents(files.front()), std::string(64 << 10, 'p'));
}

TEST_F(Gallery, AMissingPhotoIsReportedAndNothingIsKept) {
    EXPECT_NE(save().find("gallery: the photo could not be saved"), std::string::npos);
    EXPECT_TRUE(saved().empty());
}

} // namespace
} // namespace lagovine::desktop
