// Behaviour every store shares, run against the memory store and the store file alike.
#include "engine/storage/Store.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <thread>
#include <vector>

namespace sol {
namespace {

// Picks the store that open() builds; the instantiation near the end of the file runs each TEST_P
// once per value.
enum class Kind { Memory, File };

class StoreTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // The path is empty when the folder could not be created. Stopping here skips the test
        // body; going on would open "store.db" relative to the working directory.
        ASSERT_FALSE(dir_.path().empty());
        store_ = open();
    }

    // The file store is reopened on the same file, so what a test wrote is still there.
    std::unique_ptr<Store> open() {
        if (GetParam() == Kind::Memory) return makeMemoryStore();
        return openFileStore(dir_.file("store.db"));
    }

    // Declared before store_, so it is destroyed after it: the store is gone before its folder is
    // removed.
    test::TempDir dir_;
    std::unique_ptr<Store> store_;
};

// Raw stored text and what the typed getters make of it; nullopt means "gives the default".
struct ReadCase {
    // A std::string and not a C string, because one case holds a NUL byte in the middle.
    std::string raw;
    std::optional<bool> asBool;
    std::optional<int> asInt;
};

// A bool is read just from the exact lowercase words. An int needs the whole text to be decimal
// digits with an optional minus, within the int range: "007" gives 7, while "+5", "5 " and
// 2147483648 fall back. Neither type converts to the other, so "1" is no bool.
const ReadCase kReadCases[] = {
    {"true", true, {}},
    {"false", false, {}},
    {"1", {}, 1},
    {"0", {}, 0},
    {"TRUE", {}, {}},
    {"True", {}, {}},
    {" true", {}, {}},
    {"true\n", {}, {}},
    {"yes", {}, {}},
    {"", {}, {}},
    {"42", {}, 42},
    {"-7", {}, -7},
    {"007", {}, 7},
    {"2147483647", {}, INT_MAX},
    {"-2147483648", {}, INT_MIN},
    {"2147483648", {}, {}},
    {"-2147483649", {}, {}},
    {"99999999999999999999", {}, {}},
    {"+5", {}, {}},
    {" 5", {}, {}},
    {"5 ", {}, {}},
    {"-", {}, {}},
    {"12abc", {}, {}},
    {"abc", {}, {}},
    {"1.5", {}, {}},
    {"0x10", {}, {}},
    {"NULL", {}, {}},
    {"h\xc3\xa9llo \xe2\x9c\x93", {}, {}},
    {std::string("a\0b", 3), {}, {}},
};

TEST_P(StoreTest, TypedReadsOfStoredText) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE("stored text: \"" + c.raw + "\"");
        store_->write("k", c.raw);
        EXPECT_EQ(store_->read("k"), c.raw);
        EXPECT_EQ(store_->getString("k", "other"), c.raw);
        // Each typed getter is asked twice with different defaults. A parsed value ignores the
        // default, so "42" gives 42 both times; a fallback echoes it, so "abc" gives 13 and then
        // -99. One call alone could not tell a stored 13 from the default.
        EXPECT_EQ(store_->getBool("k", false), c.asBool.value_or(false));
        EXPECT_EQ(store_->getBool("k", true), c.asBool.value_or(true));
        EXPECT_EQ(store_->getInt("k", 13), c.asInt.value_or(13));
        EXPECT_EQ(store_->getInt("k", -99), c.asInt.value_or(-99));
    }
}

enum class Type { Bool, Int, String };

// What a typed getter reads from "k", as text; "<default>" when the getter fell back.
std::string readTyped(const Store& store, Type type) {
    switch (type) {
    case Type::Bool:
        if (store.getBool("k", false) != store.getBool("k", true)) return "<default>";
        return store.getBool("k") ? "true" : "false";
    case Type::Int:
        if (store.getInt("k", 5) != store.getInt("k", 6)) return "<default>";
        return std::to_string(store.getInt("k"));
    case Type::String:
        return store.getString("k", "<default>");
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a string.
    return {};
}

TEST_P(StoreTest, TypedSettersStoreTextThatReadsBack) {
    struct SetCase {
        const char* what;
        Type type;
        std::function<void(Store&)> set;
        std::string text;
    };
    const SetCase cases[] = {
        {"bool true", Type::Bool, [](Store& s) { s.setBool("k", true); }, "true"},
        {"bool false", Type::Bool, [](Store& s) { s.setBool("k", false); }, "false"},
        {"int zero", Type::Int, [](Store& s) { s.setInt("k", 0); }, "0"},
        {"int negative", Type::Int, [](Store& s) { s.setInt("k", -12); }, "-12"},
        {"int max", Type::Int, [](Store& s) { s.setInt("k", INT_MAX); }, "2147483647"},
        {"int min", Type::Int, [](Store& s) { s.setInt("k", INT_MIN); }, "-2147483648"},
        {"string", Type::String, [](Store& s) { s.setString("k", "NULL"); }, "NULL"},
        {"empty string", Type::String, [](Store& s) { s.setString("k", ""); }, ""},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*store_);
        // Checks the raw text first, then the same key through the matching getter. For the empty
        // string this also shows that it counts as stored, since read() must give "" and not
        // nullopt.
        EXPECT_EQ(store_->read("k"), c.text);
        EXPECT_EQ(readTyped(*store_, c.type), c.text);
    }
}

TEST_P(StoreTest, AbsentKeysGiveTheDefaults) {
    // Puts one key in the store, so the absent reads are not merely reads of an empty store, and
    // gives the case check below something to miss.
    store_->setBool("present", true);
    EXPECT_EQ(store_->read("absent"), std::nullopt);
    EXPECT_FALSE(store_->getBool("absent"));
    EXPECT_TRUE(store_->getBool("absent", true));
    EXPECT_EQ(store_->getInt("absent"), 0);
    EXPECT_EQ(store_->getInt("absent", 5), 5);
    EXPECT_EQ(store_->getString("absent"), "");
    EXPECT_EQ(store_->getString("absent", "NULL"), "NULL");
    // Keys are case-sensitive.
    EXPECT_EQ(store_->read("Present"), std::nullopt);
}

TEST_P(StoreTest, LatestWriteWinsAcrossTypes) {
    store_->setInt("k", 3);
    store_->setString("k", "three");
    // Text is kept without a type, so "three" is no int and the default comes back. A 3 here would
    // mean that the earlier value had survived.
    EXPECT_EQ(store_->getInt("k", -1), -1);
    EXPECT_EQ(store_->getString("k"), "three");
    store_->setBool("k", true);
    EXPECT_TRUE(store_->getBool("k"));
    EXPECT_EQ(store_->getString("k"), "true");
}

TEST_P(StoreTest, ObserverSeesEveryWriteAndMayReadBack) {
    std::vector<std::pair<std::string, std::string>> seen;
    store_->setWriteObserver([&](const std::string& key, const std::string& text) {
        // Reading back from the observer must neither deadlock nor see an older value.
        EXPECT_EQ(store_->read(key), text);
        seen.emplace_back(key, text);
    });
    store_->setBool("a", false);
    store_->setInt("b", 7);
    store_->setString("c", "x");
    // A second write to "a" must add its own entry: the observer hears of each write in order, not
    // of each key once.
    store_->write("a", "true");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "false"}, {"b", "7"}, {"c", "x"}, {"a", "true"}};
    EXPECT_EQ(seen, expected);

    // A null observer switches notification off, so the write of 8 must leave seen at its four
    // entries.
    store_->setWriteObserver(nullptr);
    store_->setInt("b", 8);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_P(StoreTest, ConcurrentWritersAndReadersStayConsistent) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    // Atomic because all the writing threads may increment these counters at the same time.
    std::atomic<int> writes{0};
    std::atomic<int> mismatches{0};
    store_->setWriteObserver([&](const std::string&, const std::string&) { ++writes; });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string own = "t" + std::to_string(t);
            for (int round = 0; round < kRounds; ++round) {
                store_->setInt(own, round);
                // No other thread writes this key, so the value just set must come straight back
                // even while the others are busy.
                if (store_->getInt(own, -1) != round) ++mismatches;
                store_->setString("shared", own + "-" + std::to_string(round));
                // Whoever wrote last, the shared value is always one whole write.
                const std::string shared = store_->getString("shared");
                const auto dash = shared.find('-');
                // The shortest whole value is "t0-0", four characters. The size test comes first,
                // so shared[0] is not read from an empty string.
                if (shared.size() < 4 || shared[0] != 't' || dash == std::string::npos)
                    ++mismatches;
            }
        });
    }
    // Joining first makes the totals final and ends every use of the locals that the threads
    // capture by reference.
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(mismatches.load(), 0);
    // Two writes per round: 8 * 50 * 2 = 800 notifications, with none lost or doubled.
    EXPECT_EQ(writes.load(), kThreads * kRounds * 2);

    auto check = [&](const Store& store) {
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(store.getInt("t" + std::to_string(t), -1), kRounds - 1) << "thread " << t;
        // The last shared write of all is some thread's last round.
        const std::string shared = store.getString("shared");
        // An earlier round cannot come last, because its thread still has a later write to make.
        // The text must therefore end in "-49".
        EXPECT_TRUE(shared.ends_with("-" + std::to_string(kRounds - 1))) << shared;
    };
    check(*store_);
    if (GetParam() == Kind::File) {
        // Closes the store before the file is opened again, so the second check reads what reached
        // the file and not what the first store held in memory.
        store_.reset();
        check(*open());
    }
}

// Gives the parameter part of the test names, which would otherwise be a plain index.
std::string kindName(const ::testing::TestParamInfo<Kind>& kind) {
    return kind.param == Kind::Memory ? "Memory" : "File";
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Kind::Memory, Kind::File), kindName);

TEST(SharedStore, IsUsableAndReplacedByInstall) {
    Store::shared().setInt("shared-test", 1);
    EXPECT_EQ(Store::shared().getInt("shared-test"), 1);

    auto replacement = makeMemoryStore();
    replacement->setString("marker", "installed");
    // Taken before the move, which leaves replacement empty. It serves only to compare addresses
    // and is never dereferenced.
    const Store* installed = replacement.get();
    Store::install(std::move(replacement));
    EXPECT_EQ(&Store::shared(), installed);
    EXPECT_EQ(Store::shared().getString("marker"), "installed");
    // Installing swaps the whole store; values written to the previous one are not carried over.
    EXPECT_EQ(Store::shared().read("shared-test"), std::nullopt);

    // Installing nothing still leaves a working store, never a null one.
    Store::install(nullptr);
    EXPECT_NE(&Store::shared(), installed);
    Store::shared().setBool("after", true);
    EXPECT_TRUE(Store::shared().getBool("after"));
    EXPECT_EQ(Store::shared().read("marker"), std::nullopt);

    // The shared store outlives this test, so a fresh one is left behind without the "after" key.
    Store::install(makeMemoryStore());
}

} // namespace
} // namespace sol
