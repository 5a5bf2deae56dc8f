#pragma once
// Removes its object after `seconds` of game time: what a spawner keeps making
// (a hen out of the coop, a log on the pile) goes again, so their number stays
// bounded by the spawner's rate times this.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class TimedRemoval : public Component {
public:
    float seconds = 30;
    float age = 0;

    void update() override;

    static void describe(ClassBuilder<TimedRemoval>& c) {
        c.field("seconds", &TimedRemoval::seconds).field("age", &TimedRemoval::age);
    }
};

}  // namespace furrow
