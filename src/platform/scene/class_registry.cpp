/*
 * Handles events whose calls are written in content: parses them, runs them, writes them back and
 * redirects them to copied objects. Reading has two stages: names and arguments are checked at
 * once, while object paths are resolved in deferred steps when the context runs them. A bound call
 * ends up with either an object to switch on or off, or a component with a method and argument.
 * Entries that fail stay in the list without a target, and invoke passes over them.
 */
#include "platform/scene/class_registry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/engine_core.h"
#include "platform/core/object.h"

namespace furrow {

namespace {
// A value for a message: scalars as written, nested values by their kind only.
std::string shown(const Json& j) {
    if (j.is_null()) return "none";
    if (j.is_structured()) return jsonTypeName(j);
    return jsonForMessage(j);
}
}  // namespace

// On refusal the output is left as it was and the reason is worded to follow the operation's name.
// Kinds are matched strictly: the number 3.0 is no Int, though a whole number is accepted as a
// Float.
bool parseBoundArg(ArgKind kind, const Json& written, ArgValue& out, std::string& why) {
    auto refuse = [&](const std::string& detail) {
        why = "takes " + std::string(argKindName(kind)) + ", given " + shown(written) + detail;
        return false;
    };
    switch (kind) {
        case ArgKind::None:
            if (!written.is_null()) return refuse("");
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (!written.is_boolean()) return refuse("");
            out = written.get<bool>();
            return true;
        case ArgKind::Int:
            if (written.is_number_unsigned()) {
                // Large unsigned values must be caught before the signed conversion below:
                // 18446744073709551615 would turn into -1 there and look acceptable.
                if (written.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
                    return refuse(": out of range");
            } else if (written.is_number_integer()) {
                std::int64_t v = written.get<std::int64_t>();
                if (v < INT32_MIN || v > INT32_MAX) return refuse(": out of range");
            } else {
                return refuse("");
            }
            out = static_cast<int>(written.get<std::int64_t>());
            return true;
        case ArgKind::Float: {
            if (!written.is_number()) return refuse("");
            double v = written.get<double>();
            // A double such as 1e39 is finite but beyond the range of float, so it is refused
            // before the cast.
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
                return refuse(": out of range");
            out = static_cast<float>(v);
            return true;
        }
        case ArgKind::Text:
        // An object argument is still a path at this point. The deferred step in the event reader
        // replaces it with a reference.
        case ArgKind::ObjectRef:
            if (!written.is_string()) return refuse("");
            out = written.get<std::string>();
            return true;
    }
    return refuse("");
}

void Event::invoke(const Component& owner) {
    // Copy first: a call may change this event's own lists.
    auto calls_ = calls;
    // A listener added by one of these calls is first heard on the next invoke. Bound calls run
    // before listeners.
    auto listeners = listeners_;
    for (auto& call : calls_) {
        if (call.objectTarget) {
            if (auto* on = std::get_if<bool>(&call.arg)) call.objectTarget->setActive(*on);
            continue;
        }
        Component* target = call.target.get();
        // The target may have been destroyed since it was bound, or never found; the call is then
        // skipped.
        if (!target || !call.method) continue;
        target->core().guarded(*target, call.method->name.c_str(),
                               [&] { call.method->call(*target, call.arg); });
    }
    for (auto& fn : listeners) owner.core().guarded(owner, "listener", fn);
}

void FieldType<Event>::read(const Json& j, Event& v, BindContext& ctx) {
    if (!j.is_array()) {
        ctx.error("expected a list of calls, found " + jsonTypeName(j));
        return;
    }
    v.calls.clear();
    // Sized once, before any step is deferred. Those steps reach their call through the event and
    // an index, so neither the event nor its list may move or shrink until they have run. Failed
    // entries keep their place, so the numbers in messages match the file.
    v.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        std::string prefix = ctx.prefix() + "call " + std::to_string(i) + ": ";
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("call") ||
            !entry["target"].is_string() || !entry["call"].is_string()) {
            ctx.rawError(prefix + "expected {\"target\": path, \"call\": \"Class.operation\"}");
            continue;
        }
        std::string path = entry["target"].get<std::string>();
        std::string call = entry["call"].get<std::string>();
        // Splits at the first dot: "Door.open" gives class "Door" and operation "open".
        auto dot = call.find('.');
        if (dot == std::string::npos) {
            ctx.rawError(prefix + "\"" + call + "\" should read \"Class.operation\"");
            continue;
        }
        std::string className = call.substr(0, dot), methodName = call.substr(dot + 1);
        // Objects are not components and have no registered methods here, so their single
        // operation is handled apart.
        if (className == "Object") {
            const Json arg = entry.value("arg", Json());
            if (methodName != "setActive" || !arg.is_boolean()) {
                ctx.rawError(prefix + "objects offer only \"Object.setActive\" with true or false");
                continue;
            }
            v.calls[i].arg = arg.get<bool>();
            Object* owner = ctx.owner;
            // The path, index and prefix are copied because they are gone when the step runs. The
            // event and the context are captured by reference and must outlive it.
            ctx.defer([&v, i, path, owner, prefix, &ctx] {
                Object* target = ctx.resolve ? ctx.resolve(path, owner) : nullptr;
                if (!target) ctx.rawError(prefix + "no object at path \"" + path + "\"");
                v.calls[i].objectTarget = target;
            });
            continue;
        }
        const ComponentClass* cls = ClassRegistry::global().find(className);
        if (!cls) {
            ctx.rawError(prefix + "unknown class \"" + className + "\"");
            continue;
        }
        const MethodInfo* method = cls->method(methodName);
        if (!method) {
            ctx.rawError(prefix + "class " + className + " has no operation \"" + methodName + "\"");
            continue;
        }
        BoundCall& bound = v.calls[i];
        // Stored before the argument is checked. If that fails, the call has a method but no
        // target, and invoke ignores it.
        bound.method = method;
        const Json arg = entry.value("arg", Json());
        std::string why;
        if (!parseBoundArg(method->arg, arg, bound.arg, why)) {
            ctx.rawError(prefix + call + " " + why);
            continue;
        }
        Object* owner = ctx.owner;
        ctx.defer([&v, i, path, owner, cls, prefix, arg, method, &ctx] {
            BoundCall& b = v.calls[i];
            Object* target = ctx.resolve ? ctx.resolve(path, owner) : nullptr;
            if (!target) {
                ctx.rawError(prefix + "no object at path \"" + path + "\"");
                return;
            }
            // The class must match exactly; a derived class does not count. There is no early
            // exit, so with matches at positions 1 and 3 the one at 3 is bound.
            for (std::size_t k = 0; k < target->componentCount(); ++k)
                if (target->component(k)->componentClass() == cls) b.target = target->component(k);
            if (!b.target) ctx.rawError(prefix + "object \"" + path + "\" has no " + cls->name);
            if (method->arg == ArgKind::ObjectRef) {
                // The resolver exists here: without one the target would have been null and the
                // step would have returned.
                Object* o = ctx.resolve(arg.get<std::string>(), owner);
                if (!o) ctx.rawError(prefix + "no object at path \"" + arg.get<std::string>() + "\"");
                b.arg = Ref<Object>(o);
            }
        });
    }
}

Json FieldType<Event>::write(const Event& v) {
    Json out = Json::array();
    for (auto& c : v.calls) {
        Json e = Json::object();
        if (c.objectTarget || !c.method) {
            e["target"] = c.objectTarget ? c.objectTarget->path() : "";
            e["call"] = "Object.setActive";
            if (auto* on = std::get_if<bool>(&c.arg)) e["arg"] = *on;
            out.push_back(e);
            continue;
        }
        Component* t = c.target.get();
        e["target"] = t ? t->object().path() : "";
        // The class comes from the live target, so a call whose component is gone is written with
        // "?" in its place.
        e["call"] = (t ? t->className() : std::string("?")) + "." + (c.method ? c.method->name : "?");
        // A call without an argument gets no "arg" key, which reads back as null, the one value an
        // operation without argument accepts. An object reference is written as its path, the form
        // the reader resolves.
        std::visit(
            [&](auto&& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Ref<Object>>) {
                    if (a) e["arg"] = a->path();
                } else if constexpr (!std::is_same_v<A, std::monostate>) {
                    e["arg"] = a;
                }
            },
            c.arg);
        out.push_back(e);
    }
    return out;
}

// The map leads from an object to its replacement. Targets whose object is not in it stay as they
// are, so links to objects outside the mapped group survive.
void FieldType<Event>::remap(Event& v, const RefRemap& map) {
    for (auto& c : v.calls) {
        FieldType<Ref<Object>>::remap(c.objectTarget, map);
        if (Component* t = c.target.get()) {
            auto it = map.find(&t->object());
            if (it != map.end()) {
                // Components are matched by class on the replacement object, which must already
                // have them. As in reading, the last one of the class wins; if there is none, the
                // old target stays.
                for (std::size_t k = 0; k < it->second->componentCount(); ++k)
                    if (it->second->component(k)->componentClass() == t->componentClass())
                        c.target = it->second->component(k);
            }
        }
        if (auto* o = std::get_if<Ref<Object>>(&c.arg)) FieldType<Ref<Object>>::remap(*o, map);
    }
}

}  // namespace furrow
