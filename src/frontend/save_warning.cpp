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
    const Store& store = engine().store();
    if (store.problemSerial() != shownSerial_ || !store.notice().empty()) refresh();
}

void SaveWarning::refresh() {
    Store& store = engine().store();
    shownSerial_ = store.problemSerial();
    // A notice is shown by the one screen that takes it, and goes with that screen.
    if (!store.notice().empty()) notice_ = store.takeNotice();
    const std::string& line = store.problem().empty() ? notice_ : store.problem();
    if (message) message->text = line;
    if (panel) panel->setActive(!line.empty());
}

}  // namespace furrow
