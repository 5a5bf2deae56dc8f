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

}  // namespace furrow
