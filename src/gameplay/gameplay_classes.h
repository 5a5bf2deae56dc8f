#pragma once

namespace furrow {

class ClassRegistry;

// The gameplay controller, the level clock, the level end and the payouts, known to scene files.
void registerGameplayClasses(ClassRegistry& r);

}  // namespace furrow
