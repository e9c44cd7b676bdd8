// Where assets are found and where the game may write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

    // Whether a name may be opened: relative to the pack and inside it, or in the writable
    // folder (the game's own photo), with no ".." step either way. A name from a damaged or
    // hostile file ("/etc/passwd", "../../secret") reaches nothing else.
    [[nodiscard]] bool isAssetName(std::string_view name) const;
    // What a log line says of an asset that cannot be read: "not found", or why it is refused.
    [[nodiscard]] std::string missing(std::string_view name) const;

    // Full path of an asset name, or nullopt when no search path holds it or the name may not
    // be opened (isAssetName).
    [[nodiscard]] std::optional<std::string> fullPath(const std::string& name) const;
    // Whole contents of an asset, or nullopt (nothing is logged here; callers know the context).
    [[nodiscard]] std::optional<std::string> readAsset(const std::string& name) const;

    // The folder the game may write to (created on demand); ends with '/'. Until a host sets
    // one, the engine's own folder in the temporary folder.
    void setWritablePath(std::string path);
    [[nodiscard]] std::string writablePath() const;

private:
    [[nodiscard]] std::string writableFolder() const;

    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

std::optional<std::string> readWholeFile(const std::string& path);

// Puts bytes at path whole or not at all, as a kill or a full disk may strike at any moment:
// they are written to temp (a name in the same folder; whatever is there, a killed run's
// leftover or a link, is removed first and never followed), synced, and only then renamed to
// path, or with replace false linked there only if nothing is there yet. False, with why in
// *error, if any step fails; nothing is left at temp then.
bool writeFileWhole(const std::string& path, std::string_view bytes, const std::string& temp,
                    bool replace, std::string* error = nullptr);
// The temporary name a file of the engine's own (a captured picture) is written under first;
// what a killed run left there is removed at start with removeLeftoverOf.
[[nodiscard]] std::string temporaryNameOf(const std::string& path);
void removeLeftoverOf(const std::string& path);

} // namespace sol
