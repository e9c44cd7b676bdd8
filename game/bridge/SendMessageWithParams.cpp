/*
 * Turns a name and optional parameters into one JSON text and delivers it on the calling thread.
 * The text is finished first, so an empty result ends the call before either receiver is tried.
 * The host's peer gets the text only when sendToJvm answers false.
 */
#include "game/bridge/SendMessageWithParams.h"

#include "engine/core/Log.h"
#include "game/bridge/JavaPeer.h"
#include "game/bridge/JavaVm.h"
#include "game/bridge/NDKHelper.h"

#include <jansson.h>

#include <cstdlib>
#include <memory>

namespace lagovine {
namespace {

struct JsonRelease {
    void operator()(json_t* j) const { json_decref(j); }
};
struct TextRelease {
    void operator()(char* s) const { std::free(s); }
};

// The text to send, or empty when nothing is to be sent.
std::string envelopeText(const std::string& name, const sol::Value& params) {
    if (name.empty()) return {};
    std::unique_ptr<json_t, JsonRelease> envelope(json_object());
    json_t* nameJson = json_stringn(name.data(), name.size());
    // json_object_set_new takes over nameJson even when it fails, so nothing releases it here
    // afterwards.
    if (!envelope || !nameJson ||
        json_object_set_new(envelope.get(), "calling_method_name", nameJson) != 0) {
        sol::log("bridge: message name is not UTF-8, not sent");
        return {};
    }
    if (json_t* p = NDKHelper::GetJsonFromObject(params))
        json_object_set_new(envelope.get(), "calling_method_params", p);
    // Escaping everything beyond ASCII makes the text identical in standard UTF-8 and in JNI's
    // modified UTF-8.
    std::unique_ptr<char, TextRelease> text(
        json_dumps(envelope.get(), JSON_COMPACT | JSON_ENSURE_ASCII));
    if (!text) return {};
    return text.get();
}

} // namespace

void SendMessageWithParams(const std::string& name, const sol::Value& params) {
    const std::string text = envelopeText(name, params);
    if (text.empty()) return;
    if (sendToJvm(text)) return;
    if (JavaPeer* peer = javaPeer()) peer->receiveCppMessage(text);
}

} // namespace lagovine
