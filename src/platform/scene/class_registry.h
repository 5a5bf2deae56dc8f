#pragma once
// Declaring component and asset classes: each class declares its fields (bound
// from scene files by name, validated, copied with their object) and the
// operations that buttons, events and delayed calls can name. The table of
// classes itself is in platform/core/classes.h.
//
//   class Fader : public Component {
//   public:
//       float duration = 1;
//       Ref<Image> img;
//       void FadeOut();
//       static void describe(ClassBuilder<Fader>& c) {
//           c.field("duration", &Fader::duration).field("img", &Fader::img).method("FadeOut",
//           &Fader::FadeOut);
//       }
//   };
//   FURROW_CLASS(ClassRegistry::global(), Fader);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace furrow {

// Reads a bound operation's argument as written (a scene file's "arg", a script's word).
// A missing, mistyped or out-of-range value fails with `why` ("takes a whole-number
// argument, given 1e10: out of range"). An object path is passed on as its text.
bool parseBoundArg(ArgKind kind, const Json& written, ArgValue& out, std::string& why);

// How a field reads from a scene or asset file and writes back.
struct FieldJson {
    std::function<void(Living&, const Json&, BindContext&)> read;
    std::function<Json(const Living&)> write;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ComponentClass& c) : c_(c) {}

    // Fields may be declared by a base class of T.
    template <class V, class B>
    requires std::is_base_of_v<B, T> ClassBuilder& field(std::string name, V B::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldType<V>::name();
        auto json = std::make_shared<FieldJson>();
        json->read = [member](Living& o, const Json& j, BindContext& ctx) {
            FieldType<V>::read(j, static_cast<T&>(o).*member, ctx);
        };
        json->write = [member](const Living& o) {
            return FieldType<V>::write(static_cast<const T&>(o).*member);
        };
        f.json = std::move(json);
        f.copy = [member](const Living& src, Living& dst) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        if constexpr (requires(V & v, const RefRemap& m) { FieldType<V>::remap(v, m); })
            f.remap = [member](Living& o, const RefRemap& m) {
                FieldType<V>::remap(static_cast<T&>(o).*member, m);
            };
        c_.fields.push_back(std::move(f));
        return *this;
    }
    // A number field that refuses values outside `limits`, keeping the value it had.
    template <class V, class B>
    requires(std::is_base_of_v<B, T>&& std::is_arithmetic_v<V>) ClassBuilder& field(std::string name,
                                                                                    V B::*member,
                                                                                    NumberLimits limits) {
        field(std::move(name), member);
        auto json = std::make_shared<FieldJson>(*c_.fields.back().json);
        json->read = [member, limits](Living& o, const Json& j, BindContext& ctx) {
            readWithin(j, static_cast<T&>(o).*member, limits, ctx);
        };
        c_.fields.back().json = std::move(json);
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, T> ClassBuilder& method(std::string name, void (B::*fn)()) {
        c_.methods.push_back({std::move(name), ArgKind::None,
                              [fn](Living& o, const ArgValue&) { (static_cast<T&>(o).*fn)(); }});
        return *this;
    }
    template <class A, class B>
    requires std::is_base_of_v<B, T> ClassBuilder& method(std::string name, void (B::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (std::is_same_v<Plain, bool>)
            m.arg = ArgKind::Bool;
        else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>)
            m.arg = ArgKind::Int;
        else if constexpr (std::is_floating_point_v<Plain>)
            m.arg = ArgKind::Float;
        else if constexpr (std::is_same_v<Plain, std::string>)
            m.arg = ArgKind::Text;
        else if constexpr (std::is_same_v<Plain, Object*> ||
                           (std::is_pointer_v<Plain> &&
                            std::is_base_of_v<Component, std::remove_pointer_t<Plain>>))
            m.arg = ArgKind::ObjectRef;  // the named object, or the component of that type on it
        else
            static_assert(sizeof(Plain) == 0, "unsupported argument type for a bound operation");
        m.call = [fn](Living& o, const ArgValue& v) {
            T& self = static_cast<T&>(o);
            if constexpr (std::is_same_v<Plain, bool>)
                (self.*fn)(std::get<bool>(v));
            else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>)
                (self.*fn)(static_cast<Plain>(std::get<int>(v)));
            else if constexpr (std::is_floating_point_v<Plain>)
                (self.*fn)(std::get<float>(v));
            else if constexpr (std::is_same_v<Plain, std::string>)
                (self.*fn)(std::get<std::string>(v));
            else if constexpr (std::is_same_v<Plain, Object*>)
                (self.*fn)(std::get<Ref<Object>>(v).get());
            else {
                Object* target = std::get<Ref<Object>>(v).get();
                (self.*fn)(target ? target->template getComponent<std::remove_pointer_t<Plain>>() : nullptr);
            }
        };
        c_.methods.push_back(std::move(m));
        return *this;
    }

private:
    ComponentClass& c_;
};

// A list of bound calls (a button's click, a slider's change) plus listeners added by code.
struct BoundCall {
    Ref<Component> target;
    // Set instead of `target` for "Object.setActive", which shows or hides an object.
    Ref<Object> objectTarget;
    const MethodInfo* method = nullptr;
    ArgValue arg;
};

class Event {
public:
    // Runs every bound call, then every listener, each guarded by the engine: a
    // failing one is logged (against its target, or `owner` for listeners) and
    // the rest still run.
    void invoke(const Component& owner);
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void clearListeners() { listeners_.clear(); }
    std::vector<BoundCall> calls;

private:
    std::vector<std::function<void()>> listeners_;
};

// In files: [{"target": "Canvas/GameManager", "call": "GamePlayManager.pauseGameDialoug", "arg": 3}, ...]
// The call "Object.setActive" with a true/false argument shows or hides the target object itself.
template <>
struct FieldType<Event> {
    static std::string name() { return "list of calls {target, call, arg}"; }
    static void read(const Json& j, Event& v, BindContext& ctx);
    static Json write(const Event& v);
    static void remap(Event& v, const RefRemap& map);
};

}  // namespace furrow
