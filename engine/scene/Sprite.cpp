/*
 * Keeps a sprite's picture name, image and content size in step through setPicture.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/platform/Director.h"

namespace sol {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::Sprite(const std::string& picture) : Sprite() {
    setPicture(picture);
}

void Sprite::setPicture(const std::string& picture) {
    pictureName_ = picture;
    image_ = Director::current().textures().get(picture);
    // A failed lookup also clears the previous picture's size.
    setContentSize(image_ ? image_->size() : Size());
}

} // namespace sol
