// What the JVM sees of the library: the load hook and the native method of the Java helper.
#include "engine/core/Log.h"
#include "game/bridge/JavaVm.h"
#include "game/bridge/NativeCall.h"

#include <jni.h>

#include <string>

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Standard UTF-8 of a Java string. JNI's own "UTF" is modified UTF-8 (surrogate pairs as two
// three-byte sequences), which a JSON parser rightly refuses; a lone surrogate becomes U+FFFD.
std::string toUtf8(const jchar* units, jsize count) {
    std::string out;
    out.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The loading thread's class loader sees the helper; threads attached later may not.
    jclass helper = nullptr;
    if (jclass local = env->FindClass("co/ketterblu/lagovine/AndroidNDKHelper")) {
        helper = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    } else {
        env->ExceptionClear();
    }
    lagovine::setJavaVm(vm, helper);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) env = nullptr;
    lagovine::clearJavaVm(env);
}

extern "C" JNIEXPORT void JNICALL Java_co_ketterblu_lagovine_AndroidNDKHelper_CPPNativeCallHandler(
    JNIEnv* env, jobject, jstring json) {
    if (!json) {
        sol::log("bridge: null message from Java ignored");
        return;
    }
    const jsize count = env->GetStringLength(json);
    const jchar* units = env->GetStringChars(json, nullptr);
    if (!units) {
        env->ExceptionClear();
        sol::log("bridge: message from Java unreadable, ignored");
        return;
    }
    const std::string text = toUtf8(units, count);
    env->ReleaseStringChars(json, units);
    lagovine::handleNativeCall(text);
}
