// Sends one named message to the Java side, on the caller's thread.
#pragma once

#include "engine/core/Value.h"

#include <string>

namespace lagovine {

// The envelope {"calling_method_name", "calling_method_params"} as compact ASCII JSON, to
// "RecieveCppMessage" when a JVM loaded the library, else to the host's JavaPeer. An empty
// name sends nothing; params that convert to nothing are left out.
void SendMessageWithParams(const std::string& name, const sol::Value& params = {});

} // namespace lagovine
