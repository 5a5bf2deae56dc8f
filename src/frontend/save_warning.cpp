#include "frontend/save_warning.h"

#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

void SaveWarning::start() {
    // Opening the store here puts a start-up problem on the first screen.
    engine().store();
    refresh();
}

void SaveWarning::update() {
    if (engine().store().problemSerial() != shownSerial_) refresh();
}

void SaveWarning::refresh() {
    const Store& store = engine().store();
    shownSerial_ = store.problemSerial();
    if (message) message->text = store.problem();
    if (panel) panel->setActive(!store.problem().empty());
}

}  // namespace furrow
