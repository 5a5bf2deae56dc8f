// The synthesised game sounds exist, have the lengths the game relies on and are not silent.
#include "frontend/game_sounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/clip.h"

namespace furrow {
namespace {

// Synthesises the sounds into the global library, then fetches each by name, checks its length
// against a range and samples it across its whole duration. The samples give a mean energy, which
// must not be near zero, and a peak, which must not pass full scale.
TEST(GameSoundsTest, EverySoundIsThereWithARealLengthAndAudibleSamples) {
    makeGameSounds();
    struct Want {
        const char* name;
        double minLength, maxLength;
    };
    for (Want w : {Want{"menu_music", 20, 120}, Want{"gameplay_music", 20, 120}, Want{"song_1", 30, 240},
                   Want{"song_2", 30, 240}, Want{"song_3", 30, 240}, Want{"click", 0.01, 0.5},
                   Want{"typing", 0.5, 5}, Want{"coin", 0.1, 2}, Want{"level_failed", 0.5, 5},
                   Want{"level_complete", 0.5, 5}, Want{"revive_timer", 3, 15}}) {
        auto clip = AudioLibrary::global().find(w.name);
        ASSERT_NE(clip, nullptr) << w.name;
        EXPECT_GE(clip->length(), w.minLength) << w.name;
        EXPECT_LE(clip->length(), w.maxLength) << w.name;
        double energy = 0;
        float peak = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            // Samples are spread evenly and stop just short of the end: a 40 second clip is read
            // every 0.01 seconds.
            float s = clip->sample(clip->length() * i / n);
            energy += s * s;
            peak = std::max(peak, std::fabs(s));
        }
        // A mean square of 1e-5 is an average level of about 0.003 of full scale.
        EXPECT_GT(energy / n, 1e-5) << w.name << " is silent";
        EXPECT_LE(peak, 1.0f) << w.name << " clips";
    }
}

}  // namespace
}  // namespace furrow
