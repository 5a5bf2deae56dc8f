// Every synthesised clip keeps exactly the samples it has: a change to the synthesis
// helpers that alters a single sample of any sound shows here, named by clip.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/classes/game_classes.h"
#include "platform/audio/clip.h"

namespace furrow {
namespace {

// FNV-1a over the bits of every sample at the sound device's 48 kHz.
std::uint64_t samplesHash(const AudioClip& clip) {
    std::uint64_t h = 14695981039346656037ull;
    const double rate = 48000;
    for (long i = 0; static_cast<double>(i) / rate < clip.length(); ++i) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(clip.sample(static_cast<double>(i) / rate));
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::string hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

TEST(GeneratedSoundsTest, EveryClipKeepsItsSamples) {
    registerGameClasses();
    struct Want {
        const char* name;
        const char* hash;
    };
    const Want clips[] = {
        {"menu_music", "37bd72d9ba21b8f9"},   {"gameplay_music", "af1c4e4d1ee9ebfb"},
        {"song_1", "85cdfd816dcfdc05"},       {"song_2", "68170f03c72d325c"},
        {"song_3", "8ad0be14ea2f99c5"},       {"click", "ded5b921880d3df1"},
        {"typing", "3cbf890bd4b376d6"},       {"coin", "ed716957994370d6"},
        {"level_failed", "4591d2cb405dce2b"}, {"level_complete", "43e6902eeb51752d"},
        {"revive_timer", "6dd2ab8f2b55632f"}, {"tractor_engine", "39332fcd4bae160f"},
        {"tractor_horn", "b6d2cf4412e3df74"}, {"tool_rattle", "5926ea779301a7fe"},
        {"bull_snort", "371885fbf281c5a6"},   {"cow_moo", "256c5b1455107f6e"},
        {"sheep_baa", "38215c26fdd5db32"},    {"hen_cluck", "5b63cf29a0b969bb"},
    };
    for (const Want& w : clips) {
        auto clip = AudioLibrary::global().find(w.name);
        ASSERT_NE(clip, nullptr) << w.name;
        EXPECT_EQ(hex(samplesHash(*clip)), w.hash) << w.name << " sounds different";
    }
}

}  // namespace
}  // namespace furrow
