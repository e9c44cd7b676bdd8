#include "game/bridge/NDKHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "game/app/settings.h"
#include "game/bridge/SendMessageWithParams.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace lagovine {

std::vector<NDKCallbackNode> NDKHelper::selectorList;

namespace {

// A decimal integer exactly: optional '-', digits with no leading zero ("0" alone is zero),
// nothing around them, within int range.
std::optional<int> parseCode(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || (digits[0] == '0' && text != "0")) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The "bundleid" text of a parameters object, or nullptr when it is missing or not a string.
const char* bundleId(json_t* params) {
    json_t* id = json_is_object(params) ? json_object_get(params, "bundleid") : nullptr;
    return json_is_string(id) ? json_string_value(id) : nullptr;
}

// The screen height in pixels; 0 when there is no view to measure.
int screenHeightInPixels() {
    const sol::Director* director = sol::Director::get();
    if (!director) return 0;
    const double h = director->sceneHeightInPixels();
    if (!std::isfinite(h) || h < 1 || h >= static_cast<double>(INT_MAX)) return 0;
    return static_cast<int>(h);
}

void returnFromUnity(json_t* params) {
    const char* id = bundleId(params);
    if (!id) {
        sol::log("bridge: returnFromUnity without a string bundleid ignored");
        return;
    }
    // A garbled code must not read as 0, which would report a video as loaded.
    const std::optional<int> code = parseCode(id);
    if (!code) {
        sol::log("bridge: returnFromUnity bundleid %s ignored: not a decimal integer",
                 sol::clippedForLog(id).c_str());
        return;
    }
    const int n = *code;
    sol::log("returnFromUnity %d", n);
    if (n == 0) {
        settings::set(settings::unityAdLoaded, true);
    } else if (n == 5) {
        settings::set(settings::unityAdLoaded, false);
    } else if (const settings::BoolKey video = settings::videoViewed(n); video.name) {
        settings::set(video, true);
    }
}

void returnFromBanner(json_t* params) {
    sol::log("in helper");
    const char* id = bundleId(params);
    if (!id) {
        sol::log("bridge: returnFromBanner without a string bundleid ignored");
        return;
    }
    // Only a height that leaves some of the scene on screen may be stored: anything else
    // would squeeze a scene to nothing, turn it over or divide by zero.
    const std::optional<int> h = parseCode(id);
    const int screen = screenHeightInPixels();
    if (!h) {
        sol::log("bridge: banner height %s ignored: not a decimal integer",
                 sol::clippedForLog(id).c_str());
        return;
    }
    if (*h <= 0) {
        sol::log("bridge: banner height %s ignored: not positive", sol::clippedForLog(id).c_str());
        return;
    }
    if (screen <= 0) {
        sol::log("bridge: banner height %s ignored: no screen height yet",
                 sol::clippedForLog(id).c_str());
        return;
    }
    if (*h >= screen) {
        sol::log("bridge: banner height %s ignored: not below the screen height %d",
                 sol::clippedForLog(id).c_str(), screen);
        return;
    }
    settings::set(settings::adData, *h);
    settings::set(settings::scaleY, true);
    const float banner = static_cast<float>(*h);
    sol::log("ad size form java %f", banner);
    sol::log("device scene height %d", screen);
    sol::log("scale of scene %f", 1.0f - banner / static_cast<float>(screen));
    SendMessageWithParams("hideAd");
    sol::log("breaked here");
}

} // namespace

json_t* NDKHelper::GetJsonFromObject(const sol::Value& object) {
    if (const sol::ValueDict* dict = object.asDict()) {
        json_t* result = json_object();
        for (const auto& [key, value] : *dict) {
            // A key that is not UTF-8 is refused, and the member released with it.
            if (json_t* member = GetJsonFromObject(value))
                json_object_setn_new(result, key.data(), key.size(), member);
        }
        return result;
    }
    if (const sol::ValueArray* array = object.asArray()) {
        json_t* result = json_array();
        for (const sol::Value& value : *array)
            if (json_t* element = GetJsonFromObject(value)) json_array_append_new(result, element);
        return result;
    }
    if (const std::string* text = object.asString())
        return json_stringn(text->data(), text->size());
    return nullptr;
}

void NDKHelper::HandleMessage(json_t* methodName, json_t* methodParams) {
    if (!json_is_string(methodName)) {
        sol::log("bridge: message without a string name ignored");
        return;
    }
    const char* name = json_string_value(methodName);
    if (std::strcmp(name, "returnFromUnity") == 0) {
        returnFromUnity(methodParams);
    } else if (std::strcmp(name, "returnFromBanner") == 0) {
        returnFromBanner(methodParams);
    } else {
        sol::log("in helper");
    }
}

void NDKHelper::AddSelector(const std::string& group, const std::string& name,
                            SEL_CallFuncND selector, sol::Node* target) {
    selectorList.emplace_back(selector, name, group, target);
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& group) {
    // Swap-and-pop: cheap, and the order of the rest does not matter.
    for (size_t i = 0; i < selectorList.size();) {
        if (selectorList[i].getGroup() == group) {
            std::swap(selectorList[i], selectorList.back());
            selectorList.pop_back();
        } else {
            ++i;
        }
    }
}

} // namespace lagovine
