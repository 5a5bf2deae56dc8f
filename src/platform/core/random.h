#pragma once
// A small seeded random source (SplitMix64). The same seed gives the same
// numbers on every machine and build, so animals roam and particles fly the same
// way in every scripted run and test.

#include <cstdint>

namespace furrow {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : state_(seed) {}

    void reseed(std::uint64_t seed) { state_ = seed; }

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [lo, hi); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo));
    }

private:
    std::uint64_t state_;
};

}  // namespace furrow
