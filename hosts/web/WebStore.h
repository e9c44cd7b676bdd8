// The settings in the browser's own storage (localStorage, under "lagovine."): kept across a
// reload and a closed tab. A set is handed to the browser before it returns; a browser that
// keeps nothing (private mode, storage full or switched off) leaves the settings for this
// visit only, with one log line.
#pragma once

#include "engine/storage/Store.h"

#include <map>
#include <memory>
#include <string>

namespace lagovine::web {

class WebStore final : public sol::Store {
public:
    // Reads every setting the browser holds for the game.
    static std::unique_ptr<WebStore> open();

    [[nodiscard]] std::optional<std::string> read(const std::string& key) const override;
    void write(const std::string& key, const std::string& text) override;

private:
    explicit WebStore(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    std::map<std::string, std::string> values_;
    bool failing_ = false;
};

} // namespace lagovine::web
