#pragma once

namespace furrow {

class ClassRegistry;

// The fork lifter and the crop zones it works.
void registerForkClasses(ClassRegistry& r);

}  // namespace furrow
