#pragma once
// What the front-end scenes tell each other across a scene load, for one run.

#include "platform/engine/engine.h"

namespace furrow {

struct FrontEndFlags {
    // The tractor store's Back brought the player to the selection scene: it opens
    // straight on the chosen mode's level panel.
    bool backFromPlayerSelection = false;

    static FrontEndFlags& of(Engine& engine) { return engine.instances().state<FrontEndFlags>(); }
};

}  // namespace furrow
