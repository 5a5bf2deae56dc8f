#pragma once

namespace furrow {

class ClassRegistry;

// The game controller asset, the wallet and the sound manager, known to scene files.
void registerGameCoreClasses(ClassRegistry& r);

}  // namespace furrow
