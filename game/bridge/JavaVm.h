// The link to the JVM that loaded the library (set by JNI_OnLoad), and delivery of an
// outgoing envelope to the Java method "RecieveCppMessage".
#pragma once

#include <jni.h>

#include <string>

namespace lagovine {

// helperClass: a global reference to the Java helper class, or nullptr; kept for threads
// whose class loader cannot see it. Both stay valid until clearJavaVm.
void setJavaVm(JavaVM* vm, jclass helperClass);
// Releases the class reference; env belongs to the unloading thread.
void clearJavaVm(JNIEnv* env);
[[nodiscard]] bool hasJavaVm();

// Standard UTF-8 of a Java string (JNI's own "UTF" is modified UTF-8, which a JSON parser
// rightly refuses); a lone surrogate becomes U+FFFD. False when the string cannot be read.
bool utf8FromJava(JNIEnv* env, jstring s, std::string& out);

// Calls the static Java method with json on the calling thread (attaching it to the JVM for
// the call if needed). Returns false when no JVM loaded the library.
bool sendToJvm(const std::string& json);

} // namespace lagovine
