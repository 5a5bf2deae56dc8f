#pragma once

namespace furrow {

// Makes every class of the game known to scene and asset files. Safe to call twice.
void registerGameClasses();

}  // namespace furrow
