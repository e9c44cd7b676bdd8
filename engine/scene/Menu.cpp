/*
 * Turns touches into item callbacks. On entering the tree a menu registers one touch listener
 * whose handlers share pressed_: the start of a touch picks the item, moves switch its selected
 * look, and the end or a cancellation clears it. An item leaving the tree clears itself from its
 * menu, so the handlers can use the pointer as it stands.
 */
#include "engine/scene/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace sol {

MenuItemImage::MenuItemImage(const std::string& normal, const std::string& selected,
                             Callback callback)
    : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    setNormalImage(normal);
    setSelectedImage(selected);
}

void MenuItemImage::setNormalImage(const std::string& picture) {
    normalName_ = picture;
    normal_ = Director::current().textures().get(picture);
    drawChanged();
    // The size follows the normal picture alone, so a selected picture of another size leaves the
    // touch area as it was.
    setContentSize(normal_ ? normal_->size() : Size());
}

void MenuItemImage::setSelectedImage(const std::string& picture) {
    selectedName_ = picture;
    selectedImage_ = Director::current().textures().get(picture);
    drawChanged();
}

void MenuItemImage::activate() {
    if (enabled_ && callback_) callback_(this);
}

void MenuItemImage::onExit() {
    // Taken out while pressed: the touch's later moves and end must not reach it.
    if (auto* menu = dynamic_cast<Menu*>(parent()); menu && menu->pressed_ == this)
        menu->pressed_ = nullptr;
    Node::onExit();
}

Menu::Menu() {
    const Director* d = Director::get();
    setContentSize(d ? d->designSize() : Director::kDefaultDesign);
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

// The node's destructor drops the listeners registered on it.
Menu::~Menu() = default;

MenuItemImage* Menu::addItem(std::unique_ptr<MenuItemImage> item) {
    return addChild(std::move(item));
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    // boundingBox() is in the parent's space, which for an item is this menu's, so the point is
    // brought there first.
    const Vec2 local = convertToNodeSpace(world);
    for (const auto& c : children()) {
        auto* item = dynamic_cast<MenuItemImage*>(c.get());
        if (item && item->isVisible() && item->isEnabled() &&
            item->boundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    Director& d = Director::current();
    auto l = std::make_unique<TouchListener>();
    l->swallow = true;
    l->onBegan = [this](Touch& t) {
        if (!enabled_ || !isVisibleInTree()) return false;
        pressed_ = itemAt(t.location);
        if (pressed_) pressed_->setSelected(true);
        return pressed_ != nullptr;
    };
    l->onMoved = [this](Touch& t) {
        if (pressed_) pressed_->setSelected(itemAt(t.location) == pressed_);
    };
    l->onEnded = [this](Touch& t) {
        MenuItemImage* item = pressed_;
        // Cleared before activate(), so a callback that removes the item or the menu finds no
        // press in progress.
        pressed_ = nullptr;
        if (!item) return;
        item->setSelected(false);
        // itemAt() skips hidden and disabled items, so one that was disabled or hidden during the
        // press does not fire.
        if (itemAt(t.location) == item) item->activate();
    };
    l->onCancelled = [this](Touch&) {
        if (pressed_) pressed_->setSelected(false);
        pressed_ = nullptr;
    };
    d.dispatcher().addTouchListener(std::move(l), this);
}

void Menu::onExit() {
    // By node, not by listener pointer: after a removal of every listener the address may
    // already belong to someone else's new listener.
    if (Director* d = Director::get()) d->dispatcher().removeListenersFor(this);
    pressed_ = nullptr;
    Node::onExit();
}

void MenuItemImage::draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const {
    // An item without a selected picture keeps showing the normal one while pressed.
    const std::shared_ptr<const Image>& image =
        selected_ && selectedImage_ ? selectedImage_ : normal_;
    if (image) canvas.drawImage(*image, image->bounds(), world, opacity, color);
}

} // namespace sol
