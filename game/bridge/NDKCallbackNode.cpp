/*
 * Builds one registry entry by moving both strings in and keeping the target as a plain pointer.
 */
#include "game/bridge/NDKCallbackNode.h"

#include <utility>

namespace lagovine {

NDKCallbackNode::NDKCallbackNode(SEL_CallFuncND selector, std::string name, std::string group,
                                 sol::Node* target)
    : selector_(selector), name_(std::move(name)), group_(std::move(group)), target_(target) {}

} // namespace lagovine
