/*
 * The typed getters and setters are conversions over two virtual calls, read and write, so a
 * backend deals in text only. A getter gives its default for an absent or unreadable value. The
 * in-memory backend stores first and then reports through notifyWrite. One process-wide slot holds
 * the shared store, built in memory on first use unless install replaces it.
 */
#include "engine/storage/Store.h"

#include <charconv>
#include <map>
#include <utility>

namespace sol {
namespace {

class MemoryStore final : public Store {
public:
    std::optional<std::string> read(const std::string& key) const override {
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    void write(const std::string& key, const std::string& text) override {
        {
            std::lock_guard lock(mutex_);
            values_[key] = text;
        }
        // Outside the lock, so an observer may read the store back.
        notifyWrite(key, text);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

// The static is built once even if threads race to it. Later changes to the pointer take no lock,
// hence the rule to install early.
std::unique_ptr<Store>& sharedSlot() {
    static std::unique_ptr<Store> slot = makeMemoryStore();
    return slot;
}

} // namespace

bool Store::getBool(const std::string& key, bool def) const {
    const auto text = read(key);
    if (!text) return def;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return def;
}

int Store::getInt(const std::string& key, int def) const {
    const auto text = read(key);
    if (!text || text->empty()) return def;
    int value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars takes no blanks or '+', and reports overflow instead of wrapping.
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: "12x" yields 12 but stops at the x, so the default is
    // returned.
    if (ec != std::errc() || end != last) return def;
    return value;
}

std::string Store::getString(const std::string& key, const std::string& def) const {
    auto text = read(key);
    return text ? std::move(*text) : def;
}

void Store::setBool(const std::string& key, bool value) {
    write(key, value ? "true" : "false");
}

void Store::setInt(const std::string& key, int value) {
    write(key, std::to_string(value));
}

void Store::setString(const std::string& key, const std::string& value) {
    write(key, value);
}

void Store::setWriteObserver(
    std::function<void(const std::string& key, const std::string& text)> fn) {
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(fn);
}

void Store::notifyWrite(const std::string& key, const std::string& text) const {
    std::function<void(const std::string&, const std::string&)> fn;
    {
        std::lock_guard lock(observerMutex_);
        // The copy is called after the lock is released, so an observer may call setWriteObserver
        // itself without deadlock.
        fn = observer_;
    }
    if (fn) fn(key, text);
}

Store& Store::shared() {
    return *sharedSlot();
}

void Store::install(std::unique_ptr<Store> store) {
    // Null brings back an empty memory store, so shared always has an object. The old store is
    // destroyed here, which ends references taken from shared earlier.
    sharedSlot() = store ? std::move(store) : makeMemoryStore();
}

std::unique_ptr<Store> makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

} // namespace sol
