/*
 * Holds a picture and a clamped percentage; if the picture is missing, the constructor leaves the
 * node's content size unset.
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
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

} // namespace sol
