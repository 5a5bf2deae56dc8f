#pragma once

namespace furrow {

class ClassRegistry;

// The farm animals, their hazard and their placement, known to scene files (and makes their sounds).
void registerAnimalClasses(ClassRegistry& r);

}  // namespace furrow
