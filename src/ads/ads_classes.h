#pragma once
// Makes the advertising components and the settings asset known to scene files.

namespace furrow {

class ClassRegistry;
void registerAdsClasses(ClassRegistry& r);

}  // namespace furrow
