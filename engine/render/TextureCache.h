// Pictures by asset name. Sprites share the picture they were given; emptying the cache drops
// the cache's references only, so pictures in use stay alive with their sprites. A picture is
// read up to its header when asked for and decoded when first drawn, so what is never drawn
// (the undrawn runner, hidden nodes) never costs a decode.
#pragma once

#include "engine/render/Density.h"
#include "engine/render/Image.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sol {

class FileUtils;

class TextureCache {
public:
    explicit TextureCache(const FileUtils& files);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // Pixels per design point of the pictures loaded (1, 2 or 3; see Density.h), chosen at
    // start-up: "a.png" is then read as "a@2x.png". A picture the pack lacks at that density
    // comes from the nearest one it has, with one log line; a file named by its full path (the
    // game's own photo, a capture of a frame) is taken as it is, at the density of the frames.
    // A picture read from the pack at that density can also be drawn from its lower ones
    // (Image::coarser, PictureDensity.h), each read when a draw first shrinks it enough.
    // Empties the cache.
    void setDensity(int density);
    [[nodiscard]] int density() const;
    // The picture, read once, its size from the header and its pixels decoded on first
    // need; nullptr (with one asset log line) if missing. A picture that does not decode is
    // reported once and shown as a stand-in of its size, so what shows it keeps its box and
    // can still be touched. A picture larger decoded than a phone can give one (16 MB), or
    // one that would take the pictures held past what it can give them all (128 MB), is
    // refused with one line and shown as a kStandInSide square stand-in.
    std::shared_ptr<const Image> get(const std::string& name);
    void removeAll();
    [[nodiscard]] size_t size() const; // pictures held, decoded or not, not counting stand-ins

private:
    // Names whose decoding failed, shared with the pictures still waiting to be decoded (they
    // may outlive the cache), so a broken picture is reported once however often it is asked for.
    struct Failures {
        std::optional<std::pair<int, int>> failedSize(const std::string& name);
        void remember(const std::string& name, int width, int height);
        std::mutex mutex;
        std::map<std::string, std::pair<int, int>> sizes;
        std::set<std::string> coarser; // "2x a.png": lower densities that did not decode
    };
    // What the pictures' readers of lower densities reach the cache by: nullptr once it is gone
    // (a sprite may keep its picture longer).
    struct Alive {
        std::mutex mutex;
        TextureCache* cache = nullptr;
    };
    // name at density d below the picture's own (width x height at ofDensity), when the pack
    // has it at exactly that size in points and there is room for it; nullptr otherwise.
    std::shared_ptr<const Image> readCoarser(const std::string& name, int d, int width, int height,
                                             int ofDensity);
    // The bytes of name at the density nearest to ours that the pack has, and that density.
    std::optional<std::string> readAtDensity(const std::string& name, int& density) const;

    const FileUtils& files_;
    mutable std::mutex mutex_;
    int density_ = 1;
    std::map<std::string, std::shared_ptr<const Image>> images_;
    size_t heldBytes_ = 0; // decoded, or to be, of the pictures held that are not stand-ins
    std::shared_ptr<Failures> failures_ = std::make_shared<Failures>();
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

// The pack's name of a picture at a density: "Loading/bg.png" at 2 is "Loading/bg@2x.png".
std::string densityName(const std::string& name, int density);

// Decodes the pictures still pending, spread over the processor's cores.
void decodeAll(const std::vector<const Image*>& images);

// Decodes PNG bytes; nullptr on any error (error text in *error when given). Why a bands
// chunk that does not fit was passed over goes to *bandsIgnored (the picture is still whole).
std::shared_ptr<Image> decodePng(const std::string& bytes, std::string* error = nullptr,
                                 std::string* bandsIgnored = nullptr);
// The size in the PNG header (signature and IHDR), when that much is there and sane; the
// rest of the file is not looked at.
bool readPngSize(const std::string& bytes, int& width, int& height);

// A stand-in's side when not even the header tells the picture's size.
constexpr int kStandInSide = 64;
// An opaque magenta and black checkerboard, plainly not art, of the given size.
std::shared_ptr<Image> makeStandIn(int width, int height);
// Encodes at a fast level, in one pass: straight RGB when every pixel is opaque (as frames
// are), straight RGBA otherwise. False on any error.
bool writePng(const std::string& path, int width, int height,
              std::span<const uint32_t> premultipliedArgb, std::string* error = nullptr);

} // namespace sol
