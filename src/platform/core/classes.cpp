/*
 * Keeps the process-wide table of classes and answers lookups by name or type. ClassRegistry::add
 * fills a ComponentClass and passes it to insert, which owns it and indexes it; create and the
 * find overloads then read those indexes. Components made here carry a pointer to their class,
 * which later lets them look up operations by name.
 */
#include "platform/core/classes.h"

namespace furrow {

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a true/false argument";
        case ArgKind::Int:
            return "a whole-number argument";
        case ArgKind::Float:
            return "a number argument";
        case ArgKind::Text:
            return "a text argument";
        case ArgKind::ObjectRef:
            return "an object-path argument";
    }
    return "?";
}

// A linear search that returns a pointer into the vector, so it stays valid only while no fields
// are added.
const FieldInfo* ComponentClass::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ComponentClass::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

ComponentClass& ClassRegistry::insert(std::unique_ptr<ComponentClass> c) {
    // Registering a class twice keeps the first registration.
    if (auto it = byName_.find(c->name); it != byName_.end()) return *it->second;
    // The object lives on the heap behind a unique_ptr, so this reference and the pointers in both
    // maps survive the move into classes_ and its later growth.
    ComponentClass& ref = *c;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    classes_.push_back(std::move(c));
    return ref;
}

const ComponentClass* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentClass* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentClass*> ClassRegistry::all() const {
    std::vector<const ComponentClass*> out;
    for (auto& c : classes_) out.push_back(c.get());
    return out;
}

std::unique_ptr<Component> ClassRegistry::create(std::string_view name) const {
    const ComponentClass* c = find(name);
    // Asset classes have no makeComponent, so their names give nullptr just as unknown ones do.
    if (!c || !c->makeComponent) return nullptr;
    auto component = c->makeComponent();
    component->class_ = c;
    return component;
}

// Copies values only; references to objects are redirected separately, through each field's remap.
void ClassRegistry::copyFields(const ComponentClass& c, const Living& src, Living& dst) {
    for (auto& f : c.fields) f.copy(src, dst);
}

}  // namespace furrow
