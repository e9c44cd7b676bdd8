// How the picture nodes draw themselves; kept with the renderer so drawing lives in one place.
#include "engine/render/Canvas.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace sol {
namespace {

Rect wholePicture(const Image& image) {
    return {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
}

} // namespace

void Sprite::draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const {
    if (image_) canvas.drawImage(*image_, wholePicture(*image_), world, opacity, color, blend_);
}

void LoadingBar::draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const {
    if (!image_) return;
    // setPercent keeps the percentage within 0..100.
    const float shown = image_->size().width * percent_ / 100;
    if (shown <= 0) return;
    canvas.drawImage(*image_, {0, 0, shown, static_cast<float>(image_->height)}, world, opacity,
                     color);
}

void MenuItemImage::draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const {
    const std::shared_ptr<const Image>& image =
        selected_ && selectedImage_ ? selectedImage_ : normal_;
    if (image) canvas.drawImage(*image, wholePicture(*image), world, opacity, color);
}

} // namespace sol
