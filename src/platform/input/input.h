#pragma once
// Keyboard keys and named input axes. The desktop front and scenario scripts
// feed key presses; a key pressed or released shows as "down"/"up" for exactly
// one frame.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace furrow {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F11,
};

// What a finger did to a control: a tap (press and release on it), a finger put
// down and kept there, lifted again, or a slider dragged to a value.
enum class Touch { Press, Hold, Release, Slide };

// "A", "PageUp", "Escape"...; Key::None for an unknown name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

// Told of everything a player does, as it is fed in: for recording a session.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void keyChanged(Key key, bool down) = 0;
    // An axis set to `value`, or handed back to the keys (`cleared`).
    virtual void axisChanged(std::string_view name, float value, bool cleared) = 0;
    // A finger on an on-screen control, named by its object path.
    virtual void touched(Touch touch, const std::string& controlPath, float value) = 0;
};

class Input {
public:
    // Fed by the front end or a script; takes effect for the next frame.
    void pressKey(Key key);
    void releaseKey(Key key);

    bool key(Key key) const { return held_.contains(key); }
    bool keyDown(Key key) const { return down_.contains(key); }
    bool keyUp(Key key) const { return up_.contains(key); }
    // The back key went down this frame: Escape, which the phone's back key and a
    // gamepad's B also press.
    bool backPressed() const { return keyDown(Key::Escape); }

    // Axes "Horizontal" and "Vertical" come from the arrows and WASD unless a value
    // is set for them (by the joystick or a script); other names read 0 until set.
    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);

    // Engine side: call once at the start of every frame.
    void beginFrame();

    // One observer at a time (nullptr: none); it must outlive its registration.
    void setObserver(InputObserver* observer) { observer_ = observer; }
    // The interface and scripts report a touch on a control here.
    void noteTouch(Touch touch, const std::string& controlPath, float value = 0) {
        if (observer_) observer_->touched(touch, controlPath, value);
    }

private:
    std::unordered_set<Key> held_, down_, up_;
    std::unordered_set<Key> pendingDown_, pendingUp_;
    std::unordered_map<std::string, float> axes_;
    InputObserver* observer_ = nullptr;
};

}  // namespace furrow
