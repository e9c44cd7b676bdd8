// What the host draws itself: the game's frame on the window's surface and, over it, the
// simulated Java side's banner strip, advert panels and grown-up gate, from pictures of the
// asset pack's "desktop/" folder.
#pragma once

#include "hosts/desktop/SimulatedJavaSide.h"
#include "hosts/desktop/Stretch.h"

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace sol {
class FileUtils;
class Renderer;
} // namespace sol

namespace lagovine::desktop {

// Pictures of the host's own overlays, decoded once, in straight alpha as SDL blends.
class HostPictures {
public:
    explicit HostPictures(const sol::FileUtils& files) : files_(files) {}
    ~HostPictures();
    HostPictures(const HostPictures&) = delete;
    HostPictures& operator=(const HostPictures&) = delete;
    // The picture, or null (reported once) when the pack has none by that name.
    SDL_Surface* get(const std::string& name);

private:
    const sol::FileUtils& files_;
    std::map<std::string, SDL_Surface*> surfaces_;
};

// The game's frame on the window's own surface (no GL): copied when the sizes agree,
// stretched to the window's size otherwise (exact fit, the nearest pixel: Stretch.h).
void present(const sol::Renderer& renderer, SDL_Surface* window, FrameStretch& stretch);
// Only the rectangles of the frame composed last (the window the frame's size).
void present(const sol::Renderer& renderer, SDL_Surface* window,
             const std::vector<SDL_Rect>& rects);

// The Java side's view over the frame already on the window; with clip, only inside it.
void drawOverlays(SDL_Surface* window, HostPictures& pictures, const SimulatedJavaSide::View& view);

} // namespace lagovine::desktop
