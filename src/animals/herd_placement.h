#pragma once
// Where the farm's animals stand in one level. The gameplay scene holds one herd
// for every level; each level has a set of spots named after the animals it uses.
// When that level is the one being played, every child of `herd` with a spot is
// put there and switched on, and every other child is switched off, so a level
// shows its own animals and pays nothing for the rest. The herd's children need
// not be animals: a hazard or a spawner is placed the same way.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class HerdPlacement : public Component {
public:
    Ref<Object> level;  // the level these spots are for
    Ref<Object> herd;   // the group whose children are placed

    // After the gameplay controller has switched the played level on.
    int executionOrder() const override { return 100; }
    void start() override;
    // Places the herd for this level when it is the one being played, and starts the
    // game's random source again from kLevelSeed; true when it did.
    bool placeIfPlayed();
    static constexpr std::uint64_t kLevelSeed = 1;

    static void describe(ClassBuilder<HerdPlacement>& c) {
        c.field("level", &HerdPlacement::level).field("herd", &HerdPlacement::herd);
    }
};

}  // namespace furrow
