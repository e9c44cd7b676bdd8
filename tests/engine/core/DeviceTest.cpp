// The device's answers when no host says otherwise: where lines go, where the game writes.
#include "engine/core/Device.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sol {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Device, WritableFolderIsTheAskersFolderAmongTheUsersData) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/of/user");
        EXPECT_EQ(device::writableFolder("org.example.pond", "pond"), "/data/of/user/pond/");
    }
    ScopedEnv noXdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(device::writableFolder("org.example.pond", "pond"),
              "/home/player/.local/share/pond/");
}

// Without a sink, both kinds of line still reach the system log (standard error here).
TEST(Device, LinesWithoutASinkReachTheSystemLog) {
    LogSink previous = setLogSink(nullptr);
    testing::internal::CaptureStderr();
    androidLog("main", "native entry %d", 7);
    log("app delegate");
    const std::string err = testing::internal::GetCapturedStderr();
    setLogSink(std::move(previous));
    EXPECT_NE(err.find("D/main: native entry 7\n"), std::string::npos) << err;
    EXPECT_NE(err.find("app delegate\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("D/: app delegate"), std::string::npos) << err;
}

} // namespace
} // namespace sol
