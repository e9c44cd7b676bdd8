// Menus of picture items. A menu claims a touch that begins on a visible, enabled item of a
// visible, enabled menu, and runs the item's callback when that touch ends on the same item.
#pragma once

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace sol {

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage*)>;
    MenuItemImage(const std::string& normal, const std::string& selected, Callback callback);

    void setNormalImage(const std::string& picture);
    void setSelectedImage(const std::string& picture);
    [[nodiscard]] const std::string& normalImage() const { return normalName_; }
    [[nodiscard]] const std::string& selectedImage() const { return selectedName_; }
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setSelected(bool s) { change(selected_, s); }
    void activate();
    void onExit() override;
    void draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const override;

private:
    std::string normalName_, selectedName_;
    std::shared_ptr<const Image> normal_, selectedImage_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Node {
public:
    Menu();
    ~Menu() override;
    MenuItemImage* addItem(std::unique_ptr<MenuItemImage> item);
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;

private:
    friend class MenuItemImage; // an item that leaves is forgotten as the pressed one
    MenuItemImage* itemAt(Vec2 world) const;
    // The item the touch began on; cleared when it leaves, so it never dangles.
    MenuItemImage* pressed_ = nullptr;
    bool enabled_ = true;
};

} // namespace sol
