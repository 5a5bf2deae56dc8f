#pragma once
// Validates every file under the content folder: the scene list, each scene with
// its includes and templates, and each data asset.

#include <filesystem>
#include <string>
#include <vector>

namespace furrow {

class Engine;

// Every error found, each naming the file, object, component and field.
std::vector<std::string> checkContent(Engine& engine);

// What keeps the game from starting with this content (the Game_Controller asset,
// a scene list with a scene in it), each phrased to follow "the content at DIR".
// Start-up and --check-content both use it. Needs the game's classes registered.
std::vector<std::string> startUpProblems(Engine& engine);

}  // namespace furrow
