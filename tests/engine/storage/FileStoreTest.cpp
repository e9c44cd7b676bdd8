// The running store file: what a set that returned survives (a reopening, a kill), the file
// removed, replaced or damaged under it, a lock held elsewhere, a failing write. Opening a
// file, setting a damaged one aside and reading one that takes no writes are in
// FileStoreOpeningTest.
#include "engine/storage/Store.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sol {
namespace {

namespace fs = std::filesystem;

using test::anyLineStarts;
using test::noise;
using test::setAsideFiles;
using test::within;
using test::writeBytes;

// What the file holds under a key, read by a connection of its own, as another process would.
std::optional<std::string> inFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

class FileStoreTest : public test::StoreFolderTest {};

TEST_F(FileStoreTest, ValuesSurviveReopening) {
    test::LogCapture logs;
    {
        auto store = openFileStore(path_);
        store->setBool("soundState", true);
        store->setInt("HandPointerPosition", 4);
        store->setString("rulesMetaResponce", "NULL");
        store->setInt("HandPointerPosition", 5);
    }
    auto store = openFileStore(path_);
    EXPECT_TRUE(store->getBool("soundState"));
    EXPECT_EQ(store->getInt("HandPointerPosition"), 5);
    EXPECT_EQ(store->getString("rulesMetaResponce"), "NULL");
    EXPECT_EQ(store->read("video10Viewed"), std::nullopt);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(FileStoreTest, SetThatReturnedSurvivesKill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto store = openFileStore(path_);
        store->setInt("count", 41);
        store->setInt("count", 42);
        store->setString("last", "written just before the kill");
        const char byte = 1;
        if (write(fds[1], &byte, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_EQ(got, 1) << "the child did not get to write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    test::LogCapture logs;
    auto store = openFileStore(path_);
    EXPECT_EQ(store->getInt("count"), 42);
    EXPECT_EQ(store->getString("last"), "written just before the kill");
    // What the killed process left behind is recovered, not mistaken for damage.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_TRUE(setAsideFiles(dir_).empty());
}

// Kills at moments spread over a run of sets: every set that had returned is there afterwards,
// and what the kill left is recovered, never taken for damage.
TEST_F(FileStoreTest, KillDuringSetsLosesNoSetThatReturned) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = openFileStore(path_);
            for (int32_t i = store->getInt("count") + 1;; ++i) {
                store->setInt("count", i);
                store->setString("text" + std::to_string(i % 7), std::to_string(i));
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
        int32_t acknowledged = -1;
        int32_t value = 0;
        // Each round lets a different number of sets through before the kill.
        for (int n = 0; n < 3 + round * 17 && read(fds[0], &value, sizeof value) == sizeof value;
             ++n)
            acknowledged = value;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_GE(acknowledged, 0);

        test::LogCapture logs;
        auto store = openFileStore(path_);
        EXPECT_GE(store->getInt("count", -1), acknowledged);
        // The key the last acknowledged round wrote holds that round or a later one of its own.
        const int text = store->getInt("text" + std::to_string(acknowledged % 7), -1);
        EXPECT_GE(text, acknowledged);
        EXPECT_EQ((text - acknowledged) % 7, 0);
        EXPECT_TRUE(logs.lines().empty());
        EXPECT_TRUE(setAsideFiles(dir_).empty());
    }
}

// The file taken away while the game runs (a clean-up tool, a hand): the next set makes it
// again with every setting of the run, with one line, and nothing set before or after is lost.
TEST_F(FileStoreTest, FileRemovedOrReplacedWhileRunningIsMadeAgainWithEverySetting) {
    struct Case {
        const char* what;
        bool companionsToo;
        bool replaced;
        bool garbage; // what is put in its place is no store, and is set aside in turn
    };
    for (const Case c : {Case{"removed with its companions", true, false, false},
                         Case{"removed alone", false, false, false},
                         Case{"replaced by another store file", false, true, false},
                         Case{"replaced by garbage", false, true, true}}) {
        SCOPED_TRACE(c.what);
        const std::string other = dir_.file("other.db");
        if (c.garbage)
            writeBytes(other, noise(5000, 3));
        else if (c.replaced)
            openFileStore(other)->setString("theirs", "kept");
        test::LogCapture logs;
        {
            auto store = openFileStore(path_);
            store->setString("video10Viewed", "true");
            store->setInt("adData", 50);
            fs::remove(path_);
            if (c.companionsToo)
                for (const char* suffix : {"-wal", "-shm"})
                    fs::remove(path_ + suffix);
            if (c.replaced) fs::rename(other, path_);
            store->setInt("HandPointerPosition", 3);
            store->setInt("adData", 60);
            EXPECT_EQ(store->getString("video10Viewed"), "true");
        }
        const auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("store: " + path_ + " was removed or replaced"))
            << lines[0];

        logs.clear();
        auto store = openFileStore(path_);
        EXPECT_EQ(store->getString("video10Viewed"), "true");
        EXPECT_EQ(store->getInt("HandPointerPosition"), 3);
        EXPECT_EQ(store->getInt("adData"), 60);
        EXPECT_EQ(store->getString("theirs"), c.replaced && !c.garbage ? "kept" : "");
        EXPECT_TRUE(logs.lines().empty());
        EXPECT_EQ(setAsideFiles(dir_).size(), c.garbage ? 1u : 0u);
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(path_ + suffix);
        for (const fs::path& aside : setAsideFiles(dir_))
            fs::remove(aside);
    }
}

// The file written over in place while the game runs (the same file, now garbage): the sets
// after it must not go on into a file the next run sets aside. It is set aside now and made
// again with every setting of the run, with one line.
TEST_F(FileStoreTest, FileDamagedWhileRunningIsSetAsideAndMadeAgainWithEverySetting) {
    test::LogCapture logs;
    {
        auto store = openFileStore(path_);
        store->setString("video10Viewed", "true");
        writeBytes(path_, noise(20000, 7));
        store->setInt("HandPointerPosition", 3);
        store->setString("video11Viewed", "true");
    }
    const auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("store: " + path_ + " was damaged while the game ran ("))
        << lines[0];
    EXPECT_EQ(setAsideFiles(dir_).size(), 1u);

    logs.clear();
    auto store = openFileStore(path_);
    EXPECT_EQ(store->getString("video10Viewed"), "true");
    EXPECT_EQ(store->getString("video11Viewed"), "true");
    EXPECT_EQ(store->getInt("HandPointerPosition"), 3);
    EXPECT_TRUE(logs.lines().empty());
}

// Another process holding the file's write lock: sets hold in memory at once, with one line,
// and the store's own thread puts them in the file once the lock is let go, no set needed.
TEST_F(FileStoreTest, SetsWhileAnotherProcessHoldsTheLockAreSavedWhenItLetsGo) {
    test::LogCapture logs;
    auto store = openFileStore(path_);
    store->setInt("HandPointerPosition", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("HandPointerPosition", 4);
    store->setBool("video10Viewed", true);
    EXPECT_EQ(store->getInt("HandPointerPosition"), 4);
    EXPECT_TRUE(store->getBool("video10Viewed"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the thread tries meanwhile
    auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("store: could not save \"HandPointerPosition\" to " + path_ +
                                     " (database is locked)"))
        << lines[0];
    EXPECT_EQ(inFile(path_, "video10Viewed"), std::nullopt);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(within([&] { return inFile(path_, "video10Viewed") == "true"; }));
    EXPECT_EQ(inFile(path_, "HandPointerPosition"), "4");
    // The line follows the commit that the check above sees, on the store's thread.
    EXPECT_TRUE(
        within([&] { return anyLineStarts(logs, "store: " + path_ + " takes writes again"); }));
    sqlite3_close(other);

    // Sets go straight to the file again.
    store->setInt("adData", 7);
    EXPECT_EQ(inFile(path_, "adData"), "7");
    EXPECT_EQ(logs.lines().size(), 2u);
}

// A full disk, played by a file-size limit in a child process. Each check reports its own
// exit code, so a failure says which one.
TEST_F(FileStoreTest, FailedWriteIsLoggedWithKeyAndHoldsForTheRun) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = openFileStore(path_);
        store->setString("before", "saved");
        int notified = 0;
        store->setWriteObserver([&](const std::string&, const std::string&) { ++notified; });

        test::LogCapture logs;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        store->setString("bannerAllowed", "true");

        const auto lines = logs.lines();
        if (lines.size() != 1) _exit(11);
        if (!lines[0].starts_with("store: could not save \"bannerAllowed\" to " + path_)) _exit(12);
        if (notified != 0) _exit(13);
        if (!store->getBool("bannerAllowed")) _exit(14);
        if (store->getString("before") != "saved") _exit(15);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    test::LogCapture logs;
    auto store = openFileStore(path_);
    EXPECT_EQ(store->getString("before"), "saved");
    EXPECT_EQ(store->read("bannerAllowed"), std::nullopt);
    EXPECT_TRUE(logs.lines().empty());
}

} // namespace
} // namespace sol
