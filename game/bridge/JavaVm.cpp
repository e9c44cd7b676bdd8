#include "game/bridge/JavaVm.h"

#include "engine/core/Log.h"

#include <atomic>

namespace lagovine {
namespace {

constexpr const char* kHelperClass = "co/ketterblu/lagovine/AndroidNDKHelper";
constexpr const char* kReceiver = "RecieveCppMessage";
constexpr const char* kReceiverSignature = "(Ljava/lang/String;)V";

std::atomic<JavaVM*> loadedBy{nullptr};
std::atomic<jclass> helperRef{nullptr};

// A local reference to the helper class. FindClass on a thread that native code attached
// sees only the system class loader, so the reference taken at load time stands in.
jclass findHelper(JNIEnv* env) {
    jclass cls = env->FindClass(kHelperClass);
    if (cls) return cls;
    env->ExceptionClear();
    if (jclass cached = helperRef.load()) return static_cast<jclass>(env->NewLocalRef(cached));
    return nullptr;
}

void deliver(JNIEnv* env, const std::string& json) {
    jclass cls = findHelper(env);
    if (!cls) {
        sol::log("bridge: class %s not found, message not sent", kHelperClass);
        return;
    }
    jmethodID method = env->GetStaticMethodID(cls, kReceiver, kReceiverSignature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        sol::log("bridge: %s%s not found, message not sent", kReceiver, kReceiverSignature);
        return;
    }
    // The envelope is ASCII only, so it is valid modified UTF-8 as it stands.
    jstring text = env->NewStringUTF(json.c_str());
    if (!text) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        sol::log("bridge: no Java string for the message, not sent");
        return;
    }
    env->CallStaticVoidMethod(cls, method, text);
    if (env->ExceptionCheck()) {
        // A throwing receiver must not leave an exception pending in the caller's frame.
        env->ExceptionDescribe();
        env->ExceptionClear();
        sol::log("bridge: %s threw", kReceiver);
    }
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
}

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

bool utf8FromJava(JNIEnv* env, jstring s, std::string& out) {
    const jsize count = env->GetStringLength(s);
    const jchar* units = env->GetStringChars(s, nullptr);
    if (!units) {
        env->ExceptionClear();
        return false;
    }
    out = toUtf8(units, count);
    env->ReleaseStringChars(s, units);
    return true;
}

void setJavaVm(JavaVM* vm, jclass helperClass) {
    helperRef.store(helperClass);
    loadedBy.store(vm);
}

void clearJavaVm(JNIEnv* env) {
    loadedBy.store(nullptr);
    if (jclass cls = helperRef.exchange(nullptr); cls && env) env->DeleteGlobalRef(cls);
}

bool hasJavaVm() {
    return loadedBy.load() != nullptr;
}

bool sendToJvm(const std::string& json) {
    JavaVM* vm = loadedBy.load();
    if (!vm) return false;
    JNIEnv* env = nullptr;
    bool attached = false;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            sol::log("bridge: cannot attach this thread to the JVM, message not sent");
            return true;
        }
        attached = true;
    } else if (rc != JNI_OK) {
        sol::log("bridge: no JNI environment (%d), message not sent", static_cast<int>(rc));
        return true;
    }
    deliver(env, json);
    if (attached) vm->DetachCurrentThread();
    return true;
}

} // namespace lagovine
