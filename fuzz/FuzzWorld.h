// What every fuzz target shares: a director over a private temporary asset folder, a quiet
// log that still counts asset problems, and a way to say an input broke a promise.
#pragma once

#include "engine/platform/Director.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace lagovine::fuzz {

class FuzzWorld {
public:
    // A fresh folder named after the target and the process, so parallel runs never meet.
    explicit FuzzWorld(const std::string& target);
    ~FuzzWorld();
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    [[nodiscard]] sol::Director& director() { return *director_; }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    // Writes an asset below the root (folders made as needed).
    void write(const std::string& name, const std::string& bytes) const;
    // A w x h opaque picture as a PNG asset.
    void picture(const std::string& name, int width, int height) const;
    // Log lines seen since the last call.
    size_t takeLogLines();

private:
    std::filesystem::path root_;
    std::unique_ptr<sol::Director> director_;
};

// The input as text, the way the readers take it.
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken promise is a finding: libFuzzer keeps the input that caused it.
[[noreturn]] void broken(const char* promise);

} // namespace lagovine::fuzz
