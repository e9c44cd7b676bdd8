/*
 * Preprocessor branches fix each platform answer at build time, while the environment is read
 * afresh on every writableFolder call.
 */
#include "engine/core/Device.h"

#include <cstdio>
#include <cstdlib>

#if SOL_ANDROID_LOG
#include <android/log.h>
#endif

namespace sol::device {
namespace {

void toStandardError(const std::string& tag, const std::string& text) {
    if (tag.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "D/%s: %s\n", tag.c_str(), text.c_str());
}

} // namespace

void writeSystemLog(const std::string& tag, const std::string& text) {
#if SOL_ANDROID_LOG
    // The text is passed as an argument to "%s", so a percent sign in it is not read as a format
    // directive.
    __android_log_print(ANDROID_LOG_DEBUG, tag.empty() ? "sol" : tag.c_str(), "%s", text.c_str());
#endif
#if !defined(__ANDROID__)
    toStandardError(tag, text);
#endif
}

std::string writableFolder(const std::string& package, const std::string& folder) {
#if defined(__ANDROID__)
    (void)folder;
    return "/data/data/" + package + "/files/";
#else
    (void)package;
    // An empty variable counts as unset; "/d" with folder "game" gives "/d/game/".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + folder + "/";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the current folder: "./.local/share/game/".
    return std::string(home && *home ? home : ".") + "/.local/share/" + folder + "/";
#endif
}

std::string assetRoot() {
#if defined(__ANDROID__)
    return "assets/";
#else
    return "assets";
#endif
}

const char* formName() {
#if defined(__ANDROID__)
    // Android is tested first because 64-bit ARM phones define __aarch64__ too.
    return "android";
#elif defined(__aarch64__)
    return "linux-arm64";
#else
    return "linux";
#endif
}

} // namespace sol::device
