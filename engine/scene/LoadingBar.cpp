/*
 * Shows the left part of one picture, as wide as the percentage says. The picture is looked up
 * once, at construction, and also gives the node its size.
 */
#include "engine/scene/LoadingBar.h"

#include "engine/platform/Director.h"

#include <algorithm>

namespace sol {

LoadingBar::LoadingBar(const std::string& picture) : pictureName_(picture) {
    setAnchorPoint({0.5f, 0.5f});
    image_ = Director::current().textures().get(picture);
    if (image_) setContentSize(image_->size());
}

void LoadingBar::setPercent(float percent) {
    change(percent_, std::clamp(percent, 0.0f, 100.0f));
}

void LoadingBar::draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const {
    if (!image_) return;
    // setPercent keeps the percentage within 0..100.
    const float shown = image_->size().width * percent_ / 100;
    // A picture 200 wide at 25 percent shows its left 50.
    if (shown <= 0) return;
    canvas.drawImage(*image_, {0, 0, shown, image_->size().height}, world, opacity, color);
}

} // namespace sol
