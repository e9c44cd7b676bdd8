// The game's side of the message bridge: parameter conversion to JSON, the incoming message
// table, and the registry of named callbacks.
#pragma once

#include "engine/core/Value.h"
#include "game/bridge/NDKCallbackNode.h"

#include <jansson.h>

#include <string>
#include <vector>

namespace lagovine {

class NDKHelper {
public:
    // A new reference, or nullptr for none and for anything that is not a dictionary, an
    // array or a string (members and elements converting to nothing are left out).
    static json_t* GetJsonFromObject(const sol::Value& object);

    // One incoming message; either argument may be null. Runs on the caller's thread (the
    // Java side's), writing stored settings and maybe answering there.
    static void HandleMessage(json_t* methodName, json_t* methodParams);

    static void AddSelector(const std::string& group, const std::string& name,
                            SEL_CallFuncND selector, sol::Node* target);
    // Removes every entry of the group; the order of the others is not kept.
    static void RemoveSelectorsInGroup(const std::string& group);

    // Main thread only.
    static std::vector<NDKCallbackNode> selectorList;
};

} // namespace lagovine
