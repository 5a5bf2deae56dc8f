/*
 * Passes four analytics classes to the registry it is given, one FURROW_CLASS line per class, and
 * keeps no state itself.
 */
#include "analytics/analytics_classes.h"

#include "analytics/analytics_listener.h"
#include "analytics/analytics_service.h"
#include "analytics/event_logger.h"
#include "analytics/on_event.h"

namespace furrow {

void registerAnalyticsClasses(ClassRegistry& r) {
    FURROW_CLASS(r, AnalyticsService);
    FURROW_CLASS(r, AnalyticsListener);
    FURROW_CLASS(r, OnEvent);
    FURROW_CLASS(r, LogSettings);
}

}  // namespace furrow
