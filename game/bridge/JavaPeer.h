// The host's stand-in for the Java side, used when no JVM loaded the library (the desktop
// host's simulated Java side, the script runner, tests).
#pragma once

#include <string>

namespace lagovine {

class JavaPeer {
public:
    virtual ~JavaPeer() = default;
    // Called on the sender's thread with one compact JSON envelope; may come from any thread.
    virtual void receiveCppMessage(const std::string& json) = 0;
};

// The one link to the host's peer; not owned. Pass nullptr to unlink before the peer goes.
void setJavaPeer(JavaPeer* peer);
[[nodiscard]] JavaPeer* javaPeer();

} // namespace lagovine
