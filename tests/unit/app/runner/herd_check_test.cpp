// The farm's herd on the real levels: whatever the animals' seeds, the bot plays a
// level without an animal in a circle where the player has to be or inside a
// vehicle, and a level's animals walk the same whichever level was played before.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "animals/animal_ai.h"
#include "app/classes/game_classes.h"
#include "app/runner/autoplay.h"
#include "app/runner/herd_check.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class HerdOnTheLevels : public ::testing::Test {
protected:
    void SetUp() override { registerGameClasses(); }
    void TearDown() override {
        engine_.reset();
        for (auto& d : dirs_) fs::remove_all(d);
    }

    Engine& freshEngine() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        for (char& ch : name)
            if (ch == '/') ch = '-';
        fs::path data = fs::temp_directory_path() / ("furrow-herd-" + std::to_string(::getpid()) + "-" +
                                                     name + "-" + std::to_string(dirs_.size()));
        fs::remove_all(data);
        dirs_.push_back(data);
        engine_.reset();
        EngineConfig config;
        config.contentDir = fs::path(FURROW_SOURCE_DIR) / "content";
        config.dataDir = data;
        config.echoLog = false;
        engine_ = std::make_unique<Engine>(config);
        EXPECT_TRUE(engine_->scenes().readBuildList());
        return *engine_;
    }

    // Loads the level as the bot does and runs it untouched for a while.
    void idle(LevelChoice choice, int frames) {
        LevelBot bot(*engine_, choice, log_);
        std::string error;
        ASSERT_TRUE(bot.begin(error, nullptr)) << error;
        engine_->runFrames(frames, 1.0 / 60.0);
    }

    // Where every animal of the level stands, by name.
    std::vector<std::pair<std::string, Vec3>> herd() const {
        std::vector<std::pair<std::string, Vec3>> out;
        for (Animal_AI* a : engine_->findAll<Animal_AI>())
            out.emplace_back(a->object().path(), a->object().position());
        return out;
    }

    std::unique_ptr<Engine> engine_;
    std::vector<fs::path> dirs_;
    std::ostringstream log_;
};

struct SeedCase {
    LevelChoice level;
    std::uint64_t seed;
};
std::ostream& operator<<(std::ostream& os, const SeedCase& c) {
    return os << "level " << c.level.mode << " " << c.level.level << ", seed " << c.seed;
}

class HerdUnderSeeds : public HerdOnTheLevels, public ::testing::WithParamInterface<SeedCase> {};

// The levels where sheep and cows once stood in the task circles, each under several seeds.
TEST_P(HerdUnderSeeds, NoAnimalStandsInACircleOrInsideAVehicle) {
    const SeedCase& c = GetParam();
    Engine& engine = freshEngine();
    LevelBot bot(engine, c.level, log_);
    std::string error;
    ASSERT_TRUE(bot.begin(error, nullptr)) << error;
    // Before the first frame, so every animal starts from it.
    for (Animal_AI* a : engine.findAll<Animal_AI>(true)) a->seed = c.seed;
    HerdCheck check(engine);
    double begun = engine.time().gameTime();
    for (int guard = 0; bot.step() && guard < 200000; ++guard) {
        engine.frame(1.0 / 60.0);
        check.frame(engine.time().gameTime() - begun);
    }
    EXPECT_TRUE(bot.outcome().won) << log_.str();
    EXPECT_EQ(check.framesWrong(), 0u) << check.first();
}

std::vector<SeedCase> seedCases() {
    std::vector<SeedCase> out;
    for (LevelChoice level : {LevelChoice{2, 4}, LevelChoice{2, 5}, LevelChoice{3, 7}})
        for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) out.push_back({level, seed});
    return out;
}
INSTANTIATE_TEST_SUITE_P(Levels, HerdUnderSeeds, ::testing::ValuesIn(seedCases()));

// A level's animals start afresh: after another level they walk as on a fresh start.
// Both levels have a hen coop, which lets a hen out every 12 s.
TEST_F(HerdOnTheLevels, ALevelsAnimalsWalkTheSameWhicheverLevelCameBefore) {
    const int frames = 30 * 60;
    freshEngine();
    idle({2, 4}, frames);
    const auto alone = herd();
    bool henOut = false;
    for (const auto& [path, at] : alone) henOut |= path.rfind("Animals/", 0) != 0;
    ASSERT_TRUE(henOut) << "no hen came out of the coop";

    freshEngine();
    idle({1, 3}, frames);
    idle({2, 4}, frames);
    const auto after = herd();
    ASSERT_EQ(after.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(after[i].first, alone[i].first);
        EXPECT_LT(distance(after[i].second, alone[i].second), 0.01f)
            << alone[i].first << " stands " << distance(after[i].second, alone[i].second)
            << " m from where it stood";
    }
}

// Two levels in a row, as a player goes on: both won with the herd and the camera clear.
TEST_F(HerdOnTheLevels, TwoLevelsInARowAreWonWithTheHerdClear) {
    Engine& engine = freshEngine();
    std::ostringstream out;
    EXPECT_TRUE(autoplayHeadless(engine, {{1, 7}, {2, 4}}, out, 1.0 / 60.0, nullptr, false, nullptr, true))
        << out.str();
    EXPECT_EQ(out.str().find("failed"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace furrow
