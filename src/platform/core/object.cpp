/*
 * Keeps the scene tree: who owns whom, which objects are active, and where each one sits in the
 * world. Only local transform values are stored, so world values are worked out by recursing
 * through the parents on every call. Activity flows the other way, pushed down from a changed
 * object to its components and children, with the engine core told about each change. Moving an
 * object hands its owning pointer from one list to another.
 */
#include "platform/core/object.h"

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/engine_core.h"

namespace furrow {

Object::Object(EngineCore& core, std::string name, std::uint64_t id)
    : core_(&core), id_(id), name_(std::move(name)) {}

Engine& Object::engine() const {
    return core_->engine();
}

Object::~Object() {
    // Children and components go first so their lifetimes end before ours.
    children_.clear();
    // Left to the compiler, components_ would go before children_, since members are destroyed in
    // reverse order of declaration.
    components_.clear();
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    core_->beginActivationBatch();
    // Under an inactive parent only the object's own flag changes; the new value takes effect when
    // the parent is activated.
    refreshActivity(parent_ ? parent_->activeInHierarchy_ : placed_);
    core_->endActivationBatch();
}

void Object::refreshActivity(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stopping here is enough: the children depend on this result and their own flags, so an
    // unchanged result leaves the subtree as it was.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    core_->objectActivityChanged(*this, now);
    // By index: an onDisable may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) core_->refreshComponent(*components_[i]);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActivity(now);
}

Object* Object::findChild(std::string_view name) const {
    // Children waiting for destruction are passed over first, so a replacement with the same name
    // wins; the second loop falls back to them.
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyPending_) return c.get();
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Walks one part at a time, so "../Door" looks for a sibling. Empty parts and "." stay in place,
// an empty path returns this object, and a missing child or ".." above the root ends in nullptr.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..")
            at = at->parent_;
        else
            at = at->findChild(part);
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::size_t Object::siblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return i;
    }
    for (std::size_t i = 0; i < core_->rootCount(); ++i)
        if (core_->root(i) == this) return i;
    return 0;
}

// Hands ownership to the caller, who must store the pointer or the object dies with it. Returns
// nullptr for an object still being built without a parent.
std::unique_ptr<Object> Object::detach() {
    if (!parent_) return placed_ ? core_->releaseRoot(*this) : nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Object> self = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    // Moving an object under itself or one of its descendants would close a loop that the upward
    // walks never leave.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(this))) return;
    if (!parent_ && !placed_) return;  // still being built off-stage
    // World values depend on the old parent, so they are read before detach() clears it.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    std::unique_ptr<Object> self = detach();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        core_->adoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; a zero parent scale
        // keeps the world value instead of dividing.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    core_->beginActivationBatch();
    // The new parent may differ in activity from the old one.
    refreshActivity(parent_ ? parent_->activeInHierarchy_ : placed_);
    core_->endActivationBatch();
}

Vec3 Object::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Object::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Object::rotation() const {
    // Normalizing at each level keeps rounding errors from growing with depth.
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Object::setRotation(Quat world) {
    localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
}

// Multiplies axis by axis and ignores rotation, so the skew of a turned child under an uneven
// scale is not represented.
Vec3 Object::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scale, then rotate, then move: with an unrotated object at x = 10 and scale 2, local x = 1 lands
// at 12.
Vec3 Object::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

// Undoes transformPoint() in reverse order, so 12 becomes 2 and then 1. An axis with zero scale
// yields 0.
Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 v = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Object::lookAt(Vec3 target, Vec3 upHint) {
    Vec3 dir = target - position();
    if (dir.length() < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, upHint));
}

Component& Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // Looks up the class by the component's dynamic type. Object, class and order are all filled
    // in before componentAttached() sees the component.
    if (!c.class_) c.class_ = ClassRegistry::global().find(std::type_index(typeid(c)));
    c.order_ = c.executionOrder();
    components_.push_back(std::move(component));
    core_->componentAttached(c);
    return c;
}

void Object::keepAcrossSceneLoads() {
    // Only whole trees move between scenes: mark the root.
    Object* root = this;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

}  // namespace furrow
