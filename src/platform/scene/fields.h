#pragma once
// How a declared field is read from a scene or asset file, written back, copied
// and re-pointed when its object is copied. Each supported type has a FieldType
// specialisation; enumerations name their values with EnumNames.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace furrow {

using Json = nlohmann::json;

class Component;

// Collects errors and the references to resolve once every object of a file exists.
class BindContext {
public:
    // The object whose component is being bound (for relative paths).
    Object* owner = nullptr;
    // Resolves a path written in a file to an object; set by the loader.
    std::function<Object*(const std::string& path, Object* owner)> resolve;

    // An error about the field being bound now.
    void error(const std::string& message);
    // The prefix error() would put before a message now (file, object, component, field).
    std::string prefix() const;
    // An error whose prefix was taken earlier (for references resolved later).
    void rawError(std::string message) { errors_.push_back(std::move(message)); }
    const std::vector<std::string>& errors() const { return errors_; }
    // The field path being bound, e.g. "checkpoints[2].target", for messages.
    std::vector<std::string> fieldPath;
    std::string fieldLabel() const;
    // Every reference is resolved after the whole file is built.
    void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void runDeferred();

    // Prefix applied to errors (file, object, component); set by the loader.
    std::string where;

private:
    std::vector<std::string> errors_;
    std::vector<std::function<void()>> deferred_;
};

template <class E>
struct EnumNames;  // specialise: static const std::vector<std::pair<E, const char*>>& list();

template <class T, class = void>
struct FieldType;

// A plain struct whose fields are declared like a component's.
template <class S>
class StructFields;

template <class T>
concept DescribedStruct = requires(StructFields<T>& f) {
    T::describe(f);
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::list();
};

std::string jsonTypeName(const Json& j);
// A value as written, for a message: bytes that are not UTF-8 (a script word can hold
// any) are shown replaced instead of stopping the dump.
std::string jsonForMessage(const Json& j);

// The values a number field may hold. `unset`, when given, is one more value a file may
// write to leave the field to another (an ad unit's rule keeping the network's value).
struct NumberLimits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::optional<double> unset;

    bool allows(double v) const { return (v >= min && v <= max) || (unset && v == *unset); }
    // "a number from 0 to 1 (or -1: not set)", for messages.
    std::string text(bool whole) const;
};

template <>
struct FieldType<bool> {
    static std::string name() { return "bool"; }
    static void read(const Json& j, bool& v, BindContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j == 0 || j == 1))
            v = j.get<int>() != 0;
        else
            ctx.error("expected true or false, found " + jsonTypeName(j));
    }
    static Json write(const bool& v) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldType<T> {
    static std::string name() { return "int"; }
    static void read(const Json& j, T& v, BindContext& ctx) {
        // Out-of-range values are refused, never wrapped.
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned() && j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max()))
            v = static_cast<T>(j.get<std::uint64_t>());
        else if (j.is_number_integer() && !j.is_number_unsigned() &&
                 (std::is_signed_v<T>
                      ? j.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min()) &&
                            j.get<std::int64_t>() <= static_cast<std::int64_t>(Limits::max())
                      : j.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(j.get<std::int64_t>()) <=
                                                          static_cast<std::uint64_t>(Limits::max())))
            v = static_cast<T>(j.get<std::int64_t>());
        else if (j.is_number_float() && j.get<double>() >= static_cast<double>(Limits::min()) &&
                 j.get<double>() < static_cast<double>(Limits::max()) + 1.0 &&
                 std::trunc(j.get<double>()) == j.get<double>())
            v = static_cast<T>(j.get<double>());
        else if (j.is_number())
            ctx.error("expected a whole number from " + std::to_string(Limits::min()) + " to " +
                      std::to_string(Limits::max()) + ", found " + jsonForMessage(j));
        else
            ctx.error("expected a whole number, found " + jsonTypeName(j));
    }
    static Json write(const T& v) { return v; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldType<T> {
    static std::string name() { return "float"; }
    static void read(const Json& j, T& v, BindContext& ctx) {
        if (!j.is_number())
            ctx.error("expected a number, found " + jsonTypeName(j));
        else if (std::fabs(j.get<double>()) > static_cast<double>(std::numeric_limits<T>::max()))
            ctx.error("the number " + jsonForMessage(j) + " is out of range");
        else
            v = j.get<T>();
    }
    static Json write(const T& v) { return v; }
};

template <>
struct FieldType<std::string> {
    static std::string name() { return "text"; }
    static void read(const Json& j, std::string& v, BindContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.error("expected a text, found " + jsonTypeName(j));
    }
    static Json write(const std::string& v) { return v; }
};

template <>
struct FieldType<Vec3> {
    static std::string name() { return "vector [x, y, z]"; }
    static void read(const Json& j, Vec3& v, BindContext& ctx);
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldType<Quat> {
    static std::string name() { return "rotation [x, y, z] degrees"; }
    static void read(const Json& j, Quat& v, BindContext& ctx);
    static Json write(const Quat& v) {
        Vec3 e = v.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

template <>
struct FieldType<Color> {
    static std::string name() { return "colour [r, g, b, a] or \"#rrggbb\""; }
    static void read(const Json& j, Color& v, BindContext& ctx);
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <NamedEnum E>
struct FieldType<E> {
    static std::string name() {
        std::string s = "one of";
        for (auto& [value, n] : EnumNames<E>::list()) s += std::string(" ") + n;
        return s;
    }
    static void read(const Json& j, E& v, BindContext& ctx) {
        for (auto& [value, n] : EnumNames<E>::list()) {
            if ((j.is_string() && j.get<std::string>() == n) ||
                (j.is_number_integer() && j.get<long long>() == static_cast<long long>(value))) {
                v = value;
                return;
            }
        }
        ctx.error("expected " + name() + ", found " + jsonForMessage(j));
    }
    static Json write(const E& v) {
        for (auto& [value, n] : EnumNames<E>::list())
            if (value == v) return n;
        return static_cast<long long>(v);
    }
};

// Reads a number as FieldType<V> does, then refuses it outside `limits`.
template <class V>
void readWithin(const Json& j, V& v, const NumberLimits& limits, BindContext& ctx) {
    V read = v;
    const std::size_t before = ctx.errors().size();
    FieldType<V>::read(j, read, ctx);
    if (ctx.errors().size() != before) return;
    if (!limits.allows(static_cast<double>(read)))
        ctx.error("expected " + limits.text(std::is_integral_v<V>) + ", found " + jsonForMessage(j));
    else
        v = read;
}

// Reads an object path and, once every object of the file exists, hands the object it
// names to `found` (with the path and the error prefix); null clears the reference.
template <class Found, class Clear>
void readObjectPath(const Json& j, BindContext& ctx, Found found, Clear clear) {
    if (j.is_null()) {
        clear();
        return;
    }
    if (!j.is_string()) {
        ctx.error("expected an object path, found " + jsonTypeName(j));
        return;
    }
    std::string path = j.get<std::string>();
    Object* owner = ctx.owner;
    std::string prefix = ctx.prefix();
    ctx.defer([found, path, owner, prefix, &ctx] {
        Object* target = ctx.resolve ? ctx.resolve(path, owner) : nullptr;
        if (!target)
            ctx.rawError(prefix + "no object at path \"" + path + "\"");
        else
            found(target, path, prefix, ctx);
    });
}

// A reference to a scene object, written as its path.
template <>
struct FieldType<Ref<Object>> {
    static std::string name() { return "object path"; }
    static void read(const Json& j, Ref<Object>& v, BindContext& ctx) {
        readObjectPath(
            j, ctx,
            [&v](Object* target, const std::string&, const std::string&, BindContext&) { v = target; },
            [&v] { v.reset(); });
    }
    static Json write(const Ref<Object>& v) { return v ? Json(v->path()) : Json(nullptr); }
    static void remap(Ref<Object>& v, const RefRemap& map) {
        if (auto it = map.find(v.get()); it != map.end()) v = it->second;
    }
};

std::string registeredClassName(const std::type_info& type);

// A reference to a component, written as the path of the object that carries it.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldType<Ref<T>> {
    static std::string name() { return "path of an object with " + registeredClassName(typeid(T)); }
    static void read(const Json& j, Ref<T>& v, BindContext& ctx) {
        readObjectPath(
            j, ctx,
            [&v](Object* target, const std::string& path, const std::string& prefix, BindContext& c) {
                T* component = target->getComponent<T>();
                if (!component)
                    c.rawError(prefix + "object \"" + path + "\" has no " + registeredClassName(typeid(T)));
                v = component;
            },
            [&v] { v.reset(); });
    }
    static Json write(const Ref<T>& v) {
        return v ? Json(static_cast<Component*>(v.get())->object().path()) : Json(nullptr);
    }
    static void remap(Ref<T>& v, const RefRemap& map) {
        if (!v) return;
        const Object* o = &static_cast<Component*>(v.get())->object();
        auto it = map.find(o);
        if (it == map.end()) return;
        // The copy carries the same components in the same order.
        auto originals = o->template getComponents<T>();
        auto copies = it->second->template getComponents<T>();
        for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
            if (originals[i] == v.get()) v = copies[i];
    }
};

template <class T>
struct FieldType<std::vector<T>> {
    static std::string name() { return "list of " + FieldType<T>::name(); }
    static void read(const Json& j, std::vector<T>& v, BindContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list, found " + jsonTypeName(j));
            return;
        }
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath.back() += "[" + std::to_string(i) + "]";
            FieldType<T>::read(j[i], v[i], ctx);
            std::string& last = ctx.fieldPath.back();
            last.erase(last.rfind('['));
        }
    }
    static Json write(const std::vector<T>& v) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldType<T>::write(e));
        return out;
    }
    static void remap(std::vector<T>& v, const RefRemap& map) {
        if constexpr (requires(T & t) { FieldType<T>::remap(t, map); })
            for (auto& e : v) FieldType<T>::remap(e, map);
    }
};

// Declared fields of a plain struct used inside components (e.g. a list of checkpoints).
template <class S>
class StructFields {
public:
    struct Entry {
        std::string name;
        std::function<void(const Json&, S&, BindContext&)> read;
        std::function<Json(const S&)> write;
        std::function<void(S&, const RefRemap&)> remap;
    };
    template <class V>
    StructFields& field(std::string name, V S::*member) {
        Entry e;
        e.name = std::move(name);
        e.read = [member](const Json& j, S& s, BindContext& ctx) { FieldType<V>::read(j, s.*member, ctx); };
        e.write = [member](const S& s) { return FieldType<V>::write(s.*member); };
        if constexpr (requires(V & v, const RefRemap& m) { FieldType<V>::remap(v, m); })
            e.remap = [member](S& s, const RefRemap& m) { FieldType<V>::remap(s.*member, m); };
        entries.push_back(std::move(e));
        return *this;
    }
    // A number field that refuses values outside `limits`, keeping the value it had.
    template <class V>
    requires std::is_arithmetic_v<V> StructFields& field(std::string name, V S::*member,
                                                         NumberLimits limits) {
        field(std::move(name), member);
        entries.back().read = [member, limits](const Json& j, S& s, BindContext& ctx) {
            readWithin(j, s.*member, limits, ctx);
        };
        return *this;
    }
    std::vector<Entry> entries;
};

template <DescribedStruct S>
struct FieldType<S> {
    static const StructFields<S>& table() {
        static const StructFields<S> t = [] {
            StructFields<S> f;
            S::describe(f);
            return f;
        }();
        return t;
    }
    static std::string name() { return "record"; }
    static void read(const Json& j, S& s, BindContext& ctx) {
        if (!j.is_object()) {
            ctx.error("expected a record {...}, found " + jsonTypeName(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename StructFields<S>::Entry* entry = nullptr;
            for (auto& e : table().entries)
                if (e.name == it.key()) entry = &e;
            ctx.fieldPath.push_back(it.key());
            if (!entry)
                ctx.error("unknown field");
            else
                entry->read(it.value(), s, ctx);
            ctx.fieldPath.pop_back();
        }
    }
    static Json write(const S& s) {
        Json out = Json::object();
        for (auto& e : table().entries) out[e.name] = e.write(s);
        return out;
    }
    static void remap(S& s, const RefRemap& map) {
        for (auto& e : table().entries)
            if (e.remap) e.remap(s, map);
    }
};

}  // namespace furrow
