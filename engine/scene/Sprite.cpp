#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/TextureCache.h"

namespace sol {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::Sprite(const std::string& picture) : Sprite() {
    setPicture(picture);
}

// Sets image_ directly, bypassing setPicture, so pictureName() stays empty.
std::unique_ptr<Sprite> Sprite::createStandIn() {
    auto sprite = std::make_unique<Sprite>();
    sprite->image_ = makeStandIn(kStandInSide, kStandInSide);
    sprite->setContentSize(sprite->image_->size());
    return sprite;
}

// The name is kept even when no image comes back.
void Sprite::setPicture(const std::string& picture) {
    pictureName_ = picture;
    image_ = Director::current().textures().get(picture);
    drawChanged();
    setContentSize(image_ ? image_->size() : Size());
}

void Sprite::draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const {
    if (image_) canvas.drawImage(*image_, image_->bounds(), world, opacity, color, blend_);
}

} // namespace sol
