#pragma once
// The level bot's play of a tug-of-war level: once the driving controls show, it
// puts a finger on GAS and keeps it there, as a player would, until the match is
// decided. It only presses the on-screen pedal.

#include <iosfwd>
#include <string>

namespace furrow {

class Engine;
class Object;

struct TugPlay {
    // When the level in play is a tug-of-war level: holds GAS (or waits for its controls)
    // and returns true, and the bot does nothing else this frame. False for any other level.
    bool step(Engine& engine, std::ostream& out, double played);

private:
    bool holding_ = false;
    double pressedAt_ = 0;
    bool pullReported_ = false;
    bool decidedReported_ = false;
    std::string gasPath_;
};

}  // namespace furrow
