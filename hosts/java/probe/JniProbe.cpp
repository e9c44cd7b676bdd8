// Test-only JNI library: lets the JVM test read the game's store and log, size the view and
// send messages, all through the same loaded game library that the JVM drives.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/platform/Director.h"
#include "engine/storage/Store.h"
#include "game/bridge/JavaVm.h"
#include "game/bridge/SendMessageWithParams.h"
#include "hosts/common/GameProcess.h"

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Lines written from several Java threads at once.
class Recorder {
public:
    void add(std::string line) {
        // The sink and the observer may call this from any thread while a Java thread is in
        // take(), so both hold the same mutex.
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        // Handing out the lines and emptying the list happen under one lock, so each line is
        // returned once and a line added meanwhile waits for the next call.
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

Recorder logLines;
Recorder storeWrites;

// The probe's process, made at load with no view yet; the test opens and drops the director.
// Made after the game library's own slots, so it goes before them at exit.
lagovine::hosts::GameProcess& process() {
    static lagovine::hosts::GameProcess p({
        .log = [](const sol::LogLine& line) { logLines.add(line.text); },
        .store =
            [] {
                auto store = sol::makeMemoryStore();
                store->setWriteObserver([](const std::string& key, const std::string& value) {
                    storeWrites.add(key + "=" + value);
                });
                return store;
            },
        .withDirector = false,
    });
    return p;
}

// A null jstring gives an empty string.
std::string text(JNIEnv* env, jstring s) {
    std::string out;
    if (s) lagovine::utf8FromJava(env, s, out);
    return out;
}

// Returns null when a JNI call fails, with the Java exception left pending for the caller to see
// on return.
jobjectArray toJava(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    // DeleteLocalRef is allowed while an exception is pending, so it can come before the null
    // check on the array.
    env->DeleteLocalRef(stringClass);
    if (!out) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring s = env->NewStringUTF(lines[i].c_str());
        if (!s) return nullptr;
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        // The array keeps its own reference to the string. Without this, a log of 5000 lines would
        // hold 5000 local references until the native method returned.
        env->DeleteLocalRef(s);
    }
    return out;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    process();
    return JNI_VERSION_1_6;
}

// Gives Java null when the store has no value for the key, a case the typed readers below cannot
// tell apart from a stored value.
extern "C" JNIEXPORT jstring JNICALL Java_co_ketterblu_lagovine_Probe_storedRaw(JNIEnv* env, jclass,
                                                                                jstring key) {
    const auto value = sol::Store::shared().read(text(env, key));
    return value ? env->NewStringUTF(value->c_str()) : nullptr;
}

extern "C" JNIEXPORT jboolean JNICALL Java_co_ketterblu_lagovine_Probe_storedBool(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring key) {
    return sol::Store::shared().getBool(text(env, key)) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jint JNICALL Java_co_ketterblu_lagovine_Probe_storedInt(JNIEnv* env, jclass,
                                                                             jstring key) {
    return sol::Store::shared().getInt(text(env, key));
}

extern "C" JNIEXPORT jstring JNICALL Java_co_ketterblu_lagovine_Probe_storedString(JNIEnv* env,
                                                                                   jclass,
                                                                                   jstring key) {
    return env->NewStringUTF(sol::Store::shared().getString(text(env, key)).c_str());
}

extern "C" JNIEXPORT void JNICALL Java_co_ketterblu_lagovine_Probe_setFrame(JNIEnv*, jclass,
                                                                            jint width,
                                                                            jint height) {
    if (!process().hasDirector()) process().openDirector();
    process().director().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

extern "C" JNIEXPORT void JNICALL Java_co_ketterblu_lagovine_Probe_dropDirector(JNIEnv*, jclass) {
    process().closeDirector();
}

// Each call returns the lines logged since the previous one, so a test can call it once beforehand
// to discard earlier output.
extern "C" JNIEXPORT jobjectArray JNICALL Java_co_ketterblu_lagovine_Probe_takeLog(JNIEnv* env,
                                                                                   jclass) {
    return toJava(env, logLines.take());
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_co_ketterblu_lagovine_Probe_takeWrites(JNIEnv* env,
                                                                                      jclass) {
    return toJava(env, storeWrites.take());
}

extern "C" JNIEXPORT void JNICALL Java_co_ketterblu_lagovine_Probe_send(JNIEnv* env, jclass,
                                                                        jstring name, jstring key,
                                                                        jstring value) {
    // A null key sends a default-built Value; a key with a null value sends a one-entry dictionary
    // holding an empty string.
    sol::Value params;
    if (key) params = sol::Value(sol::ValueDict{{text(env, key), sol::Value(text(env, value))}});
    lagovine::SendMessageWithParams(text(env, name), params);
}

extern "C" JNIEXPORT void JNICALL
Java_co_ketterblu_lagovine_Probe_sendFromNativeThread(JNIEnv* env, jclass, jstring name) {
    // A JNIEnv is valid only on its own thread, so the name is converted here before the new
    // thread starts.
    const std::string message = text(env, name);
    std::thread sender([&message] { lagovine::SendMessageWithParams(message); });
    // The thread holds message by reference, so it must finish before this function returns; Java
    // also resumes only after the send call has returned.
    sender.join();
}
