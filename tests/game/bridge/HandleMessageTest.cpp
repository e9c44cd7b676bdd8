/*
 * Feeds parsed JSON straight to NDKHelper::HandleMessage and checks what can be seen of the
 * result: store writes, log lines and messages sent to Java. A test hands JSON texts to handle,
 * then compares writes(), logs() and sent() with what its case expects. Tables of cases share one
 * test body, so fresh() must come before each case or the exact comparisons would see records of
 * the one before. Banner messages also depend on the screen height, so those tests make a director
 * after fresh() and keep it alive until the checks are done.
 */
#include "game/bridge/NDKHelper.h"
#include "tests/game/bridge/BridgeFixture.h"

#include <jansson.h>

namespace lagovine::test {
namespace {

class HandleMessage : public BridgeTest {
protected:
    // name and params as JSON texts; nullptr passes null.
    void handle(const char* name, const char* params) {
        // JSON_DECODE_ANY lets jansson take a bare string or number as a whole text. Without it
        // only objects and arrays parse, and a name such as "returnFromUnity" in quotes would come
        // back null.
        json_t* n = name ? json_loads(name, JSON_DECODE_ANY, nullptr) : nullptr;
        json_t* p = params ? json_loads(params, JSON_DECODE_ANY, nullptr) : nullptr;
        // A text that fails to parse also gives null, so this keeps a typo in a case from passing
        // as the deliberate null case. The assertion leaves only handle; the calling test goes on,
        // already failed.
        if (name) {
            ASSERT_NE(n, nullptr) << name;
        }
        if (params) {
            ASSERT_NE(p, nullptr) << params;
        }
        NDKHelper::HandleMessage(n, p);
        // Both references are given back here, so HandleMessage may only borrow them. json_decref
        // does nothing for null, which covers the cases without a name or params.
        json_decref(n);
        json_decref(p);
    }
};

TEST_F(HandleMessage, ReturnFromUnitySetsExactlyTheKeyOfItsCode) {
    struct Case {
        std::string bundleid;
        std::vector<std::string> writes;
    };
    // Codes 0 and 5 write the same key with opposite values; the codes added below have a key
    // each.
    std::vector<Case> cases = {
        {"0", {"unityAdLoaded=true"}},
        {"5", {"unityAdLoaded=false"}},
    };
    // The key carries the digits of its code: "21" expects the single write video21Viewed=true.
    for (const char* n : {"10", "11", "12", "13", "20", "21", "22", "23", "30", "31", "32", "33"})
        cases.push_back({n, {std::string("video") + n + "Viewed=true"}});
    // Well-formed integers that have no key, many of them next to one that has: 4 and 6 around 5,
    // 9 before 10, 14 after 13. They are still logged but write nothing; -10 shows that the sign
    // counts.
    for (const char* other : {"14", "1", "4", "6", "9", "19", "24", "29", "34", "40", "100", "-10"})
        cases.push_back({other, {}});

    for (const Case& c : cases) {
        SCOPED_TRACE("bundleid " + c.bundleid);
        fresh();
        handle(R"("returnFromUnity")", ("{\"bundleid\":\"" + c.bundleid + "\"}").c_str());
        // Whole lists are compared, so an extra write fails as well as a missing one.
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(logs(), std::vector<std::string>{"returnFromUnity " + c.bundleid});
        EXPECT_TRUE(sent().empty());
    }
}

// Zero is a real code that stores unityAdLoaded=true, so a failed conversion that fell back to 0
// would show up here as a write.
TEST_F(HandleMessage, BundleIdThatIsNotADecimalIntegerIsIgnoredNotZero) {
    // The long numbers do not fit an int and must be refused, not wrapped or clamped. The entries
    // from the bare 0 on have a value that is no string, no bundleid, or params that are no
    // object, down to null.
    const char* params[] = {
        R"({"bundleid":""})",
        R"({"bundleid":"abc"})",
        R"({"bundleid":"10x"})",
        R"({"bundleid":" 5"})",
        R"({"bundleid":"5 "})",
        R"({"bundleid":"+5"})",
        R"({"bundleid":"0x10"})",
        R"({"bundleid":"1.0"})",
        R"({"bundleid":"-"})",
        R"({"bundleid":"99999999999999999999"})",
        R"({"bundleid":"-99999999999"})",
        // Decimal integers are written without leading zeros: "010" is not ten.
        R"({"bundleid":"010"})",
        R"({"bundleid":"00"})",
        R"({"bundleid":"-010"})",
        R"({"bundleid":"-0"})",
        R"({"bundleid":0})",
        R"({"bundleid":10})",
        R"({"bundleid":null})",
        R"({"bundleid":["0"]})",
        R"({"other":"0"})",
        R"({})",
        R"(["0"])",
        R"("0")",
        nullptr,
    };
    for (const char* p : params) {
        SCOPED_TRACE(p ? p : "no params");
        fresh();
        handle(R"("returnFromUnity")", p);
        EXPECT_TRUE(writes().empty());
        // The trailing space belongs to the line of an accepted code, as in "returnFromUnity 5"; a
        // refused one must leave the other line instead.
        EXPECT_FALSE(logged("returnFromUnity "));
        EXPECT_TRUE(logged("bridge: returnFromUnity")) << "no clear line for the ignored message";
    }
}

TEST_F(HandleMessage, MessagesWithoutAStringNameAreIgnored) {
    // The cast gives the braced list one element type, since nullptr and string literals together
    // would not deduce. "null" is a parsed JSON null, unlike the missing name before it, and the
    // array holds a valid name that must not be dug out.
    for (const char* name :
         {static_cast<const char*>(nullptr), "5", "null", R"(["returnFromUnity"])"}) {
        SCOPED_TRACE(name ? name : "no name");
        fresh();
        handle(name, R"({"bundleid":"0"})");
        EXPECT_TRUE(writes().empty());
        EXPECT_FALSE(logged("in helper"));
        EXPECT_TRUE(logged("bridge: message without a string name"));
    }
}

TEST_F(HandleMessage, OtherNamesOnlyLogInHelper) {
    // Names match exactly: another case, a trailing space or an empty name falls through to the
    // plain log line, even with a bundleid that returnFromUnity would act on.
    for (const char* name :
         {R"("showAd")", R"("")", R"("returnfromunity")", R"("returnFromBanner ")"}) {
        SCOPED_TRACE(name);
        fresh();
        handle(name, R"({"bundleid":"0"})");
        EXPECT_EQ(logs(), std::vector<std::string>{"in helper"});
        EXPECT_TRUE(writes().empty());
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(HandleMessage, ReturnFromBannerStoresHeightAndAnswersHideAd) {
    struct Case {
        sol::Size frame;
        sol::Size design;
        const char* height;
        const char* screenLine;
        const char* scaleLine;
    };
    // The scale is 1 - height / frame height, in device pixels: 1 - 100/1280 = 0.921875. The first
    // and third cases differ in design size and frame width yet give the same scale. In the
    // fourth, 1278 is the largest height that 1279 allows, leaving 1/1279 = 0.000782.
    const Case cases[] = {
        {{1920, 1280}, {960, 640}, "100", "device scene height 1280", "scale of scene 0.921875"},
        {{960, 640}, {960, 640}, "64", "device scene height 640", "scale of scene 0.900000"},
        {{1280, 1280}, {480, 320}, "100", "device scene height 1280", "scale of scene 0.921875"},
        {{800, 1279}, {960, 640}, "1278", "device scene height 1279", "scale of scene 0.000782"},
        {{800, 480}, {960, 640}, "1", "device scene height 480", "scale of scene 0.997917"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenLine);
        fresh();
        auto director = makeDirector(c.frame);
        director->setDesignResolution(c.design);
        handle(R"("returnFromBanner")",
               (std::string(R"({"bundleid":")") + c.height + "\"}").c_str());
        // The height is logged as a floating-point number with six decimals, so "100" is expected
        // as "100.000000".
        const std::vector<std::string> expectedLogs = {
            "in helper", "ad size form java " + std::to_string(std::stoi(c.height)) + ".000000",
            c.screenLine, c.scaleLine, "breaked here"};
        EXPECT_EQ(logs(), expectedLogs);
        EXPECT_EQ(writes(),
                  (std::vector<std::string>{std::string("adData=") + c.height, "scaleY=true"}));
        EXPECT_EQ(sent(), std::vector<std::string>{R"({"calling_method_name":"hideAd"})"});
    }
}

// A bundle id of megabytes is logged as one short line that says how long it was.
TEST_F(HandleMessage, AHugeBundleIdIsCutInItsLogLine) {
    // 10 << 20 is 10485760 sevens; the x added below makes 10485761 bytes, the length the log line
    // must report, and keeps the text from being a number.
    const std::string huge(10 << 20, '7');
    for (const char* message : {"returnFromUnity", "returnFromBanner"}) {
        SCOPED_TRACE(message);
        fresh();
        const std::string name = std::string("\"") + message + "\"";
        handle(name.c_str(), ("{\"bundleid\":\"" + huge + "x\"}").c_str());
        const std::vector<std::string> lines = logs();
        ASSERT_FALSE(lines.empty());
        // The refusal is the last line, because returnFromBanner logs "in helper" before it.
        const std::string& line = lines.back();
        EXPECT_LT(line.size(), 400u);
        EXPECT_NE(line.find("7777… (10485761 bytes)"), std::string::npos) << line;
        EXPECT_NE(line.find("not a decimal integer"), std::string::npos) << line;
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(HandleMessage, BannerHeightOutsideTheScreenIsLoggedAndIgnored) {
    struct Case {
        const char* params;
        bool director;
        const char* reason;
    };
    // The height must lie strictly between 0 and the screen height: 1280 on a 1280 screen would
    // leave a scale of 0. The last case is a good height with no director to measure it against.
    const Case cases[] = {
        {R"({"bundleid":"0"})", true, "bridge: banner height 0 ignored: not positive"},
        {R"({"bundleid":"-100"})", true, "bridge: banner height -100 ignored: not positive"},
        {R"({"bundleid":"1280"})", true,
         "bridge: banner height 1280 ignored: not below the screen height 1280"},
        {R"({"bundleid":"5000"})", true,
         "bridge: banner height 5000 ignored: not below the screen height 1280"},
        {R"({"bundleid":"abc"})", true, "bridge: banner height abc ignored: not a decimal integer"},
        {R"({"bundleid":"12.5"})", true,
         "bridge: banner height 12.5 ignored: not a decimal integer"},
        {R"({"bundleid":""})", true, "bridge: banner height  ignored: not a decimal integer"},
        {R"({"bundleid":"99999999999"})", true,
         "bridge: banner height 99999999999 ignored: not a decimal integer"},
        {R"({"bundleid":100})", true, "bridge: returnFromBanner without a string bundleid ignored"},
        {R"({})", true, "bridge: returnFromBanner without a string bundleid ignored"},
        {R"({"bundleid":"100"})", false, "bridge: banner height 100 ignored: no screen height yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        fresh();
        std::unique_ptr<sol::Director> director;
        if (c.director) director = makeDirector({1920, 1280});
        // A director left from elsewhere would supply a screen height and spoil the last case, so
        // its absence is checked first.
        ASSERT_EQ(sol::Director::get() != nullptr, c.director);
        handle(R"("returnFromBanner")", c.params);
        EXPECT_EQ(logs(), (std::vector<std::string>{"in helper", c.reason}));
        EXPECT_TRUE(writes().empty());
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(HandleMessage, ZeroSizedViewGivesNoScreenHeight) {
    auto director = makeDirector({0, 0});
    handle(R"("returnFromBanner")", R"({"bundleid":"100"})");
    EXPECT_TRUE(logged("bridge: banner height 100 ignored: no screen height yet"));
    EXPECT_TRUE(writes().empty());
    director->setFrameSize({960, 640});
    // Now the frame is real but the design height is zero, which must stop the message too. The
    // log still holds the line from the first try, so only writes and sends can tell.
    director->setDesignResolution({960, 0});
    handle(R"("returnFromBanner")", R"({"bundleid":"100"})");
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(sent().empty());
}

} // namespace
} // namespace lagovine::test
