#pragma once

namespace furrow {

// Registers the engine layer's own components (interface widgets and the like).
void registerPlatformClasses();

}  // namespace furrow
