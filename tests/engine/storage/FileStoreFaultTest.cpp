// The store file on a failing device, through a SQLite file system that injects the faults:
// a full disk, I/O errors and read-only files are no damage, and nothing stored is lost.
#include "engine/storage/Store.h"
#include "tests/engine/storage/FaultVfs.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>

namespace sol {
namespace {

namespace fs = std::filesystem;

using test::readBytes;

// The folder's files, without the lock and log files SQLite may leave beside a store.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-shm")) continue;
        // A log with bytes in it stays in the list, since it may hold settings not yet in the main
        // file.
        if (name.ends_with("-wal") && fs::file_size(entry.path()) == 0) continue;
        names.push_back(name);
    }
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

// Waits, up to a bound, for the store's own thread to log a line starting so.
bool logsWithin(const test::LogCapture& logs, const std::string& start) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        for (const std::string& line : logs.lines())
            if (line.starts_with(start)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class FileStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        path_ = dir_.file("store.db");
    }

    // Leaves one setting of each type on disk, and closes the store on return so that the file is
    // at rest before a test turns a fault on. The count of three shows up again in the log line
    // checked below.
    void writeGoodStore() {
        auto store = openFileStore(path_);
        store->setBool("video10Viewed", true);
        store->setInt("HandPointerPosition", 3);
        store->setString("rulesMetaResponce", "NULL");
    }

    test::TempDir dir_;
    std::string path_;
    test::FaultVfs vfs_; // last: every store of a test is closed before it goes
};

// A pointer to member names the flag without an object, so the table can be static while each test
// applies it to its own vfs_.
struct OpenFault {
    const char* name;
    std::atomic<bool> test::FaultVfs::*fault;
};

const OpenFault kOpenFaults[] = {
    {"full disk", &test::FaultVfs::diskFull},
    {"I/O errors", &test::FaultVfs::ioErrors},
    {"read-only file", &test::FaultVfs::readOnlyFile},
    {"read-only file in a read-only folder", &test::FaultVfs::readOnlyFolder},
};

TEST_F(FileStoreFaultTest, FaultAtOpenKeepsReadingTheFileAndHoldsNewValuesInMemory) {
    for (const OpenFault& c : kOpenFaults) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so each starts by emptying it; the previous case's store is
        // closed by then.
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            fs::remove(entry.path());
        writeGoodStore();
        const std::string original = readBytes(path_);
        const auto filesBefore = filesIn(dir_.path());

        // Starts after the good store is written, so only lines from the faulty run are counted.
        test::LogCapture logs;
        (vfs_.*c.fault) = true;
        {
            // The inner scope closes this store while the fault is still on, so closing is covered
            // by the untouched-file checks too.
            auto store = openFileStore(path_);
            EXPECT_TRUE(store->getBool("video10Viewed"));
            EXPECT_EQ(store->getInt("HandPointerPosition"), 3);
            EXPECT_EQ(store->getString("rulesMetaResponce"), "NULL");
            store->setInt("HandPointerPosition", 5);
            store->setBool("soundState", false);
            EXPECT_EQ(store->getInt("HandPointerPosition"), 5);
            // The default is true, so false can only come from the value just set.
            EXPECT_FALSE(store->getBool("soundState", true));
        }
        (vfs_.*c.fault) = false;

        const auto lines = logs.lines();
        // One line for the whole run: the open reports the fault, and the two sets and the close
        // add nothing.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("store: cannot write to " + path_ + " (")) << lines[0];
        EXPECT_NE(lines[0].find("using the 3 settings it holds"), std::string::npos) << lines[0];
        // Not set aside, not emptied, not touched.
        EXPECT_EQ(filesIn(dir_.path()), filesBefore);
        EXPECT_EQ(readBytes(path_), original);

        logs.clear();
        auto store = openFileStore(path_);
        EXPECT_TRUE(store->getBool("video10Viewed"));
        // Back to 3, not 5: what was set under the fault lived only in that store's memory.
        EXPECT_EQ(store->getInt("HandPointerPosition"), 3);
        EXPECT_TRUE(logs.lines().empty());
    }
}

TEST_F(FileStoreFaultTest, NewFileOnAFullDiskLeavesNothingBehind) {
    test::LogCapture logs;
    // Set before the first open, so the store file itself cannot be created with content.
    vfs_.diskFull = true;
    {
        auto store = openFileStore(path_);
        store->setString("k", "v");
        EXPECT_EQ(store->getString("k"), "v");
    }
    vfs_.diskFull = false;
    const auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("store: cannot open " + path_ + " (")) << lines[0];
    // An empty file would read as a store with nothing in it at the next start.
    EXPECT_TRUE(filesIn(dir_.path()).empty());
}

// A file that holds no settings table (empty, or a database with no table yet) is a new
// store, whether it can be written at the moment or not: never damage, never set aside.
TEST_F(FileStoreFaultTest, EmptyOrTablelessFileIsANewStoreNotDamage) {
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } files[] = {
        {"zero bytes", [](const std::string& p) { std::ofstream(p, std::ios::binary); }},
        {"a database without tables",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    const struct {
        const char* name;
        std::atomic<bool> test::FaultVfs::*fault; // null: none
    } conditions[] = {
        {"writable", nullptr},
        {"read-only", &test::FaultVfs::readOnlyFile},
        {"on a full disk", &test::FaultVfs::diskFull},
    };
    for (const auto& file : files) {
        for (const auto& condition : conditions) {
            SCOPED_TRACE(std::string(file.name) + ", " + condition.name);
            for (const auto& entry : fs::directory_iterator(dir_.path()))
                fs::remove(entry.path());
            file.make(path_);
            test::LogCapture logs;
            if (condition.fault) vfs_.*condition.fault = true;
            {
                auto store = openFileStore(path_);
                store->setInt("HandPointerPosition", 2);
                EXPECT_EQ(store->getInt("HandPointerPosition"), 2);
            }
            if (condition.fault) vfs_.*condition.fault = false;

            const auto lines = logs.lines();
            if (condition.fault) {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_TRUE(lines[0].starts_with("store: cannot write to " + path_)) << lines[0];
                EXPECT_NE(lines[0].find("using the 0 settings it holds"), std::string::npos)
                    << lines[0];
            } else {
                EXPECT_EQ(lines, std::vector<std::string>{});
                EXPECT_EQ(openFileStore(path_)->getInt("HandPointerPosition"), 2);
            }
            EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"store.db"});
        }
    }
}

// A disk that is full for a moment at start-up costs only that moment: once it has room
// again, a later set gets the file opened and every setting of the run saved in it.
TEST_F(FileStoreFaultTest, FileThatCouldNotBeOpenedAtStartIsTriedAgainAtLaterSets) {
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "a store file" : "no file yet");
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            fs::remove(entry.path());
        if (existing) writeGoodStore();
        test::LogCapture logs;
        {
            vfs_.diskFull = true;
            auto store = openFileStore(path_);
            store->setBool("video11Viewed", true);
            EXPECT_EQ(store->getInt("HandPointerPosition"), existing ? 3 : 0);
            vfs_.diskFull = false;
            store->setInt("adData", 90);
            EXPECT_TRUE(logsWithin(logs, "store: " + path_ + " takes writes again"));
        }
        const auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with(existing ? "store: cannot write to " + path_
                                                  : "store: cannot open " + path_))
            << lines[0];

        logs.clear();
        auto store = openFileStore(path_);
        EXPECT_TRUE(store->getBool("video11Viewed"));
        EXPECT_EQ(store->getInt("adData"), 90);
        EXPECT_EQ(store->getInt("HandPointerPosition"), existing ? 3 : 0);
        EXPECT_TRUE(logs.lines().empty());
    }
}

TEST_F(FileStoreFaultTest, WritesThatFailHoldWithOneLineAndAreSavedWhenTheDiskRecovers) {
    writeGoodStore();
    test::LogCapture logs;
    auto store = openFileStore(path_);
    // Counts observer calls, to tell sets that reached the file from those only held in memory.
    int notified = 0;
    store->setWriteObserver([&](const std::string&, const std::string&) { ++notified; });

    vfs_.diskFull = true;
    // Three failing sets over two keys. HandPointerPosition goes from 3 to 4 to 5, and the latest
    // value must be the one held and later saved.
    store->setInt("HandPointerPosition", 4);
    store->setBool("bannerAllowed", true);
    store->setInt("HandPointerPosition", 5);
    EXPECT_EQ(store->getInt("HandPointerPosition"), 5);
    EXPECT_TRUE(store->getBool("bannerAllowed"));
    EXPECT_TRUE(store->getBool("video10Viewed"));
    // The observer hears nothing of a set that was not saved, although the store already answers
    // with the new value.
    EXPECT_EQ(notified, 0);
    auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("store: could not save \"HandPointerPosition\" to " + path_))
        << lines[0];

    vfs_.diskFull = false;
    // A set of an unrelated key is what brings the held ones along: nothing retries merely because
    // the flag was cleared.
    store->setString("adImagePath", "NULL");
    // Still one call, for this set, though two held keys were saved with it.
    EXPECT_EQ(notified, 1);
    lines = logs.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "store: " + path_ + " takes writes again; the settings held in memory are saved");

    // Closed before reopening, since a plain assignment would open the second store while the
    // first still had the file.
    store.reset();
    store = openFileStore(path_);
    EXPECT_EQ(store->getInt("HandPointerPosition"), 5);
    EXPECT_TRUE(store->getBool("bannerAllowed"));
    EXPECT_EQ(store->getString("adImagePath"), "NULL");
    EXPECT_TRUE(store->getBool("video10Viewed"));
}

TEST_F(FileStoreFaultTest, FailingSyncIsLoggedOnceAndTheSetsStillHold) {
    writeGoodStore();
    test::LogCapture logs;
    auto store = openFileStore(path_);
    store->setInt("adData", 99); // the log's first commit syncs its header on the writer
    // Turned on only after that first commit, so the sets below succeed and the failures come from
    // syncs made apart from them.
    vfs_.syncErrors = true;
    store->setInt("adData", 100);
    store->setInt("adData", 101);
    store.reset(); // closing syncs what is pending, and fails again
    vfs_.syncErrors = false;
    const auto lines = logs.lines();
    // Two sets and a failing close still give a single line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("store: could not sync " + path_ + " to disk (")) << lines[0];
    // The writes themselves went through, so the last value is readable even though no sync after
    // 99 succeeded.
    EXPECT_EQ(openFileStore(path_)->getInt("adData"), 101);
}

// A set waits for no disk: the store's own thread syncs the file's log a moment later.
TEST_F(FileStoreFaultTest, SetsAreSyncedToDiskOffTheWritingThread) {
    auto store = openFileStore(path_);
    store->setInt("warm", 1); // the log's first commit syncs its header
    // Opening and the warm-up set may sync on this thread; those entries would fail the final
    // loop, so they are dropped.
    vfs_.clearSyncs();
    for (int i = 0; i < 40; ++i)
        store->setInt("HandPointerPosition", i);
    // Syncs may already have happened during the loop, so the wait below looks for growth past
    // this count, not for a first entry.
    const size_t before = vfs_.syncs().size();

    // Ten seconds is only the ceiling: the loop looks every 20 ms and ends as soon as a new sync
    // appears.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (vfs_.syncs().size() == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One snapshot serves all the checks, as the store is still open and its thread may add more.
    const auto syncs = vfs_.syncs();
    ASSERT_GT(syncs.size(), before) << "the last sets were never synced";
    EXPECT_NE(syncs.back().thread, std::this_thread::get_id());
    EXPECT_FALSE(syncs.back().mainFile) << "the log is what holds the sets";
    // Covers every sync since the clear, including those made while the 40 sets were running, not
    // just the last.
    for (const auto& s : syncs)
        EXPECT_NE(s.thread, std::this_thread::get_id()) << "a set waited for the disk";
}

} // namespace
} // namespace sol
