#include "hosts/web/WebStore.h"

#include "engine/core/Log.h"

#include <emscripten.h>
#include <jansson.h>

namespace lagovine::web {
namespace {

// Every stored setting as one JSON object, written into out (size bytes with its end); the
// length it needs, or -1 when the browser refuses its storage.
EM_JS(int, storedSettings, (char* out, int size), {
    try {
        const all = {};
        for (let i = 0; i < localStorage.length; ++i) {
            const name = localStorage.key(i);
            if (name.startsWith("lagovine.")) all[name.slice(9)] = localStorage.getItem(name);
        }
        const text = JSON.stringify(all);
        if (size > 0) stringToUTF8(text, out, size);
        return lengthBytesUTF8(text);
    } catch (e) {
        console.log("store: the browser's storage cannot be read (" + e + ")");
        return -1;
    }
});

// True when kept, else why not in why (size bytes).
EM_JS(int, keepSetting, (const char* key, const char* text, char* why, int size), {
    try {
        localStorage.setItem("lagovine." + UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        stringToUTF8(String(e), why, size);
        return 0;
    }
});

} // namespace

std::unique_ptr<WebStore> WebStore::open() {
    std::map<std::string, std::string> values;
    if (const int length = storedSettings(nullptr, 0); length >= 0) {
        std::string text(static_cast<size_t>(length) + 1, '\0');
        storedSettings(text.data(), length + 1);
        json_error_t error;
        json_t* root = json_loadb(text.data(), static_cast<size_t>(length), 0, &error);
        const char* key = nullptr;
        json_t* value = nullptr;
        if (json_is_object(root)) {
            json_object_foreach(root, key, value) {
                if (json_is_string(value)) values[key] = json_string_value(value);
            }
        }
        json_decref(root);
    }
    return std::unique_ptr<WebStore>(new WebStore(std::move(values)));
}

std::optional<std::string> WebStore::read(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void WebStore::write(const std::string& key, const std::string& text) {
    // The game talks between scenes through the store: the value holds for this visit whatever
    // the browser does with it.
    values_[key] = text;
    char why[256] = "";
    const bool kept = keepSetting(key.c_str(), text.c_str(), why, sizeof why);
    if (!kept && !failing_)
        sol::log("store: the browser did not keep \"%s\" (%s); settings are kept for this visit "
                 "only",
                 key.c_str(), why);
    failing_ = !kept;
    notifyWrite(key, text);
}

} // namespace lagovine::web
