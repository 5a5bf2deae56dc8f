#pragma once
// Small pieces the game's synthesised sounds are made of.

#include <cstdint>
#include <numbers>

namespace furrow {

inline constexpr double kTwoPi = 2 * std::numbers::pi;

// Repeatable noise in -1..1 from a sample index.
float noise(std::uint32_t n);

// 0..1: rises over the first `attack` seconds and falls over the last `release` seconds of `length`.
double envelope(double t, double length, double attack, double release);
// 0..1: rises over the first `attack` seconds, then holds.
double envelope(double t, double attack);

}  // namespace furrow
