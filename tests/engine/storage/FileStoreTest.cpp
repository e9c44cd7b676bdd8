// The store file: persistence, surviving a kill, damaged files and failing writes.
#include "engine/storage/Store.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sol {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic noise, so a failure can be reproduced.
std::string noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A real store with enough rows to span several pages.
void writeFullStore(const std::string& path) {
    auto store = openFileStore(path);
    for (int i = 0; i < 200; ++i)
        store->setString("key" + std::to_string(i), noise(100, i));
}

// Files that a previous open set aside at the path (not counting SQLite's companions).
std::vector<fs::path> setAsideFiles(const test::TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("store.db.damaged-")) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"))
            continue;
        found.push_back(entry.path());
    }
    return found;
}

// Waits, up to a bound, until pred holds (the store's own thread is at work).
bool within(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool anyLineStarts(const test::LogCapture& logs, const std::string& start) {
    for (const std::string& line : logs.lines())
        if (line.starts_with(start)) return true;
    return false;
}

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

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        path_ = dir_.file("store.db");
    }

    test::TempDir dir_;
    std::string path_;
};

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

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const DamageCase kDamageCases[] = {
    {"noise", [](const std::string& p) { writeBytes(p, noise(4096, 7)); }},
    {"text", [](const std::string& p) { writeBytes(p, "not a settings file\n"); }},
    {"header then noise",
     [](const std::string& p) {
         writeBytes(p, std::string("SQLite format 3\0", 16) + noise(8000, 3));
     }},
    {"truncated",
     [](const std::string& p) {
         writeFullStore(p);
         const std::string bytes = readBytes(p);
         writeBytes(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"zeroed page",
     [](const std::string& p) {
         writeFullStore(p);
         std::string bytes = readBytes(p);
         bytes.replace(4096, 4096, std::string(4096, '\0'));
         writeBytes(p, bytes);
     }},
    {"another program's database",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA journal_mode=WAL; CREATE TABLE settings (name TEXT);"
                      "INSERT INTO settings VALUES ('x')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    // Well-formed pages, but the key index of "settings" is that of another table holding the
    // same keys in another order: the quick check passes it, and sets went into the wrong rows.
    {"index out of step with its table",
     [](const std::string& p) {
         writeFullStore(p);
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(
             db,
             "CREATE TABLE other (key TEXT PRIMARY KEY, value TEXT);"
             "INSERT INTO other SELECT key, value FROM settings ORDER BY key DESC;"
             "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master;"
             "PRAGMA writable_schema=ON;"
             "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM roots WHERE roots.name ="
             "  CASE sqlite_master.name WHEN 'sqlite_autoindex_settings_1'"
             "  THEN 'sqlite_autoindex_other_1' ELSE 'sqlite_autoindex_settings_1' END)"
             "  WHERE name IN ('sqlite_autoindex_settings_1', 'sqlite_autoindex_other_1')",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    // SQLite answers this one "out of memory" on every open; it was kept, and nothing set
    // was ever saved again. Bytes a fuzzer found: no simple recipe gives that answer.
    {"answered out of memory",
     [](const std::string& p) {
         writeBytes(
             p, readBytes(LAGOVINE_SOURCE_DIR "/tests/engine/storage/fixtures/out-of-memory.db"));
     }},
    // Not in WAL mode: switching it over before knowing the file is not ours rewrote its
    // header, and the file set aside was no longer the one found.
    {"another program's database with a rollback journal",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(
             db,
             "CREATE TABLE settings (k INTEGER, v BLOB); INSERT INTO settings VALUES (1, x'00ff')",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    // A schema format no SQLite reads ("unsupported file format"): not a lock or a read-only
    // file, so it was kept as one that takes no writes, and nothing set was ever saved.
    {"unreadable schema format",
     [](const std::string& p) {
         writeFullStore(p);
         std::string bytes = readBytes(p);
         bytes.replace(44, 4, "\x7f\x7f\x7f\x7f");
         writeBytes(p, bytes);
     }},
};

TEST_F(FileStoreTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            fs::remove(entry.path());
        c.make(path_);
        const std::string original = readBytes(path_);
        ASSERT_FALSE(original.empty());

        test::LogCapture logs;
        auto store = openFileStore(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->read("key0"), std::nullopt);
        EXPECT_EQ(store->getString("key1", "default"), "default");

        const auto aside = setAsideFiles(dir_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0].string()), original);

        const auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("store: " + path_ + " is damaged (")) << lines[0];
        EXPECT_NE(lines[0].find("set aside as " + aside[0].string() + ", starting from defaults"),
                  std::string::npos)
            << lines[0];

        // The fresh file is a working store that keeps what is written to it.
        store->setInt("after", 9);
        store.reset();
        logs.clear();
        EXPECT_EQ(openFileStore(path_)->getInt("after"), 9);
        EXPECT_TRUE(logs.lines().empty());
    }
}

TEST_F(FileStoreTest, RepeatedDamageKeepsEverySetAsideFile) {
    test::LogCapture logs;
    writeBytes(path_, noise(2048, 1));
    openFileStore(path_);
    writeBytes(path_, noise(2048, 2));
    openFileStore(path_);
    const auto aside = setAsideFiles(dir_);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readBytes(aside[0].string()), readBytes(aside[1].string()));
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(FileStoreTest, UnopenablePathFallsBackToMemory) {
    const std::string missingFolder = dir_.file("missing/folder/store.db");
    const std::string folder = dir_.file("a-folder");
    fs::create_directory(folder);

    for (const std::string& path : {missingFolder, folder}) {
        SCOPED_TRACE(path);
        test::LogCapture logs;
        auto store = openFileStore(path);
        ASSERT_NE(store, nullptr);
        store->setString("k", "v");
        EXPECT_EQ(store->getString("k"), "v");

        const auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("store: cannot open " + path + " (")) << lines[0];
    }
    // Only store files are ever set aside.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(setAsideFiles(dir_).empty());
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

// A read-only store file, as an unprivileged user sees it (root ignores file modes): it is read
// and nothing is made beside it, so that once it is writable again, in this run or a later
// one, settings go into it. Companions an older build left with the read-only mode are mended.
TEST_F(FileStoreTest, ReadOnlyFileMakesNoFilesBesideItAndTakesWritesOnceWritable) {
    if (geteuid() == 0 && !getpwnam("nobody"))
        GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (chown(dir_.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
                setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0)
                _exit(2);
        }
        const auto companions = [&] {
            return fs::exists(path_ + "-wal") || fs::exists(path_ + "-shm");
        };
        openFileStore(path_)->setInt("HandPointerPosition", 3);
        ASSERT_FALSE(companions());
        fs::permissions(path_,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        ASSERT_NE(access(path_.c_str(), W_OK), 0) << "the file is writable all the same";
        const std::string original = readBytes(path_);
        {
            test::LogCapture logs;
            auto store = openFileStore(path_);
            EXPECT_EQ(store->getInt("HandPointerPosition"), 3);
            store->setBool("video10Viewed", true);
            EXPECT_TRUE(store->getBool("video10Viewed"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // it tries meanwhile
            EXPECT_FALSE(companions());
            const auto lines = logs.lines();
            EXPECT_EQ(lines.size(), 1u);
            if (!lines.empty()) {
                EXPECT_TRUE(lines[0].starts_with("store: cannot write to " + path_)) << lines[0];
            }

            // Writable again while the game runs: the next set gets every setting in.
            fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
            store->setInt("adData", 30);
            EXPECT_TRUE(within(
                [&] { return anyLineStarts(logs, "store: " + path_ + " takes writes again"); }));
        }
        EXPECT_TRUE(readBytes(path_) != original) << "the settings did not reach the file";
        {
            auto store = openFileStore(path_);
            EXPECT_TRUE(store->getBool("video10Viewed"));
            EXPECT_EQ(store->getInt("adData"), 30);
            EXPECT_EQ(store->getInt("HandPointerPosition"), 3);
        }

        // What an older build left: the file writable, its log and index read-only.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::ofstream(path_ + suffix).close();
            fs::permissions(path_ + suffix,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        {
            test::LogCapture logs;
            openFileStore(path_)->setInt("HandPointerPosition", 5);
            EXPECT_EQ(logs.lines(), std::vector<std::string>{});
        }
        EXPECT_EQ(openFileStore(path_)->getInt("HandPointerPosition"), 5);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not become the user \"nobody\"";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures of the child above";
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
