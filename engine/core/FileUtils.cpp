/*
 * Turns asset names into files below a root folder, and reads and writes whole files. A name
 * passes isAssetName before fullPath looks on disk, and readAsset opens just what fullPath found.
 * The root, search paths and writable folder are shared state, set beforehand by the host; an
 * absolute name is checked against the writable folder. The free functions at the end work on
 * plain paths and skip the name check.
 */
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sol {
namespace fs = std::filesystem;

void FileUtils::setAssetRoot(std::string root) {
    root_ = std::move(root);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
}

namespace {

// Compares whole path steps, so "a/../b" is caught at its second step while "a..b" passes. When no
// slash is left, min turns npos into the size, which makes the last step end there and the loop
// stop.
bool hasStepUp(std::string_view name) {
    for (size_t start = 0; start <= name.size();) {
        const size_t slash = std::min(name.find('/', start), name.size());
        if (name.substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

} // namespace

std::string temporaryNameOf(const std::string& path) {
    return path + ".part";
}

void removeLeftoverOf(const std::string& path) {
    ::unlink(temporaryNameOf(path).c_str()); // a link itself, never what it points to
}

bool FileUtils::isAssetName(std::string_view name) const {
    if (name.empty() || name.find('\0') != std::string_view::npos || hasStepUp(name)) return false;
    // The folder's trailing '/' matters here: with "/data/sol/" as the folder, "/data/solo/x" does
    // not match.
    return name.front() != '/' || name.starts_with(writableFolder());
}

std::string FileUtils::missing(std::string_view name) const {
    if (isAssetName(name)) return "not found";
    return "refused: an asset name is relative to the pack, with no \"..\"";
}

std::optional<std::string> FileUtils::fullPath(const std::string& name) const {
    if (!isAssetName(name)) return std::nullopt;
    std::error_code ec;
    if (name.front() == '/') {
        if (fs::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    // The name is relative by now; an absolute one would replace the root in the path join. Errors
    // land in ec and count as not found, so the search goes on.
    const fs::path direct = fs::path(root_) / name;
    if (fs::is_regular_file(direct, ec)) return direct.string();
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
    // An empty path stays empty, which keeps writableFolder on its temporary default.
    if (!path.empty() && path.back() != '/') path += '/';
    writable_ = std::move(path);
}

std::string FileUtils::writableFolder() const {
    if (!writable_.empty()) return writable_;
    return (fs::temp_directory_path() / "sol").string() + "/";
}

std::string FileUtils::writablePath() const {
    const std::string path = writableFolder();
    std::error_code ec;
    // A failure is dropped and the path returned anyway; the caller meets it when its own write
    // fails.
    fs::create_directories(path, ec);
    return path;
}

bool writeFileWhole(const std::string& path, std::string_view bytes, const std::string& temp,
                    bool replace, std::string* error) {
    const auto failed = [&](const std::string& what, int fd = -1) {
        // Saved first, as close and unlink may overwrite errno before the message is built.
        const int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        if (error) *error = what + ": " + std::strerror(saved);
        return false;
    };
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return failed("cannot remove " + temp);
    // O_EXCL makes the open fail if something took the name since the unlink, a link included.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return failed("cannot make " + temp);
    // write may take fewer bytes than asked, so each pass goes on from done. Empty input skips the
    // loop and gives an empty file.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed("cannot write " + temp, fd);
        done += static_cast<size_t>(n);
    }
    // Synced before the rename, or a power cut could leave the final name on contents that never
    // reached the disk.
    if (::fsync(fd) != 0) return failed("cannot sync " + temp, fd);
    // The descriptor is not handed to failed here, since it must not be closed twice.
    if (::close(fd) != 0) return failed("cannot write " + temp);
    if (replace) {
        if (::rename(temp.c_str(), path.c_str()) != 0) return failed("cannot rename to " + path);
    } else {
        // link fails when path already exists, where rename would replace it.
        if (::link(temp.c_str(), path.c_str()) != 0) return failed("cannot make " + path);
        ::unlink(temp.c_str());
    }
    // The new name itself survives a power cut once its folder is synced.
    const std::string folder = fs::path(path).parent_path().string();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    // Read once into a string of the file's size: a scene's start reads a picture or node file
    // this way for every name it shows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // A pipe says 0 and is read as it comes.
    std::string bytes(::fstat(fd, &info) == 0 ? static_cast<size_t>(info.st_size) : 0, '\0');
    size_t got = 0;
    while (true) {
        // A full buffer grows so that the next read can report the end: a 10-byte file fills 10,
        // grows to 4106, reads 0 and is cut back to 10.
        if (got == bytes.size()) bytes.resize(got + 4096);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

} // namespace sol
