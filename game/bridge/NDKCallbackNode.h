// One entry of the bridge's callback registry: a member function of a node, called by name.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace lagovine {

using SEL_CallFuncND = void (sol::Node::*)(sol::Node*, void*);

class NDKCallbackNode {
public:
    // target is not owned; whoever registers it removes the entry before the node goes.
    NDKCallbackNode(SEL_CallFuncND selector, std::string name, std::string group,
                    sol::Node* target);

    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] const std::string& getGroup() const { return group_; }
    [[nodiscard]] sol::Node* getTarget() const { return target_; }
    [[nodiscard]] SEL_CallFuncND getSelector() const { return selector_; }

private:
    SEL_CallFuncND selector_ = nullptr;
    std::string name_;
    std::string group_;
    sol::Node* target_ = nullptr;
};

} // namespace lagovine
