// What the JVM sees of the library: the load hook and the native method of the Java helper.
#include "engine/core/Log.h"
#include "game/bridge/JavaVm.h"
#include "game/bridge/NativeCall.h"

#include <jni.h>

#include <string>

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
    std::string text;
    if (!lagovine::utf8FromJava(env, json, text)) {
        sol::log("bridge: message from Java unreadable, ignored");
        return;
    }
    lagovine::handleNativeCall(text);
}
