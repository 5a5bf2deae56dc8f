/*
 * Computes each sound from a formula over time instead of reading a recording. makeGameSounds()
 * adds named clips to the shared AudioLibrary, each holding a function that turns a time in
 * seconds into one sample. The music clips go through tuneClip(), which finds the current note and
 * bar from the time alone, and the short effects bring their own formulas. Most of them end in
 * pluck(), with pitches from noteHz().
 */
#include "frontend/game_sounds.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/synth.h"

namespace furrow {

namespace {

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -24 gives 110.
double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A plucked tone: quick attack, exponential fade.
float pluck(double t, double hz, double decay) {
    // A note that has not begun is silent; without this the exponential would grow for negative
    // times.
    if (t < 0) return 0;
    double attack = envelope(t, 0.005);
    return static_cast<float>(attack * std::exp(-t * decay) *
                              (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2 * hz * t)));
}

// A looping tune: a melody over a bass line, one note per beat.
struct Tune {
    double beat;              // seconds per note
    std::vector<int> melody;  // semitones from A4; 99 is a rest
    std::vector<int> bass;    // one per bar of four notes
    float gain;
};

// The clip's function shares ownership of the tune, since it is called long after this returns.
// With a 0.5 s beat, time 2.75 is beat 5.5: note 5 has sounded for 0.25 s, and bar 1 began at 2.0,
// so its bass note is 0.75 s old.
std::shared_ptr<AudioClip> tuneClip(const char* name, double length, Tune tune) {
    auto t = std::make_shared<Tune>(std::move(tune));
    return std::make_shared<AudioClip>(name, length, [t](double time) {
        double beats = time / t->beat;
        auto index = static_cast<std::size_t>(beats);
        double into = (beats - static_cast<double>(index)) * t->beat;
        float s = 0;
        int m = t->melody[index % t->melody.size()];
        // Only the melody knows 99 as a rest; in the bass it would be played as a pitch.
        if (m != 99) s += pluck(into, noteHz(m), 4.0);
        std::size_t bar = index / 4;
        double intoBar = time - static_cast<double>(bar * 4) * t->beat;
        s += 0.6f * pluck(intoBar, noteHz(t->bass[bar % t->bass.size()] - 24), 1.2);
        return t->gain * s;
    });
}

std::shared_ptr<AudioClip> effect(const char* name, double length, std::function<float(double)> f) {
    return std::make_shared<AudioClip>(name, length, std::move(f));
}

}  // namespace

void makeGameSounds() {
    AudioLibrary& lib = AudioLibrary::global();
    // "click" stands for the whole set: once it is in the library, a further call adds nothing.
    if (lib.find("click")) return;

    lib.add(tuneClip("menu_music", 32.0,
                     {0.5, {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 12, 10, 7, 99}, {3, 8, 10, 3}, 0.25f}));
    lib.add(tuneClip("gameplay_music", 30.0,
                     {0.4, {0, 4, 7, 4, 2, 5, 9, 5, 0, 4, 7, 12, 9, 7, 4, 99}, {0, 5, 7, 0}, 0.22f}));
    lib.add(tuneClip("song_1", 48.0,
                     {0.3, {7, 9, 11, 12, 11, 9, 7, 4, 5, 7, 9, 7, 5, 4, 2, 99}, {7, 0, 2, 7}, 0.22f}));
    lib.add(tuneClip("song_2", 54.0,
                     {0.35, {2, 5, 9, 5, 7, 10, 14, 10, 9, 5, 2, 5, 0, 4, 7, 99}, {2, 10, 0, 2}, 0.22f}));
    lib.add(tuneClip("song_3", 60.0,
                     {0.28, {4, 4, 7, 9, 7, 4, 2, 0, 2, 4, 7, 4, 2, 0, -3, 99}, {4, 9, 7, 0}, 0.22f}));

    lib.add(effect("click", 0.06, [](double t) {
        return static_cast<float>(std::exp(-t * 90) * std::sin(kTwoPi * 1800 * t) * 0.6);
    }));
    // Typing: a soft key tick every 0.09 s; the source loops it while text appears.
    lib.add(effect("typing", 1.44, [](double t) {
        // The clip holds sixteen whole ticks (1.44 / 0.09), so the loop joins without a gap.
        double into = std::fmod(t, 0.09);
        return static_cast<float>(std::exp(-into * 140) * std::sin(kTwoPi * 2600 * into) * 0.3);
    }));
    lib.add(effect("coin", 0.45, [](double t) {
        double hz = t < 0.08 ? noteHz(26) : noteHz(31);
        // Time restarts at 0.08 s so that the higher second note gets its own attack.
        double into = t < 0.08 ? t : t - 0.08;
        return 0.5f * pluck(into, hz, 9.0);
    }));
    lib.add(effect("level_failed", 1.6, [](double t) {
        static const std::array<int, 4> notes{7, 6, 5, 4};
        // Held at 3 so the last note rings on: at 1.5 s the division gives 4, but note 3, begun at
        // 1.05 s, still sounds.
        auto i = std::min<std::size_t>(3, static_cast<std::size_t>(t / 0.35));
        return 0.45f * pluck(t - static_cast<double>(i) * 0.35, noteHz(notes[i] - 12), i == 3 ? 1.5 : 4.0);
    }));
    lib.add(effect("level_complete", 2.0, [](double t) {
        static const std::array<int, 4> notes{0, 4, 7, 12};
        auto i = std::min<std::size_t>(3, static_cast<std::size_t>(t / 0.18));
        return 0.45f * pluck(t - static_cast<double>(i) * 0.18, noteHz(notes[i] + 3), i == 3 ? 1.8 : 5.0);
    }));
    // The revive countdown: a tick each second for six seconds.
    lib.add(effect("revive_timer", 6.0, [](double t) {
        double into = std::fmod(t, 1.0);
        return 0.5f * pluck(into, noteHz(15), 25.0);
    }));
}

}  // namespace furrow
