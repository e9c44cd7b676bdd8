/*
 * Runs a table of engine values through NDKHelper::GetJsonFromObject and compares the JSON it
 * returns as text. Strings, dictionaries and arrays convert; an empty value, a number or a bool
 * gives nullptr on its own and is dropped when it sits inside a container. A non-null result is
 * dumped with sorted keys, checked to hold a single reference, and released before the next row
 * runs.
 */
#include "game/bridge/NDKHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lagovine {
namespace {

using sol::Value;
using sol::ValueArray;
using sol::ValueDict;

struct Case {
    const char* what;
    Value object;
    const char* json; // nullptr: converts to nothing
};

// Sorted keys, so the comparison does not depend on member order.
std::string dump(json_t* j) {
    // JSON_ENCODE_ANY lets a bare string be the root. Without it jansson returns null for a root
    // that is neither object nor array, and the two plain string rows would fail.
    char* text = json_dumps(j, JSON_COMPACT | JSON_SORT_KEYS | JSON_ENCODE_ANY);
    // A std::string cannot be built from null, so a failed dump becomes a text that matches no
    // row.
    std::string out = text ? text : "<dump failed>";
    std::free(text);
    return out;
}

TEST(GetJsonFromObject, ConvertsDictionariesArraysAndStringsOnly) {
    const Case cases[] = {
        {"none", Value(), nullptr},
        {"number", Value(3.5), nullptr},
        {"bool", Value(true), nullptr},
        {"string", Value("loadADMob"), R"("loadADMob")"},
        {"empty string", Value(""), R"("")"},
        {"empty dictionary", Value(ValueDict{}), "{}"},
        {"empty array", Value(ValueArray{}), "[]"},
        {"banner parameters", Value(ValueDict{{"bundleid", Value("loadADMob")}}),
         R"({"bundleid":"loadADMob"})"},
        {"array keeps order, drops others",
         Value(ValueArray{Value("b"), Value(2.0), Value(), Value("a"), Value(false)}),
         R"(["b","a"])"},
        {"nested",
         Value(ValueDict{{"list", Value(ValueArray{Value("x"), Value(ValueDict{{"k", Value("v")}}),
                                                   Value(ValueArray{})})},
                         {"count", Value(3.0)},
                         {"flag", Value(false)},
                         {"gone", Value()},
                         {"inner", Value(ValueDict{{"deep", Value(ValueArray{Value("z")})}})}}),
         R"({"inner":{"deep":["z"]},"list":["x",{"k":"v"},[]]})"},
        {"non-ASCII string", Value("Zo\xc3\xab"), "\"Zo\xc3\xab\""},
        {"string that is not UTF-8", Value("\xff\xfe"), nullptr},
        {"key that is not UTF-8 is left out",
         Value(ValueDict{{"\xff", Value("x")}, {"ok", Value("y")}}), R"({"ok":"y"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json_t* j = NDKHelper::GetJsonFromObject(c.object);
        if (!c.json) {
            EXPECT_EQ(j, nullptr);
        } else {
            // The fatal form is needed because j->refcount below reads through the pointer.
            ASSERT_NE(j, nullptr);
            EXPECT_EQ(dump(j), c.json);
            // A new reference: the caller's decref frees it.
            EXPECT_EQ(j->refcount, 1u);
        }
        // json_decref accepts null, so rows that convert to nothing may pass through here too.
        json_decref(j);
    }
}

} // namespace
} // namespace lagovine
