#pragma once
// How the drivable vehicles take their input: from the keyboard (and gamepad)
// or from on-screen controls. One setting for each engine's run of the game.

#include "platform/engine/engine.h"

namespace furrow {

enum class ControllerKind { Keyboard, Mobile };
enum class MobileInputKind { TouchButtons, Joystick, Tilt };

struct VehicleInputSettings {
    ControllerKind controller = ControllerKind::Mobile;
    MobileInputKind mobileInput = MobileInputKind::TouchButtons;
    // Whether the on-screen handbrake is shown with the other driving buttons.
    bool handbrakeButton = false;

    static VehicleInputSettings& of(Engine& engine) {
        return engine.instances().state<VehicleInputSettings>();
    }
    // The running engine's setting (see EngineCore::running).
    static VehicleInputSettings& global() { return of(require(Engine::running(), "a running engine")); }
};

}  // namespace furrow
