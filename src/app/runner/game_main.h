#pragma once
// The furrow executable's entry: options, content check, headless runs and scripts.

#include <string>
#include <vector>

namespace furrow {

// Returns the process exit code.
int gameMain(const std::vector<std::string>& args);

}  // namespace furrow
