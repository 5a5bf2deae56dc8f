#pragma once
// Script commands that play like a thumb on the controls: steer the tractor
// towards an object with the same axes the keyboard and the on-screen pedals
// answer to, or walk the farmer there with the joystick axes.

#include <string>
#include <vector>

namespace furrow {

class Engine;

struct DriveCommandInfo {
    const char* name;
    int minArgs, maxArgs;
    const char* usage;
};

// The commands below, for the script reader.
const std::vector<DriveCommandInfo>& driveCommands();

// Runs `words` (command first) when it is one of these commands; false with `why` on failure.
// `handled` tells whether the command was one of them.
bool runDriveCommand(Engine& engine, const std::vector<std::string>& words, double frameStep, bool& handled,
                     std::string& why);

}  // namespace furrow
