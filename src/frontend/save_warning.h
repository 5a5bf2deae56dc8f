#pragma once
// A line at the top of every screen while progress can't be saved (read-only
// save, full disk, another copy of the game holding it). It shows the store's
// own plain message and hides once saving works again. A one-off notice (a save
// that could not be read and was moved aside) is shown on the screen where it
// comes up, once.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/text.h"

namespace furrow {

class SaveWarning : public Component {
public:
    Ref<Object> panel;  // shown while there is a problem
    Ref<Text> message;

    void start() override;
    void update() override;

    static void describe(ClassBuilder<SaveWarning>& c) {
        c.field("panel", &SaveWarning::panel).field("message", &SaveWarning::message);
    }

private:
    void refresh();

    std::uint64_t shownSerial_ = 0;
    std::string notice_;
};

}  // namespace furrow
