// A director over a temporary asset folder, and the asset problems logged while a test runs.
#pragma once

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lagovine::test {

// The whole text of a node file with this root (JSON text).
inline std::string nodeFile(const std::string& root) {
    return R"({"format": "lagovine-nodes", "version": 1, "root": )" + root + "}";
}

// The names of a node's children, in order.
inline std::vector<std::string> childNames(const sol::Node& node) {
    std::vector<std::string> names;
    for (const auto& c : node.children())
        names.push_back(c->name());
    return names;
}

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an asset file below the temporary root.
    void write(const std::string& name, const std::string& text) const;
    // A node file with the given root and optional timeline (JSON text).
    void writeNodeFile(const std::string& name, const std::string& root,
                       const std::string& timeline = "", double frameRate = 60) const;
    // A plain picture of the given size.
    void writePicture(const std::string& name, int width, int height) const;
    // A minimal particle-designer file whose texture is "dot.png".
    void writeParticles(const std::string& name) const;

    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }
    void clearProblems() { problems_.clear(); }

    std::filesystem::path root_;
    std::unique_ptr<sol::Director> director_;

private:
    std::vector<std::string> problems_;
    sol::LogSink previousSink_;
};

} // namespace lagovine::test
