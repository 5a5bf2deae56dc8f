/*
 * Ties each analytics component class to a string equal to its C++ name, the name under which
 * scene content refers to it.
 */
#include "analytics/analytics_classes.h"

#include "analytics/analytics_listener.h"
#include "analytics/analytics_service.h"
#include "analytics/event_logger.h"
#include "analytics/on_event.h"

namespace furrow {

void registerAnalyticsClasses(ClassRegistry& r) {
    r.add<AnalyticsService>("AnalyticsService");
    r.add<AnalyticsListener>("AnalyticsListener");
    r.add<OnEvent>("OnEvent");
    r.add<LogSettings>("LogSettings");
}

}  // namespace furrow
