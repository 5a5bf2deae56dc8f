#pragma once
// A rope or chain between two bodies: a row of small capsule links joined end to
// end by point joints, hung from the start body and tied to the end body. The
// end can be tied to another body at run time. Each link is a child object
// ("Link 0", "Link 1", ...) with a Mesh, so the renderer draws the rope as it is.
// Links are debris: they touch the static world only.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class RigidBody;

namespace physics_detail {
struct JointRec;
}

class Rope : public Component {
public:
    Ref<RigidBody> startBody;  // empty: the body on this object, else a fixed point in the world
    Vec3 startAnchor;          // in the start body's object frame (this object's when in the world)
    Ref<RigidBody> endBody;    // empty: the end hangs free
    Vec3 endAnchor;            // in the end body's object frame
    int linkCount = 8;
    float linkRadius = 0.05f;
    float linkMass = 0.2f;
    float slack = 1.05f;   // the rope is this much longer than the gap between its anchors when laid
    float freeLength = 3;  // the length when the end hangs free
    // A chain under load does not stretch: the two tied bodies are held within the
    // rope's length by an impulse along it each step, on top of the links' joints.
    bool inextensible = false;
    Color color{0.55f, 0.45f, 0.3f, 1};

    // Ties the end to another body (nullptr: lets it hang free) and lays the links afresh
    // from the start anchor to the new end.
    void attachEnd(RigidBody* body, Vec3 anchor);
    void attachEndTo(RigidBody* body) { attachEnd(body, {}); }

    std::size_t links() const { return links_.size(); }
    Object* link(std::size_t i) const { return i < links_.size() ? links_[i].get() : nullptr; }
    // The centres of the links, start to end.
    std::vector<Vec3> linkPositions() const;
    Vec3 startPoint() const;
    // Where the last link ends.
    Vec3 endPoint() const;
    // Where the rope is tied on its end body (endPoint() when the end hangs free).
    Vec3 endAnchorPoint() const;
    // The length of the laid links, end to end.
    float length() const { return linkLength_ * static_cast<float>(links_.size()); }
    float linkLength() const { return linkLength_; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<Rope>& c) {
        c.field("startBody", &Rope::startBody)
            .field("startAnchor", &Rope::startAnchor)
            .field("endBody", &Rope::endBody)
            .field("endAnchor", &Rope::endAnchor)
            .field("linkCount", &Rope::linkCount)
            .field("linkRadius", &Rope::linkRadius)
            .field("linkMass", &Rope::linkMass)
            .field("slack", &Rope::slack)
            .field("freeLength", &Rope::freeLength)
            .field("inextensible", &Rope::inextensible)
            .field("color", &Rope::color)
            .method("attachEnd", &Rope::attachEndTo);
    }

private:
    void lay();
    void clear();
    RigidBody* startOf() const;
    physics_detail::JointRec* join(RigidBody& a, Vec3 pivotA, RigidBody* b, Vec3 pivotB);

    std::vector<Ref<Object>> links_;
    std::vector<physics_detail::JointRec*> joints_;
    float linkLength_ = 0;
    bool started_ = false;
};

}  // namespace furrow
