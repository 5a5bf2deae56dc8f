#pragma once

namespace furrow {

class ClassRegistry;

// The menus, screens, store and profile, known to scene files.
void registerFrontendClasses(ClassRegistry& r);

}  // namespace furrow
