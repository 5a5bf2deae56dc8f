#include "world/avatar_sounds.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/audio/clip.h"
#include "platform/audio/synth.h"

namespace furrow {

namespace {
// A diesel at idle: a 36 Hz note rich in harmonics, pulsed by four cylinders
// firing, with some rough air. Whole cycles in one second, so the loop is seamless.
float dieselAt(double t) {
    const double f = 36;
    double s = 0;
    for (int k = 1; k <= 7; ++k) s += std::sin(kTwoPi * f * k * t + k * 0.7) / k;
    double firing = 0.55 + 0.45 * std::pow(0.5 + 0.5 * std::sin(kTwoPi * f * 2 * t), 3);
    float grit = noise(static_cast<std::uint32_t>(t * 8000)) * 0.12f;
    return static_cast<float>(0.42 * (s * firing) + grit * firing);
}

// Two flat reed tones a third apart, with a soft start and end.
float hornAt(double t) {
    const double length = 0.7;
    double env = envelope(t, length, 0.02, 0.08);
    auto reed = [](double hz, double x) {
        double s = 0;
        for (int k = 1; k <= 5; k += 2) s += std::sin(kTwoPi * hz * k * x) / k;
        return s;
    };
    return static_cast<float>(0.32 * env * (reed(392, t) + 0.8 * reed(494, t)));
}

// Steel working soil: a clatter twelve times a second over a dry hiss.
float rattleAt(double t) {
    double into = std::fmod(t, 1.0 / 12);
    double knock = std::exp(-into * 60) * std::sin(kTwoPi * 310 * into);
    float hiss = noise(static_cast<std::uint32_t>(t * 11000) + 7u) * 0.18f;
    return static_cast<float>(0.4 * knock) + hiss;
}
}  // namespace

void makeAvatarSounds() {
    AudioLibrary& lib = AudioLibrary::global();
    if (lib.find("tractor_engine")) return;
    lib.add(std::make_shared<AudioClip>("tractor_engine", 1.0, dieselAt));
    lib.add(std::make_shared<AudioClip>("tractor_horn", 0.7, hornAt));
    lib.add(std::make_shared<AudioClip>("tool_rattle", 1.0, rattleAt));
}

}  // namespace furrow
