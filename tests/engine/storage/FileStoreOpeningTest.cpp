// Opening the store file: a damaged file set aside whole and a fresh one made, a path that
// cannot be opened, a read-only file read as it is. The running store is in FileStoreTest.
#include "engine/storage/Store.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sol {
namespace {

namespace fs = std::filesystem;

using test::anyLineStarts;
using test::noise;
using test::readBytes;
using test::setAsideFiles;
using test::within;
using test::writeBytes;

// A real store with enough rows to span several pages.
void writeFullStore(const std::string& path) {
    auto store = openFileStore(path);
    for (int i = 0; i < 200; ++i)
        store->setString("key" + std::to_string(i), noise(100, i));
}

class FileStoreOpeningTest : public test::StoreFolderTest {};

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

TEST_F(FileStoreOpeningTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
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

TEST_F(FileStoreOpeningTest, RepeatedDamageKeepsEverySetAsideFile) {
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

TEST_F(FileStoreOpeningTest, UnopenablePathFallsBackToMemory) {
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

// A read-only store file, as an unprivileged user sees it (root ignores file modes): it is read
// and nothing is made beside it, so that once it is writable again, in this run or a later
// one, settings go into it. Companions an older build left with the read-only mode are mended.
TEST_F(FileStoreOpeningTest, ReadOnlyFileMakesNoFilesBesideItAndTakesWritesOnceWritable) {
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

} // namespace
} // namespace sol
