/*
 * Hands complete message texts to handleNativeCall, which parses them and passes name and
 * parameters on to the message handling. Text that does not parse gives one line on stderr, while
 * valid JSON without a usable name or parameters gives a log line; neither stores anything. The
 * last test makes calls from twelve threads at once and checks that no write or reply is lost.
 */
#include "game/bridge/NativeCall.h"
#include "tests/game/bridge/BridgeFixture.h"

#include <algorithm>
#include <regex>
#include <thread>

namespace lagovine::test {
namespace {

class NativeCall : public BridgeTest {};

TEST_F(NativeCall, TextThatIsNotJsonWritesOneErrorLineAndChangesNothing) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"not json", 1},
        {"", 1},
        {R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"0"})", 1},
        {"{\n\"calling_method_name\":\n\"returnFromUnity\",\n}", 4},
        {"{\"calling_method_name\":\"returnFromUnity\"}\n\ntrailing", 3},
    };
    auto director = makeDirector({1920, 1280});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fresh();
        ::testing::internal::CaptureStderr();
        handleNativeCall(c.text);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // regex_match has to cover the whole capture and [^\n]+ cannot cross a line end, so a
        // second line on stderr fails the test.
        const std::regex oneLine("error: on line " + std::to_string(c.line) + ": [^\n]+\n");
        EXPECT_TRUE(std::regex_match(err, oneLine)) << err;
        EXPECT_TRUE(writes().empty());
        EXPECT_TRUE(logs().empty());
        EXPECT_TRUE(sent().empty());
    }
}

// The second envelope has its members in the other order and spans several lines; neither may
// matter.
TEST_F(NativeCall, EnvelopeReachesTheMessageTable) {
    auto director = makeDirector({1920, 1280});
    handleNativeCall(
        R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"12"}})");
    handleNativeCall("{\n  \"calling_method_params\": {\"bundleid\": \"100\"},\n  "
                     "\"calling_method_name\": \"returnFromBanner\"\n}");
    EXPECT_EQ(writes(),
              (std::vector<std::string>{"video12Viewed=true", "adData=100", "scaleY=true"}));
    EXPECT_EQ(sent(), std::vector<std::string>{R"({"calling_method_name":"hideAd"})"});
}

TEST_F(NativeCall, EnvelopeWithPartsMissingIsIgnored) {
    const char* texts[] = {
        R"({"calling_method_params":{"bundleid":"0"}})",
        R"({"calling_method_name":"returnFromUnity"})",
        R"(["returnFromUnity",{"bundleid":"0"}])",
        R"({})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        fresh();
        ::testing::internal::CaptureStderr();
        handleNativeCall(text);
        // stderr is kept for text that does not parse. These texts are valid JSON, even the one
        // whose root is an array.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(writes().empty());
        EXPECT_TRUE(logged("bridge: ")) << "no clear line for the ignored message";
    }
}

// Twelve threads make two calls each, giving 12 video writes, 12 of adData, 12 of scaleY and 12
// replies.
TEST_F(NativeCall, CallsFromSeveralThreadsAllLand) {
    // Lives until after the joins, so the threads find a screen height throughout.
    auto director = makeDirector({1920, 1280});
    const std::vector<std::string> codes = {"10", "11", "12", "13", "20", "21",
                                            "22", "23", "30", "31", "32", "33"};
    std::vector<std::thread> threads;
    for (const std::string& code : codes) {
        threads.emplace_back([code] {
            handleNativeCall(
                R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":")" +
                code + "\"}}");
            handleNativeCall(
                R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})");
        });
    }
    // Joined before anything is read, so the records are complete; destroying a thread that is
    // still joinable would end the process.
    for (std::thread& t : threads)
        t.join();

    std::vector<std::string> got = writes();
    std::sort(got.begin(), got.end());
    std::vector<std::string> want;
    for (const std::string& code : codes) {
        want.push_back("video" + code + "Viewed=true");
        want.push_back("adData=100");
        want.push_back("scaleY=true");
    }
    // The order between threads is not fixed, so both lists are sorted. Sorting keeps duplicates,
    // so a lost or doubled adData=100 still shows.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(sent().size(), codes.size());
    EXPECT_EQ(sol::Store::shared().getInt("adData"), 100);
}

} // namespace
} // namespace lagovine::test
