#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a
// transform and the components attached to it. Objects are owned by their
// parent, or by the engine when they sit at the root.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace furrow {

class Component;
class Engine;
class EngineCore;

class Object : public Living {
public:
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const;
    EngineCore& core() const { return *core_; }
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool hasTag(std::string_view tag) const { return tag_ == tag; }

    // Activity: an object takes part in the game only while it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy.
    Object* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Object* findChild(std::string_view name) const;
    // A path of child names separated by '/', relative to this object.
    Object* find(std::string_view path) const;
    // This object's path from the root, e.g. "Canvas/PausePanel".
    std::string path() const;
    // Moves this object under `parent` (nullptr: the root); keeps its world pose when asked.
    void setParent(Object* parent, bool keepWorldPose = true);
    bool isChildOf(const Object* ancestor) const;
    std::size_t siblingIndex() const;

    // Transform. Local values are relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    void setPose(Vec3 worldPosition, Quat worldRotation) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void lookAt(Vec3 target, Vec3 up = Vec3::up());
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    std::size_t componentCount() const { return components_.size(); }
    Component* component(std::size_t i) const {
        return i < components_.size() ? components_[i].get() : nullptr;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its children depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    bool survivesSceneLoad() const { return persistent_; }
    // Marks a root object (and so its children) to live on through scene loads.
    void keepAcrossSceneLoads();
    bool destroyPending() const { return destroyPending_; }

private:
    friend class EngineCore;
    friend class Component;
    Object(EngineCore& core, std::string name, std::uint64_t id);

    void refreshActivity(bool parentActive);
    std::unique_ptr<Object> detach();

    EngineCore* core_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true once placed and activated
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool placed_ = false;  // false while a loading scene builds it off-stage
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

}  // namespace furrow
