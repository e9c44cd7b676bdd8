// A fresh store, a recording Java peer and a captured engine log for each bridge test, set up
// as a host sets up its process.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/storage/Store.h"
#include "game/bridge/JavaPeer.h"
#include "hosts/common/GameProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lagovine::test {

// Keeps the messages sent to Java, in order. It has its own lock because messages may arrive from
// other threads, and messages() returns a copy that callers can walk without holding it.
class RecordingPeer final : public JavaPeer {
public:
    void receiveCppMessage(const std::string& json) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(json);
    }
    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

// Builds a director with recording audio and a quiet platform, its frame size set in pixels before
// the caller gets it.
inline std::unique_ptr<sol::Director> makeDirector(sol::Size framePixels) {
    auto director = std::make_unique<sol::Director>(std::make_unique<sol::RecordingAudio>(),
                                                    std::make_unique<sol::QuietPlatform>());
    director->setFrameSize(framePixels);
    return director;
}

class BridgeTest : public ::testing::Test {
protected:
    // No view yet: the tests that need a director make their own.
    void SetUp() override {
        process_ = std::make_unique<hosts::GameProcess>(
            hosts::GameProcess::Parts{.log =
                                          [this](const sol::LogLine& line) {
                                              std::lock_guard lock(mutex_);
                                              logs_.push_back(line.text);
                                          },
                                      .withDirector = false,
                                      .java = &peer_});
        fresh();
    }

    // A new empty store, and nothing written, logged or sent yet: one case of a table.
    void fresh() {
        sol::Store::install(sol::makeMemoryStore());
        // Must follow install, so that shared() is already the new store and its writes are the
        // ones recorded.
        sol::Store::shared().setWriteObserver(
            [this](const std::string& key, const std::string& text) {
                std::lock_guard lock(mutex_);
                writes_.push_back(key + "=" + text);
            });
        // Locked only after the store calls: the observer takes this same non-recursive mutex, so
        // a write from this thread while holding it would deadlock.
        std::lock_guard lock(mutex_);
        writes_.clear();
        logs_.clear();
        peer_.clear();
    }

    void TearDown() override { process_.reset(); }

    // Every store write so far, as "key=text", in order.
    std::vector<std::string> writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::vector<std::string> logs() const {
        std::lock_guard lock(mutex_);
        return logs_;
    }
    // Matches the start of a line only, and works on a copy of the log, so the lock is not held
    // during the search.
    bool logged(const std::string& prefix) const {
        for (const std::string& line : logs())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> sent() const { return peer_.messages(); }

    RecordingPeer peer_;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> writes_;
    std::vector<std::string> logs_;
    std::unique_ptr<hosts::GameProcess> process_; // last: goes before what its log writes to
};

} // namespace lagovine::test
