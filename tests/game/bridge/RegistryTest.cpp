/*
 * Checks the list of callbacks in NDKHelper: an entry keeps its group, name, member function and
 * target and can be called through them, and entries are removed by group. NDKHelper::selectorList
 * is static and shared between tests, so a test clears it first and leaves it empty. That matters
 * because the entries point at a Target on the test's stack.
 */
#include "game/bridge/NDKHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lagovine {
namespace {

// Records the arguments of the latest call, so a test can see that both pointers arrive unchanged.
class Target : public sol::Node {
public:
    void hit(sol::Node* sender, void* data) {
        lastSender = sender;
        lastData = data;
    }
    sol::Node* lastSender = nullptr;
    void* lastData = nullptr;
};

// Sorted, so a removal is free to change the order of the entries that stay.
std::vector<std::string> namesIn(const std::string& group) {
    std::vector<std::string> names;
    for (const NDKCallbackNode& entry : NDKHelper::selectorList)
        if (entry.getGroup() == group) names.push_back(entry.getName());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Registry, EntriesKeepTheirFieldsAndCallTheirTarget) {
    NDKHelper::selectorList.clear();
    Target target;
    // The cast turns a member of Target into a member of its base class. Calling it is valid only
    // on an object that really is a Target, so selector and target must be registered as a pair.
    const auto selector = static_cast<SEL_CallFuncND>(&Target::hit);
    NDKHelper::AddSelector("bannerSel", "bannerLoaded", selector, &target);
    ASSERT_EQ(NDKHelper::selectorList.size(), 1u);
    // Refers into the list, so it must not be used after the clear() below.
    const NDKCallbackNode& entry = NDKHelper::selectorList.front();
    EXPECT_EQ(entry.getGroup(), "bannerSel");
    EXPECT_EQ(entry.getName(), "bannerLoaded");
    EXPECT_EQ(entry.getTarget(), &target);
    EXPECT_EQ(entry.getSelector(), selector);
    int data = 0;
    sol::Node sender;
    (entry.getTarget()->*entry.getSelector())(&sender, &data);
    EXPECT_EQ(target.lastSender, &sender);
    EXPECT_EQ(target.lastData, &data);
    NDKHelper::selectorList.clear();
}

// Of the seven entries four are in bannerSel, two in AdSelectors and one in other, so the sizes go
// from 7 to 3, 1 and 0.
TEST(Registry, RemovingAGroupLeavesEveryOtherEntry) {
    NDKHelper::selectorList.clear();
    Target target;
    const auto selector = static_cast<SEL_CallFuncND>(&Target::hit);
    // Interleaved, so a removal that stops early or skips after a swap is caught.
    const std::pair<const char*, const char*> entries[] = {
        {"bannerSel", "b1"},   {"AdSelectors", "a1"}, {"bannerSel", "b2"}, {"bannerSel", "b3"},
        {"AdSelectors", "a2"}, {"other", "o1"},       {"bannerSel", "b4"},
    };
    for (const auto& [group, name] : entries)
        NDKHelper::AddSelector(group, name, selector, &target);

    NDKHelper::RemoveSelectorsInGroup("bannerSel");
    EXPECT_EQ(NDKHelper::selectorList.size(), 3u);
    EXPECT_TRUE(namesIn("bannerSel").empty());
    EXPECT_EQ(namesIn("AdSelectors"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(namesIn("other"), std::vector<std::string>{"o1"});

    // Group names are case-sensitive, so this matches nothing.
    NDKHelper::RemoveSelectorsInGroup("bannersel");
    EXPECT_EQ(NDKHelper::selectorList.size(), 3u);

    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    EXPECT_EQ(namesIn("other"), std::vector<std::string>{"o1"});
    EXPECT_EQ(NDKHelper::selectorList.size(), 1u);

    NDKHelper::RemoveSelectorsInGroup("other");
    EXPECT_TRUE(NDKHelper::selectorList.empty());
    // Removing from an empty list must be harmless.
    NDKHelper::RemoveSelectorsInGroup("other");
    EXPECT_TRUE(NDKHelper::selectorList.empty());
}

} // namespace
} // namespace lagovine
