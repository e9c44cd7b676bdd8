/*
 * Answers the platform questions through preprocessor branches: where log lines go, which folder
 * is writable, where assets lie and what the build is called. No state is kept, so the functions
 * can be called in any order.
 */
#include "engine/platform/Device.h"

#include <cstdio>
#include <cstdlib>

#if SOL_ANDROID_LOG
#include <android/log.h>
#endif

namespace sol::device {
namespace {

#if defined(__ANDROID__)
// The application's package, as the Java side's class path names it.
constexpr const char* kPackageFiles = "/data/data/co.ketterblu.lagovine/files/";
#endif

void toStandardError(const std::string& tag, const std::string& text) {
    if (tag.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "D/%s: %s\n", tag.c_str(), text.c_str());
}

} // namespace

void writeSystemLog(const std::string& tag, const std::string& text) {
#if SOL_ANDROID_LOG
    // The text goes in as an argument to "%s", so a percent sign in it is printed as it stands.
    __android_log_print(ANDROID_LOG_DEBUG, tag.empty() ? "lagovine" : tag.c_str(), "%s",
                        text.c_str());
#endif
#if !defined(__ANDROID__)
    toStandardError(tag, text);
#endif
}

std::string writableFolder() {
#if defined(__ANDROID__)
    return kPackageFiles;
#else
    // An empty variable counts as unset. Without XDG_DATA_HOME, HOME is used, and without either
    // the path starts at the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/lagovine/";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/lagovine/";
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
    return "android";
#elif defined(__aarch64__)
    return "linux-arm64";
#else
    return "linux";
#endif
}

} // namespace sol::device
