#pragma once

namespace furrow {

class ClassRegistry;

// The levels' world: level data, avatars, zones, the fork lifter and route guidance, known to scene files.
void registerWorldClasses(ClassRegistry& r);

}  // namespace furrow
