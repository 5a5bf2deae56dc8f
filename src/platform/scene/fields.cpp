/*
 * Holds the error reporting and the larger readers behind field binding. A reader either assigns
 * its target or leaves it untouched and records an error in the `BindContext`, so binding goes on
 * and one pass can report several faults. Messages are built from the context's place and field
 * path plus a description of the value found.
 */
#include "platform/scene/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void BindContext::error(const std::string& message) {
    errors_.push_back(prefix() + message);
}

// With `where` set to `a.json` and the path at `speed`, gives `a.json, field "speed": `. With
// neither set it is empty, without a stray colon.
std::string BindContext::prefix() const {
    std::string p = where;
    if (!fieldPath.empty()) p += (p.empty() ? "" : ", ") + std::string("field \"") + fieldLabel() + "\"";
    return p.empty() ? p : p + ": ";
}

// Joins parts with dots, except before one that starts with a bracket: `checkpoints[2]` and
// `target` give `checkpoints[2].target`.
std::string BindContext::fieldLabel() const {
    std::string s;
    for (auto& part : fieldPath) s += (s.empty() || part.starts_with("[") ? "" : ".") + part;
    return s;
}

void BindContext::runDeferred() {
    // Resolving may add nothing new, but loop in case a resolver defers again.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out and walked by index because a call may defer another, which can reallocate the
        // vector under a running function or an iterator.
        auto fn = std::move(deferred_[i]);
        fn();
    }
    deferred_.clear();
}

// An infinite bound is left out: a minimum of 1 alone reads "a whole number of at least 1". `%g`
// keeps six significant digits, so 1234567 shows as 1.23457e+06.
std::string NumberLimits::text(bool whole) const {
    auto figure = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    std::string s = whole ? "a whole number" : "a number";
    if (std::isfinite(min) && std::isfinite(max))
        s += " from " + figure(min) + " to " + figure(max);
    else if (std::isfinite(min))
        s += " of at least " + figure(min);
    else if (std::isfinite(max))
        s += " of at most " + figure(max);
    if (unset) s += " (or " + figure(*unset) + ": not set)";
    return s;
}

std::string jsonForMessage(const Json& j) {
    return messageValue(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string jsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a true/false value";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "a record";
        case Json::value_t::number_float:
            return "a number";
        // Signed and unsigned integers both land here.
        default:
            return "a whole number";
    }
}

std::string registeredClassName(const std::type_info& type) {
    // An unregistered type falls back to the implementation's own spelling, which may be mangled.
    if (auto* c = ClassRegistry::global().find(std::type_index(type))) return c->name;
    return type.name();
}

namespace {
// Needs exactly n numbers. On failure `out` may be partly filled, so callers read into a scratch
// array and copy only on success.
bool readFloats(const Json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

void FieldType<Vec3>::read(const Json& j, Vec3& v, BindContext& ctx) {
    float f[3];
    if (readFloats(j, f, 3))
        v = {f[0], f[1], f[2]};
    else
        ctx.error("expected [x, y, z], found " + jsonForMessage(j));
}

// The length picks the form: three numbers are Euler degrees, four a quaternion, normalised so the
// file needn't hold a unit one.
void FieldType<Quat>::read(const Json& j, Quat& v, BindContext& ctx) {
    float f[4];
    if (readFloats(j, f, 3))
        v = Quat::euler(f[0], f[1], f[2]);
    else if (readFloats(j, f, 4))
        v = Quat{f[0], f[1], f[2], f[3]}.normalized();
    else
        ctx.error("expected [x, y, z] in degrees or a quaternion [x, y, z, w], found " + jsonForMessage(j));
}

void FieldType<Color>::read(const Json& j, Color& v, BindContext& ctx) {
    float f[4];
    if (readFloats(j, f, 4)) {
        v = {f[0], f[1], f[2], f[3]};
        return;
    }
    if (readFloats(j, f, 3)) {
        v = {f[0], f[1], f[2], 1};
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length test keeps each `substr` below in range, and the digit test is needed because
        // `strtol` would quietly stop at a bad character.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (hex) {
            auto byte = [&](std::size_t at) {
                return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.f;
            };
            // `#ff8000` gives 1, 128/255 (about 0.502) and 0, with alpha 1 as no fourth pair is
            // written. List values above are taken as they stand, without dividing by 255.
            v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
            return;
        }
    }
    ctx.error("expected [r, g, b, a] or \"#rrggbb\", found " + jsonForMessage(j));
}

}  // namespace furrow
