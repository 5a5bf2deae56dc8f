/*
 * Turns key and axis events fed in at any moment into a state that holds still for a whole frame.
 * pressKey and releaseKey just queue into pending sets, and beginFrame moves those into the held,
 * down and up sets that queries read. Axis values skip the queue: setAxis and clearAxis act at
 * once, and axis falls back to held keys where no value is set.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace furrow {

namespace {
// The stated size must equal the number of rows: one row short would leave a pair of Key::None and
// an empty name, which keyName(Key::None) would return.
constexpr std::array<std::pair<Key, std::string_view>, 52> kKeyNames{{
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"},
    {Key::RightControl, "RightControl"},
    {Key::F11, "F11"},
}};
}  // namespace

Key keyFromName(std::string_view name) {
    for (auto& [k, n] : kKeyNames)
        if (n == name) return k;
    return Key::None;
}

std::string_view keyName(Key key) {
    for (auto& [k, n] : kKeyNames)
        if (k == key) return n;
    return "None";
}

// Drops a queued release, so a held key released and pressed again between frames stays held and
// shows neither up nor down.
void Input::pressKey(Key key) {
    if (key == Key::None) return;
    if (observer_) observer_->keyChanged(key, true);
    pendingDown_.insert(key);
    pendingUp_.erase(key);
}

// Leaves a queued press in place, so a quick tap between frames is still seen.
void Input::releaseKey(Key key) {
    if (key == Key::None) return;
    if (observer_) observer_->keyChanged(key, false);
    pendingUp_.insert(key);
}

void Input::beginFrame() {
    down_.clear();
    up_.clear();
    // Presses go before releases: a tap within one frame then shows both down and up, with key()
    // false. A repeated press of a held key fails the insert and gives no second down.
    for (Key k : pendingDown_)
        if (held_.insert(k).second) down_.insert(k);
    for (Key k : pendingUp_)
        if (held_.erase(k)) up_.insert(k);
    pendingDown_.clear();
    pendingUp_.clear();
}

float Input::axis(std::string_view name) const {
    // A set value wins even when it is 0, so the keys stay ignored until clearAxis.
    if (auto it = axes_.find(std::string(name)); it != axes_.end()) return it->second;
    // Two keys for one side count once, and opposite sides cancel: Left with A gives -1, Left with
    // D gives 0.
    auto pair = [this](Key negA, Key negB, Key posA, Key posB) {
        float v = 0;
        if (key(negA) || key(negB)) v -= 1;
        if (key(posA) || key(posB)) v += 1;
        return v;
    };
    if (name == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    return 0;
}

void Input::setAxis(std::string_view name, float value) {
    float v = std::clamp(value, -1.f, 1.f);
    // The observer gets the clamped value, the same one that is stored.
    if (observer_) observer_->axisChanged(name, v, false);
    axes_[std::string(name)] = v;
}

void Input::clearAxis(std::string_view name) {
    if (observer_) observer_->axisChanged(name, 0, true);
    axes_.erase(std::string(name));
}

}  // namespace furrow
