// Where assets are found and where the game may write.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sol {

class FileUtils {
public:
    // The asset pack's root folder; names are resolved below it.
    void setAssetRoot(std::string root);
    [[nodiscard]] const std::string& assetRoot() const { return root_; }

    // Search paths, relative to the asset root, tried in order after the root itself.
    void addSearchPath(const std::string& path);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Full path of an asset name, or nullopt when no search path holds it.
    [[nodiscard]] std::optional<std::string> fullPath(const std::string& name) const;
    // Whole contents of an asset, or nullopt (nothing is logged here; callers know the context).
    [[nodiscard]] std::optional<std::string> readAsset(const std::string& name) const;

    // The folder the game may write to (created on demand); ends with '/'.
    void setWritablePath(std::string path);
    [[nodiscard]] std::string writablePath() const;

private:
    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

std::optional<std::string> readWholeFile(const std::string& path);

} // namespace sol
