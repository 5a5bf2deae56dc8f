/*
 * Computes sound samples and gains purely from the arguments: hashed noise and linear fades.
 */
#include "platform/audio/synth.h"

#include <algorithm>

namespace furrow {

float noise(std::uint32_t n) {
    n = (n << 13) ^ n;
    n = n * (n * n * 15731u + 789221u) + 1376312589u;
    // Masking leaves 31 bits, so the quotient spans 0..2.
    return 1.f - static_cast<float>(n & 0x7fffffffu) / 1073741824.f;
}

double envelope(double t, double length, double attack, double release) {
    // The lower ramp wins, so overlapping fades peak below 1.
    return std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0);
}

double envelope(double t, double attack) {
    return std::clamp(t / attack, 0.0, 1.0);
}

}  // namespace furrow
