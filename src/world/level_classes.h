#pragma once

namespace furrow {

class ClassRegistry;

// The level world's scripts, zones, instruction panel and route guidance.
void registerLevelClasses(ClassRegistry& r);

}  // namespace furrow
