/*
 * Paints the window's surface in layers: a present call lays down the game's frame, then
 * drawOverlays adds the banner strip, the darkening and the panel on top from one View. The
 * overlays change the window's own pixels, so the frame has to be laid again under them before
 * each redraw, or the darkening adds up. Pictures come through HostPictures, which decodes a PNG
 * at its first use and owns the surface until it is destroyed itself. Boxes come from the same
 * functions that SimulatedJavaSide tests presses against, so what is drawn and what is hit agree.
 */
#include "hosts/desktop/Overlays.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lagovine::desktop {
namespace {

// Turns a premultiplied pixel into straight alpha by dividing each colour by alpha, rounded to
// nearest. At alpha 128 a stored 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives black instead
// of a division by zero, and a colour above its alpha is held at 255.
uint32_t straight(uint32_t px) {
    const uint32_t a = px >> 24;
    auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
    return a << 24 | un(px >> 16 & 0xff) << 16 | un(px >> 8 & 0xff) << 8 | un(px & 0xff);
}

SDL_Rect rect(SimulatedJavaSide::Box b) {
    return {b.x, b.y, b.w, b.h};
}

void fill(SDL_Surface* s, SDL_Rect r, uint8_t red, uint8_t green, uint8_t blue) {
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

// The window's pixels darkened, as black at alpha over them would.
void dim(SDL_Surface* s, uint8_t alpha) {
    // The loop reads whole 32-bit pixels straight from memory, so other pixel sizes and surfaces
    // that need a lock stay undimmed.
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return;
    // With alpha 140 this is 115, and a byte of 200 becomes (200 * 115 + 128) >> 8 = 90. Two bytes
    // are scaled per multiplication, each in a 16-bit lane; the largest product, 255 * 255 + 128 =
    // 65153, still fits, so nothing carries into the neighbour.
    const uint32_t keep = 255 - alpha;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t px = row[x];
            // Every byte scaled alike; the window's alpha byte, if any, is not looked at.
            const uint32_t rb = ((px & 0x00ff00ff) * keep + 0x00800080) >> 8 & 0x00ff00ff;
            // These two bytes are moved down before the multiplication, which leaves their results
            // already in the high half of each lane, so no shift back is needed.
            const uint32_t ag = ((px >> 8 & 0x00ff00ff) * keep + 0x00800080) & 0xff00ff00;
            row[x] = rb | ag;
        }
    }
}

// A missing picture is skipped and the rest is still drawn. The box is taken by value because SDL
// writes the clipped rectangle back into it.
void blit(HostPictures& pics, const std::string& name, SDL_Surface* window, SDL_Rect to) {
    if (SDL_Surface* s = pics.get(name)) SDL_BlitScaled(s, nullptr, window, &to);
}

} // namespace

HostPictures::~HostPictures() {
    for (auto& [name, s] : surfaces_)
        if (s) SDL_FreeSurface(s);
}

SDL_Surface* HostPictures::get(const std::string& name) {
    // A stored null counts as found too, so a missing picture is neither read nor reported again
    // on later frames.
    if (auto it = surfaces_.find(name); it != surfaces_.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (auto bytes = files_.readAsset(name)) {
        if (auto img = sol::decodePng(*bytes)) {
            s = SDL_CreateRGBSurfaceWithFormat(0, img->width, img->height, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
            if (s) {
                for (int y = 0; y < img->height; ++y) {
                    // SDL may pad its rows, so the target steps by pitch in bytes while the source
                    // steps by the image's width.
                    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
                    for (int x = 0; x < img->width; ++x)
                        row[x] = straight(img->pixels[static_cast<size_t>(y) * img->width + x]);
                }
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            }
        }
    }
    if (!s) sol::reportAssetProblem("desktop: host picture %s missing", name.c_str());
    surfaces_[name] = s;
    return s;
}

void drawOverlays(SDL_Surface* window, HostPictures& pics, const SimulatedJavaSide::View& v) {
    using Overlay = SimulatedJavaSide::Overlay;
    const int w = window->w, h = window->h;
    if (v.banner && v.bannerHeight > 0) {
        const SimulatedJavaSide::Box strip = v.bannerBox(w, h);
        blit(pics, "desktop/banner.png", window, {strip.x, strip.y, strip.w, strip.h});
    }
    if (v.overlay == Overlay::None) return;
    // Comes after the banner and before the panel, so the strip darkens with the game and the
    // panel keeps its full brightness.
    dim(window, 140);
    const char* picture = v.overlay == Overlay::Interstitial ? "desktop/interstitial.png"
                          : v.overlay == Overlay::Rewarded   ? "desktop/rewarded.png"
                          : v.overlay == Overlay::Gate       ? "desktop/gate.png"
                                                             : "desktop/storelink.png";
    SDL_Rect panel = rect(SimulatedJavaSide::panelBox(v.overlay, w, h));
    blit(pics, picture, window, panel);
    if (v.overlay == Overlay::Rewarded) {
        // On a 600 x 400 panel the bar is 480 wide and 17 high, 60 in from the left and 300 down.
        // The pale track is filled at full width first, then the same rectangle is shortened for
        // the green part: progress 0.5 fills 240.
        SDL_Rect bar{panel.x + panel.w / 10, panel.y + panel.h * 3 / 4, panel.w * 8 / 10,
                     panel.h / 30 + 4};
        fill(window, bar, 200, 230, 201);
        bar.w = static_cast<int>(bar.w * v.progress);
        fill(window, bar, 46, 125, 50);
    }
    if (v.overlay == Overlay::Gate) {
        // The numbers in words down the left, a tick on each one answered; the keys beside.
        for (int i = 0; i < GrownUpGate::kDigits; ++i) {
            const SDL_Rect word = rect(GrownUpGate::wordBox(i, w, h));
            const std::string digit = std::to_string(v.question[static_cast<size_t>(i)]);
            blit(pics, "desktop/word" + digit + ".png", window, word);
            if (i < v.answered)
                blit(pics, "desktop/tick.png", window,
                     {word.x + word.w - word.h, word.y, word.h, word.h});
        }
        for (int d = 1; d <= 9; ++d)
            blit(pics, "desktop/key" + std::to_string(d) + ".png", window,
                 rect(GrownUpGate::keyBox(d, w, h)));
    }
    if (v.closable)
        blit(pics, "desktop/close.png", window, rect(SimulatedJavaSide::closeBox(v.overlay, w, h)));
}

namespace {

// The renderer's frame as an SDL surface over its pixels, or null.
SDL_Surface* frameSurface(const sol::Renderer& renderer, SDL_Surface* window) {
    // The frame is opaque, so its bits read the same as the window's usual XRGB.
    const Uint32 format = window->format->format == SDL_PIXELFORMAT_RGB888
                              ? SDL_PIXELFORMAT_RGB888
                              : SDL_PIXELFORMAT_ARGB8888;
    // The surface borrows the renderer's pixels without copying them, so it must be freed before
    // they go away, and freeing it leaves them alone. The const is cast off for SDL's signature;
    // the frame serves purely as a source of blits.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(renderer.pixels()), renderer.width(), renderer.height(), 32,
        renderer.width() * 4, format);
    // A surface with an alpha channel blends by default; this makes it a plain copy.
    if (frame) SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    return frame;
}

} // namespace

void present(const sol::Renderer& renderer, SDL_Surface* window,
             const std::vector<SDL_Rect>& rects) {
    SDL_Surface* frame = frameSurface(renderer, window);
    if (!frame) return;
    // Source and target are the same rectangle, which is why the sizes must agree. The target is a
    // second copy because SDL writes its clipped result there.
    for (SDL_Rect r : rects) {
        SDL_Rect to = r;
        SDL_BlitSurface(frame, &r, window, &to);
    }
    SDL_FreeSurface(frame);
}

void present(const sol::Renderer& renderer, SDL_Surface* window, FrameStretch& stretch) {
    const bool sameSize = window->w == renderer.width() && window->h == renderer.height();
    // The frame is opaque, so its bits read the same as the window's usual XRGB.
    const Uint32 windowFormat = window->format->format;
    // The stretcher counts row length in pixels, so the pitch must divide by 4, and it writes
    // frame pixels unconverted, so the window's format must have the same colour layout.
    if (!sameSize && window->pitch % 4 == 0 &&
        (windowFormat == SDL_PIXELFORMAT_RGB888 || windowFormat == SDL_PIXELFORMAT_ARGB8888)) {
        if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return;
        stretch({renderer.pixels(), renderer.width(), renderer.height(), renderer.width()},
                {static_cast<uint32_t*>(window->pixels), window->w, window->h, window->pitch / 4});
        if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
        return;
    }
    SDL_Surface* frame = frameSurface(renderer, window);
    if (!frame) return;
    // A window of another pixel format: SDL converts as it copies.
    if (sameSize)
        SDL_BlitSurface(frame, nullptr, window, nullptr);
    else
        SDL_BlitScaled(frame, nullptr, window, nullptr);
    SDL_FreeSurface(frame);
}

} // namespace lagovine::desktop
