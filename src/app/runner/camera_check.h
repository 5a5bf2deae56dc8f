#pragma once
// Watches the chase camera while a level plays: a frame in which a chase camera
// that is drawn has its eye inside a collider (the vehicle's own included) is
// counted, and the first one is kept with what the eye was in.

#include <cstddef>
#include <string>

namespace furrow {

class Engine;

class CameraCheck {
public:
    explicit CameraCheck(Engine& engine) : engine_(engine) {}

    // After each engine frame; `seconds` is the level's time, for the report.
    void frame(double seconds);
    std::size_t framesInside() const { return framesInside_; }
    // "inside Bale 2 at 12.3 s, eye at (x, y, z)", or empty while clear.
    const std::string& first() const { return first_; }

    // How close to a collider's inside the eye may come, in metres: the near plane's reach.
    static constexpr float kEyeRadius = 0.05f;

private:
    Engine& engine_;
    std::size_t framesInside_ = 0;
    std::string first_;
};

}  // namespace furrow
