// A picture revealed from the left by a percentage clamped to 0..100.
#pragma once

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace sol {

class LoadingBar : public Node {
public:
    explicit LoadingBar(const std::string& picture);
    void setPercent(float percent);
    [[nodiscard]] float percent() const { return percent_; }
    [[nodiscard]] const std::string& pictureName() const { return pictureName_; }
    void draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const override;

private:
    std::string pictureName_;
    std::shared_ptr<const Image> image_;
    float percent_ = 0;
};

} // namespace sol
