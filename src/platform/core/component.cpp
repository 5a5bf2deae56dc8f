/*
 * Connects a component to its object and the engine core. Engine, clock, log and scheduler are all
 * reached through object_, so those calls need an attached component. Sequences and delayed calls
 * are handed to the scheduler with this component as owner, which is how they are later found and
 * stopped. Operations called by name are resolved through the registered class.
 */
#include "platform/core/component.h"

#include "platform/core/classes.h"
#include "platform/core/engine_core.h"

namespace furrow {

Component::~Component() = default;

Engine& Component::engine() const {
    return object_->engine();
}
EngineCore& Component::core() const {
    return object_->core();
}
Time& Component::time() const {
    return core().time();
}
Log& Component::log() const {
    return core().log();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component without an object just stores the flag, as there is no core to notify yet.
    if (!object_) return;
    core().beginActivationBatch();
    // Refreshed inside a batch, so the core handles the resulting activation between begin and
    // end.
    core().refreshComponent(*this);
    core().endActivationBatch();
}

TaskHandle Component::startSequence(Task task) {
    if (!object_ || !object_->activeInHierarchy()) {
        log().error("Timed sequence of " + describeForLog() + " not started: its object is inactive");
        return {};
    }
    return core().scheduler().start(std::move(task), this);
}

void Component::stopSequence(TaskHandle handle) {
    core().scheduler().stop(handle);
}
void Component::stopAllSequences() {
    core().scheduler().stopAll(this);
}
bool Component::sequenceRunning(TaskHandle handle) const {
    return core().scheduler().running(handle);
}

void Component::invoke(std::string_view operation, float delay) {
    // An interval of 0 makes it a single call.
    invokeRepeating(operation, delay, 0);
}

// The name is resolved now, not when the delay ends, so an unknown operation, one that takes an
// argument or an unregistered class is logged at once and nothing is scheduled.
void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    const MethodInfo* method = class_ ? class_->method(operation) : nullptr;
    if (!method || method->arg != ArgKind::None) {
        log().error("Delayed call of " + describeForLog() + ": no operation \"" + std::string(operation) +
                    "\" without arguments");
        return;
    }
    // The call holds a Ref instead of a bare this, and does nothing if the component is gone by
    // then. The method pointer stays usable because registered classes are not changed after
    // start-up.
    Ref<Component> self(this);
    core().scheduler().call(this, std::string(operation), Clock::Scaled, delay, interval, [self, method] {
        if (Component* c = self.get()) method->call(*c, {});
    });
}

void Component::cancelInvoke(std::string_view operation) {
    core().scheduler().cancelCalls(this, operation);
}

bool Component::isInvoking(std::string_view operation) const {
    return core().scheduler().hasCall(this, operation);
}

void Component::callLater(Clock clock, float delay, std::function<void()> fn) {
    // Anonymous: cancelInvoke never reaches it; it ends with this component.
    core().scheduler().call(this, "", clock, delay, 0, std::move(fn));
}

std::string Component::className() const {
    if (class_) return class_->name;
    // For an unregistered class this is the implementation's own type name, which may be mangled.
    return typeid(*this).name();
}

std::string Component::describeForLog() const {
    return (object_ ? object_->path() : std::string("<detached>")) + " (" + className() + ")";
}

}  // namespace furrow
