// Every stored key of the game: its name, its type and the value a reader gets when it was
// never stored. Scenes read and write keys only through these.
#pragma once

#include "engine/storage/Store.h"

#include <array>
#include <iterator>
#include <string>

namespace lagovine::settings {

struct BoolKey {
    const char* name;
    bool absent;
};
struct IntKey {
    const char* name;
    int absent;
};
struct StringKey {
    const char* name;
    const char* absent;
};

// Scene-wide touch lock: false while a step that must not be interrupted plays.
inline constexpr BoolKey touchState{"touchState", true};
inline constexpr BoolKey soundState{"soundState", false};
inline constexpr BoolKey effectState{"effectState", false};
// Which activity was left last; picks the selection board's circle.
inline constexpr IntKey HandPointerPosition{"HandPointerPosition", 0};
inline constexpr BoolKey unityAdLoaded{"unityAdLoaded", false};
inline constexpr BoolKey firstLoad{"firstLoad", false};
inline constexpr BoolKey justOnce{"justOnce", false};
inline constexpr BoolKey isAdLoaded{"isAdLoaded", false};
inline constexpr BoolKey firstStart{"firstStart", false};
// A banner height has arrived; scenes are squeezed under it.
inline constexpr BoolKey scaleY{"scaleY", false};
// Banner height in device pixels.
inline constexpr IntKey adData{"adData", 0};
inline constexpr BoolKey bannerAllowed{"bannerAllowed", false};
inline constexpr BoolKey isAdShowing{"isAdShowing", false};
inline constexpr BoolKey isOnMain{"isOnMain", false};
// Written only by the Java side.
inline constexpr BoolKey isOnLoading{"isOnLoading", false};
inline constexpr IntKey useCase{"useCase", 0};
inline constexpr IntKey load{"load", 0};
inline constexpr IntKey show{"show", 0};
inline constexpr StringKey rulesMetaResponce{"rulesMetaResponce", ""};
inline constexpr StringKey rulesExitMetaResponce{"rulesExitMetaResponce", ""};
inline constexpr StringKey adImagePath{"adImagePath", ""};
inline constexpr StringKey newImagePath{"newImagePath", ""};
inline constexpr StringKey exitImagePath{"exitImagePath", ""};
inline constexpr BoolKey downloadAdImageComplete{"downloadAdImageComplete", false};
inline constexpr BoolKey downloadExitImageComplete{"downloadExitImageComplete", false};
inline constexpr BoolKey downloadThumbImageComplete{"downloadThumbImageComplete", false};
inline constexpr BoolKey laodingImages{"laodingImages", false};
inline constexpr BoolKey status{"status", false};

// The twelve rewarded-video unlocks, "video10Viewed" … "video33Viewed".
inline constexpr int kVideoCodes[] = {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
inline BoolKey videoViewed(int code) {
    static const std::string names[] = {"video10Viewed", "video11Viewed", "video12Viewed",
                                        "video13Viewed", "video20Viewed", "video21Viewed",
                                        "video22Viewed", "video23Viewed", "video30Viewed",
                                        "video31Viewed", "video32Viewed", "video33Viewed"};
    for (size_t i = 0; i < std::size(kVideoCodes); ++i)
        if (kVideoCodes[i] == code) return {names[i].c_str(), false};
    return {nullptr, false};
}
inline constexpr BoolKey video10Viewed{"video10Viewed", false};

inline sol::Store& store() {
    return sol::Store::shared();
}
inline bool get(BoolKey k) {
    return store().getBool(k.name, k.absent);
}
inline int get(IntKey k) {
    return store().getInt(k.name, k.absent);
}
inline std::string get(StringKey k) {
    return store().getString(k.name, k.absent);
}
inline void set(BoolKey k, bool v) {
    store().setBool(k.name, v);
}
inline void set(IntKey k, int v) {
    store().setInt(k.name, v);
}
inline void set(StringKey k, const std::string& v) {
    store().setString(k.name, v);
}

// The unlock flags the board and the nail salon keep a copy of: "unityAdLoaded", then the
// twelve videos in the order of kVideoCodes.
using UnlockFlags = std::array<bool, 1 + std::size(kVideoCodes)>;
inline UnlockFlags readUnlockFlags() {
    UnlockFlags flags{};
    flags[0] = get(unityAdLoaded);
    for (size_t i = 0; i < std::size(kVideoCodes); ++i)
        flags[i + 1] = get(videoViewed(kVideoCodes[i]));
    return flags;
}

} // namespace lagovine::settings
