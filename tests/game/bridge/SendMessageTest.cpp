/*
 * Calls SendMessageWithParams and inspects the text that reaches the Java peer. The name and the
 * converted parameters go into one compact ASCII envelope, and parameters that convert to nothing
 * leave their member out. An empty name, a name that is not UTF-8 or a missing peer means that
 * nothing is delivered.
 */
#include "game/bridge/SendMessageWithParams.h"
#include "tests/game/bridge/BridgeFixture.h"

#include <jansson.h>

#include <algorithm>
#include <cctype>

namespace lagovine::test {
namespace {

using sol::Value;
using sol::ValueArray;
using sol::ValueDict;

class SendMessage : public BridgeTest {};

// Returns a new reference that the caller must release, or null after a recorded failure. Flags of
// 0 mean that the root has to be an object or an array.
json_t* parse(const std::string& text) {
    json_error_t error;
    json_t* j = json_loads(text.c_str(), 0, &error);
    EXPECT_NE(j, nullptr) << text << ": " << error.text;
    return j;
}

TEST_F(SendMessage, EmptyNameSendsNothing) {
    SendMessageWithParams("");
    SendMessageWithParams("", Value(ValueDict{{"bundleid", Value("loadADMob")}}));
    EXPECT_TRUE(sent().empty());
}

// Parameters that are absent and parameters that are empty differ: Value() and 2.0 drop
// calling_method_params, while an empty dictionary is sent as {}. Inside the array, true is
// dropped and "a" stays.
TEST_F(SendMessage, EnvelopeCarriesNameAndConvertedParams) {
    struct Case {
        const char* name;
        Value params;
        const char* expected; // as JSON; key order is not significant
    };
    const Case cases[] = {
        {"hideAd", Value(), R"({"calling_method_name":"hideAd"})"},
        {"showAd", Value(2.0), R"({"calling_method_name":"showAd"})"},
        {"loadAdMobBanner", Value(ValueDict{{"bundleid", Value("loadADMob")}}),
         R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"},
        {"savePhoto", Value(ValueArray{Value("a"), Value(true)}),
         R"({"calling_method_name":"savePhoto","calling_method_params":["a"]})"},
        {"callUnityAd10", Value(ValueDict{}),
         R"({"calling_method_name":"callUnityAd10","calling_method_params":{}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // sent() keeps growing over the rows, so a row checks that it added exactly one message
        // and looks at the last.
        const size_t before = sent().size();
        SendMessageWithParams(c.name, c.params);
        const std::vector<std::string> out = sent();
        ASSERT_EQ(out.size(), before + 1);
        const std::string& text = out.back();
        // No name or string in the table contains white space, so any found here comes from
        // formatting.
        EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << "not compact: " << text;
        json_t* got = parse(text);
        json_t* want = parse(c.expected);
        EXPECT_TRUE(json_equal(got, want)) << text;
        json_decref(got);
        json_decref(want);
    }
}

TEST_F(SendMessage, NonAsciiIsEscapedAndSurvivesTheTrip) {
    const std::string name = "Zo\xc3\xab \xf0\x9f\x99\x82"; // "Zoë 🙂"
    SendMessageWithParams("savePhoto", Value(ValueDict{{"caption", Value(name)}}));
    const std::vector<std::string> out = sent();
    ASSERT_EQ(out.size(), 1u);
    // Where char is signed, a byte above 0x7f would be negative and pass the comparison; unsigned
    // char prevents that.
    for (unsigned char ch : out[0])
        EXPECT_LT(ch, 0x80) << out[0];
    // Hex digits of an escape may be either case.
    std::string lower = out[0];
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    EXPECT_NE(lower.find("\"zo\\u00eb \\ud83d\\ude42\""), std::string::npos) << out[0];
    json_t* got = parse(out[0]);
    // json_object_get lends its results, so only got is released, and caption must not be used
    // after that.
    json_t* caption = json_object_get(json_object_get(got, "calling_method_params"), "caption");
    ASSERT_TRUE(json_is_string(caption));
    EXPECT_EQ(json_string_value(caption), name);
    json_decref(got);
}

TEST_F(SendMessage, NameThatIsNotUtf8IsLoggedNotSent) {
    SendMessageWithParams("\xff");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(logged("bridge: message name is not UTF-8"));
}

TEST_F(SendMessage, WithoutAPeerNothingIsDelivered) {
    setJavaPeer(nullptr);
    SendMessageWithParams("hideAd");
    // With the peer back, sent() is still empty: the message was dropped and not held for later.
    setJavaPeer(&peer_);
    EXPECT_TRUE(sent().empty());
}

} // namespace
} // namespace lagovine::test
