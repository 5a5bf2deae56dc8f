#pragma once

namespace furrow {

class ClassRegistry;

// Makes the analytics service, the listener, OnEvent and LogSettings known to scene files.
void registerAnalyticsClasses(ClassRegistry& r);

}  // namespace furrow
