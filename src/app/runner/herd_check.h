#pragma once
// Watches the farm's animals while a level plays: a frame in which a living animal
// stands in one of the level's keep-out circles (where the player has to be) or has
// its middle inside a solid (a vehicle) is counted, and the first one is kept.

#include <cstddef>
#include <string>
#include <vector>

#include "animals/animal_ai.h"

namespace furrow {

class Engine;

class HerdCheck {
public:
    explicit HerdCheck(Engine& engine) : engine_(engine) {}

    // After each engine frame; `seconds` is the level's time, for the report.
    void frame(double seconds);
    std::size_t framesWrong() const { return framesWrong_; }
    // "Cow 1 in a keep-out circle at 12.3 s, at (x, z)", or empty while none was.
    const std::string& first() const { return first_; }

private:
    Engine& engine_;
    std::vector<Animal_AI::KeepOut> circles_;
    std::size_t framesWrong_ = 0;
    std::string first_;
};

}  // namespace furrow
