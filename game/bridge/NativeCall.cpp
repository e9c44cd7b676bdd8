#include "game/bridge/NativeCall.h"

#include "game/bridge/NDKHelper.h"

#include <jansson.h>

#include <cstdio>

namespace lagovine {

void handleNativeCall(const std::string& json) {
    json_error_t error;
    json_t* root = json_loadb(json.data(), json.size(), 0, &error);
    if (!root) {
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    // json_object_get answers null for a root that is not an object, which HandleMessage
    // reports and ignores.
    NDKHelper::HandleMessage(json_object_get(root, "calling_method_name"),
                             json_object_get(root, "calling_method_params"));
    json_decref(root);
}

} // namespace lagovine
