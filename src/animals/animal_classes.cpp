// The animals' component and their generated sounds: "bull_snort" (the bull's
// charge), "cow_moo", "sheep_baa" and "hen_cluck" (each kind's last cry), and
// the ground that hurts them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "animals/animal_classes.h"

#include "animals/animal_ai.h"
#include "animals/animal_hazard.h"
#include "animals/herd_placement.h"
#include "platform/audio/clip.h"
#include "platform/audio/synth.h"
#include "platform/scene/class_registry.h"

namespace furrow {

namespace {
// A voiced call whose pitch glides from `from` to `to` Hz, with a few harmonics.
double voice(double t, double length, double from, double to, int harmonics) {
    double phase = kTwoPi * (from * t + 0.5 * (to - from) * t * t / length);
    double s = 0;
    for (int k = 1; k <= harmonics; ++k) s += std::sin(phase * k) / k;
    return s;
}

// Two blasts of breath through the nose.
float snortAt(double t) {
    double into = std::fmod(t, 0.35);
    double env = std::exp(-into * 9) * envelope(into, 0.35, 0.01, 0.05);
    return static_cast<float>(0.55 * env * noise(static_cast<std::uint32_t>(t * 9000) + 3u) +
                              0.25 * env * std::sin(kTwoPi * 70 * t));
}
float mooAt(double t) {
    return static_cast<float>(0.3 * envelope(t, 1.4, 0.15, 0.4) * voice(t, 1.4, 150, 110, 6));
}
float baaAt(double t) {
    double tremble = 1 + 0.35 * std::sin(kTwoPi * 18 * t);
    return static_cast<float>(0.28 * envelope(t, 0.8, 0.05, 0.2) * tremble * voice(t, 0.8, 420, 360, 5));
}
float cluckAt(double t) {
    double into = std::fmod(t, 0.16);
    return static_cast<float>(0.35 * std::exp(-into * 30) * voice(into, 0.16, 900, 650, 3));
}

void makeAnimalSounds() {
    AudioLibrary& lib = AudioLibrary::global();
    if (lib.find("bull_snort")) return;
    lib.add(std::make_shared<AudioClip>("bull_snort", 0.7, snortAt));
    lib.add(std::make_shared<AudioClip>("cow_moo", 1.4, mooAt));
    lib.add(std::make_shared<AudioClip>("sheep_baa", 0.8, baaAt));
    lib.add(std::make_shared<AudioClip>("hen_cluck", 0.64, cluckAt));
}
}  // namespace

void registerAnimalClasses(ClassRegistry& r) {
    makeAnimalSounds();
    FURROW_CLASS(r, Animal_AI);
    FURROW_CLASS(r, AnimalHazard);
    FURROW_CLASS(r, HerdPlacement);
}

}  // namespace furrow
