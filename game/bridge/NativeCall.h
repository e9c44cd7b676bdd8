// The incoming end of the bridge: one envelope from the Java side, as text.
#pragma once

#include <string>

namespace lagovine {

// Parses the envelope and hands its name and parameters to NDKHelper::HandleMessage on the
// calling thread. Text that is not JSON writes "error: on line N: ..." to standard error and
// changes nothing. The JNI native method and the hosts' simulated Java sides both call this.
void handleNativeCall(const std::string& json);

} // namespace lagovine
