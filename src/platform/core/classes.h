#pragma once
// The registered classes of components and assets: their names, the operations
// that buttons, events and delayed calls can name, and how their fields copy.
// Reading fields from scene files belongs to the scene layer: classes are added
// with ClassBuilder (platform/scene/class_registry.h), which binds each field.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace furrow {

// A data asset: content loaded by name, not placed in a scene.
class Asset : public Living {
public:
    ~Asset() override = default;
    const std::string& assetName() const { return assetName_; }

private:
    friend class Assets;
    std::string assetName_;
};

enum class ArgKind { None, Bool, Int, Float, Text, ObjectRef };
using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;
std::string_view argKindName(ArgKind kind);

// Maps an original object to its copy while an object is being copied.
using RefRemap = std::unordered_map<const Object*, Object*>;

// How one field reads from and writes to scene files; defined by the scene layer.
struct FieldJson;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::shared_ptr<const FieldJson> json;
    std::function<void(const Living&, Living&)> copy;
    std::function<void(Living&, const RefRemap&)> remap;  // empty for fields without references
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Living&, const ArgValue&)> call;
};

struct ComponentClass {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> makeComponent;  // set for components
    std::function<std::unique_ptr<Asset>()> makeAsset;          // set for assets

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

// Declares a class's fields and operations (platform/scene/class_registry.h).
template <class T>
class ClassBuilder;

// Registers a class under its own C++ name, so the name scene files use cannot drift
// from the type: FURROW_CLASS(registry, Wallet);
#define FURROW_CLASS(registry, Type) (registry).add<Type>(#Type)

// The classes are the same for every engine of the process: the table is shared,
// filled once at start-up and only read afterwards.
class ClassRegistry {
public:
    static ClassRegistry& global();

    template <class T>
    ComponentClass& add(std::string name) {
        auto c = std::make_unique<ComponentClass>();
        c->name = std::move(name);
        c->type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>)
            c->makeComponent = [] { return std::make_unique<T>(); };
        else
            c->makeAsset = [] { return std::make_unique<T>(); };
        ClassBuilder<T> builder(*c);
        if constexpr (requires { T::describe(builder); }) T::describe(builder);
        return insert(std::move(c));
    }

    const ComponentClass* find(std::string_view name) const;
    const ComponentClass* find(std::type_index type) const;
    std::vector<const ComponentClass*> all() const;

    // A new component of the named class, or nullptr.
    std::unique_ptr<Component> create(std::string_view name) const;
    // Copies every declared field of `src` into `dst` (same class).
    static void copyFields(const ComponentClass& c, const Living& src, Living& dst);

private:
    ComponentClass& insert(std::unique_ptr<ComponentClass> c);
    std::vector<std::unique_ptr<ComponentClass>> classes_;
    std::unordered_map<std::string, ComponentClass*> byName_;
    std::unordered_map<std::type_index, ComponentClass*> byType_;
};

}  // namespace furrow
