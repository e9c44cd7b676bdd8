// A node that shows one picture. Its content size is the picture's size.
#pragma once

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace sol {

class Sprite : public Node {
public:
    Sprite();
    // Loads the picture through the texture cache; an unknown picture leaves size 0.
    explicit Sprite(const std::string& picture);
    static std::unique_ptr<Sprite> create(const std::string& picture) {
        return std::make_unique<Sprite>(picture);
    }
    // The checkerboard a damaged picture shows, for a node whose file is missing or broken: it
    // can be seen and touched (kStandInSide square, its image marked as a stand-in).
    static std::unique_ptr<Sprite> createStandIn();

    // Gives the sprite a new picture (and that picture's size).
    void setPicture(const std::string& picture);
    [[nodiscard]] const std::string& pictureName() const { return pictureName_; }
    [[nodiscard]] const Image* image() const { return image_.get(); }

    void setBlendMode(BlendMode m) { change(blend_, m); }
    void draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const override;

private:
    std::string pictureName_;
    std::shared_ptr<const Image> image_;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace sol
