#include "game/bridge/JavaPeer.h"

#include <atomic>

namespace lagovine {
namespace {

// Messages are sent from the main thread and from the Java side's thread alike.
std::atomic<JavaPeer*> peer{nullptr};

} // namespace

void setJavaPeer(JavaPeer* p) {
    peer.store(p);
}

JavaPeer* javaPeer() {
    return peer.load();
}

} // namespace lagovine
