// Code that needs the running director asks for it; asking when none runs is a programmer
// error that stops at once instead of quietly doing nothing.
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectorTest, NoneRunningIsNullForGetAndAnAssertForCurrent) {
    ASSERT_EQ(sol::Director::get(), nullptr);
#ifndef NDEBUG
    EXPECT_DEATH((void)sol::Director::current(), "no director is running");
    EXPECT_DEATH((void)sol::Sprite::create("home.png"), "no director is running");
#endif
}

} // namespace
