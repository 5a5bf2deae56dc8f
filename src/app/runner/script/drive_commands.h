#pragma once
// Script commands that play like a thumb on the controls: steer the tractor
// towards an object with the same axes the keyboard and the on-screen pedals
// answer to, or walk the farmer there with the joystick axes.

#include <string>
#include <vector>

namespace furrow {

struct ScriptCommand;

// The rows "drive-to PATH [MAX_SECONDS] [RADIUS]" and "walk-to PATH [MAX_SECONDS] [RADIUS]".
std::vector<ScriptCommand> scriptDriveCommands();

}  // namespace furrow
