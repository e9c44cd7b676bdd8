// The scene-graph node: transform, colour, visibility, children, actions, timelines and
// schedules. The tree owns its nodes; everything else holds plain, non-owning pointers.
#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sol {

class Action;
class Canvas;
class Timeline;
class PhysicsBody;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree -------------------------------------------------------------------------
    // Takes ownership of child and returns it; a child added to a running node enters at
    // once (and gets "transition finished" at once when the scene is settled).
    Node* addChild(std::unique_ptr<Node> child, int localZ = 0);
    template <class T> T* addChild(std::unique_ptr<T> child, int localZ = 0) {
        T* raw = child.get();
        addChild(std::unique_ptr<Node>(std::move(child)), localZ);
        return raw;
    }
    // Detaches this node; it exits now and is destroyed at the end of the frame.
    void removeFromParent();
    // Detaches and returns the child without destroying it (nullptr if not a child).
    std::unique_ptr<Node> detachChild(Node* child);

    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // The first direct child so named, or nullptr.
    [[nodiscard]] Node* getChildByName(std::string_view name) const;
    // The first node so named in a depth-first walk below this one, or nullptr.
    [[nodiscard]] Node* findDescendant(std::string_view name) const;

    // --- properties -------------------------------------------------------------------
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& name() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }

    void setPosition(Vec2 p) { change(position_, p); }
    void setPosition(float x, float y) { change(position_, {x, y}); }
    [[nodiscard]] Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { change(anchor_, a); }
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s) { change(contentSize_, s); }
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    void setScale(float s) {
        change(scaleX_, s);
        change(scaleY_, s);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees) { change(rotation_, degrees); }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setOpacity(uint8_t o) { change(opacity_, o); }
    [[nodiscard]] uint8_t opacity() const { return opacity_; }
    void setColor(Color3 c) { change(color_, c); }
    [[nodiscard]] Color3 color() const { return color_; }
    void setVisible(bool v) { change(visible_, v); }
    [[nodiscard]] bool isVisible() const { return visible_; }
    // Visible when this node and every ancestor are.
    [[nodiscard]] bool isVisibleInTree() const;
    void setLocalZOrder(int z) { change(localZ_, z); }
    [[nodiscard]] int localZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { change(globalZ_, z); }
    [[nodiscard]] float globalZOrder() const { return globalZ_; }
    // Layers and scenes place their bottom-left corner at their position; the anchor is
    // then only the centre of scaling and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore) { change(ignoreAnchor_, ignore); }

    // Opacity and colour as drawn: own value times the parent's displayed value / 255.
    [[nodiscard]] uint8_t displayedOpacity() const;
    [[nodiscard]] Color3 displayedColor() const;

    // --- transforms -------------------------------------------------------------------
    [[nodiscard]] Affine nodeToParentTransform() const;
    [[nodiscard]] Affine nodeToWorldTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;
    // (0, 0, content size) through nodeToParentTransform, as a box in the parent's space.
    [[nodiscard]] Rect boundingBox() const;

    // --- lifecycle --------------------------------------------------------------------
    // Called when the node becomes part of the running scene; overrides call the base first.
    virtual void onEnter();
    // Called once the running scene's entering transition has ended (at once if none).
    virtual void onEnterTransitionDidFinish();
    // Called when the node leaves the running scene; overrides call the base last.
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return running_; }
    [[nodiscard]] bool isSettled() const { return settled_; }

    // --- actions, timelines, schedules ------------------------------------------------
    // Actions begin to count at the first frame step after the node is running.
    Action* runAction(std::unique_ptr<Action> action);
    // Stops every action at once (safe from inside one of them).
    void stopAllActions();
    [[nodiscard]] size_t numberOfRunningActions() const;
    // Counts stopAllActions calls, so composite actions notice a stop from inside a child.
    [[nodiscard]] uint64_t actionStops() const { return actionStops_; }
    // The node owns the timeline; it animates the tree below this node.
    Timeline* runTimeline(std::unique_ptr<Timeline> timeline);
    [[nodiscard]] const std::vector<std::unique_ptr<Timeline>>& timelines() const {
        return timelines_;
    }
    // Calls callback every interval seconds while the node is running, under key.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);

    void setPhysicsBody(std::unique_ptr<PhysicsBody> body);
    [[nodiscard]] PhysicsBody* physicsBody() const { return physicsBody_.get(); }

    // --- frame ------------------------------------------------------------------------
    // Advances actions and timelines by dt seconds (the director calls this).
    void stepAnimations(double dt);
    // Per-frame work of special nodes (particles); called after the actions.
    virtual void update(float /*dt*/) {}
    // Draws this node only (not its children) with its world transform and displayed
    // colour; plain nodes draw nothing.
    virtual void draw(Canvas& /*canvas*/, const Affine& /*world*/, uint8_t /*opacity*/,
                      Color3 /*color*/) const {}

    // Children in drawing order of one level: negative local z, then the rest (stable).
    [[nodiscard]] std::vector<Node*> sortedChildren() const;

    // Counts the changes to what this node and every node below it draw: their properties,
    // pictures and children, and the order of those. A renderer that finds a scene's count as
    // it left it has nothing to draw again.
    [[nodiscard]] uint64_t drawVersion() const { return drawVersion_; }

protected:
    // What this node draws changed: counted here and in every node above it. Every change to
    // anything draw() or the drawing order reads must come through here.
    void drawChanged() {
        for (Node* n = this; n; n = n->parent_)
            ++n->drawVersion_;
    }
    // Sets a property that drawing reads, counting the change if it is one.
    template <class T> void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        drawChanged();
    }

private:
    friend class Director; // runs the lifecycle of whole scenes
    void enterTree(bool settled);
    void finishTransitionTree();
    void exitTree();
    // The children now: lifecycle hooks may add or remove siblings while the tree is walked.
    [[nodiscard]] std::vector<Node*> childSnapshot() const;

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    int localZ_ = 0;
    float globalZ_ = 0;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    uint64_t drawVersion_ = 0;
    bool running_ = false;
    bool settled_ = false;

    // Added while actions were stepping, with the frame they were added in; they begin to
    // count on the next frame.
    struct NewAction {
        uint64_t frame;
        std::unique_ptr<Action> action;
    };
    void adoptNewActions(bool addedThisFrameToo);
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<NewAction> newActions_;
    bool steppingActions_ = false;
    uint64_t actionStops_ = 0;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::unique_ptr<PhysicsBody> physicsBody_;
};

} // namespace sol
