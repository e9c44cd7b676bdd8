/*
 * Resolves asset names to files below a root folder and reads them whole, and supplies the folder
 * for writing. readAsset goes through fullPath, so the lookup rules live in one place; a miss
 * comes back as nullopt.
 */
#include "engine/core/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace sol {
namespace fs = std::filesystem;

void FileUtils::setAssetRoot(std::string root) {
    root_ = std::move(root);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
}

std::optional<std::string> FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    if (fs::path(name).is_absolute()) {
        if (fs::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    const fs::path direct = fs::path(root_) / name;
    if (fs::is_regular_file(direct, ec)) return direct.string();
    // The first match wins: with root "assets" and search path "ui", "a.png" is tried as
    // assets/a.png, then assets/ui/a.png.
    for (const std::string& sp : searchPaths_) {
        const fs::path p = fs::path(root_) / sp / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> FileUtils::readAsset(const std::string& name) const {
    const auto path = fullPath(name);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

void FileUtils::setWritablePath(std::string path) {
    // "data" becomes "data/"; an empty path stays empty, which writablePath takes as not set.
    if (!path.empty() && path.back() != '/') path += '/';
    writable_ = std::move(path);
}

std::string FileUtils::writablePath() const {
    std::string path = writable_;
    if (path.empty()) {
        path = (fs::temp_directory_path() / "lagovine").string() + "/";
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return ss.str();
}

} // namespace sol
