// The real gameplay scene from the game's content folder, played headless.
//
//   BM_GameplayLoad        Scenes::loadNow of the gameplay scene plus its first frame, in which
//                          the components start and route guidance builds the navigation mesh
//   BM_GameplayLoadAsync   the same scene through loadAsync, as the loading screen asks for it,
//                          frames run until it is active, plus the first frame after it
//   BM_LevelFrame          every Engine::frame of one level of modes 1-3 as the level bot plays
//                          it to its win (one run per level), median and 95th percentile
//   BM_GameplayDriveFrame  one Engine::frame of mode 2 level 5 (timed, three tasks) with the
//                          trolley hitched, driven towards the silo by the bot's steering
//   BM_HerdFrame           the same drive with 50 farm animals on the navigation mesh along the
//                          way, roaming, fleeing from and charging at the tractor

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "animals/animal_ai.h"
#include "app/classes/game_classes.h"
#include "app/runner/autoplay.h"
#include "app/runner/script/script.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"
#include "platform/nav/random.h"
#include "platform/scene/scenes.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 1.0 / 60.0;

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-play-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        path = pattern;
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

struct Game {
    DataFolder data;
    std::unique_ptr<Engine> engine;

    Game() {
        static const bool registered = (registerGameClasses(), true);
        (void)registered;
        EngineConfig c;
        c.contentDir = FURROW_BENCH_CONTENT_DIR;
        c.dataDir = data.path;
        c.echoLog = false;
        engine = std::make_unique<Engine>(c);
        if (!engine->scenes().readBuildList()) throw std::runtime_error("no build list in the content");
    }

    void run(const std::string& script, const char* label) {
        std::ostringstream out;
        ScriptRunner runner(*engine, out, kStep);
        ScriptResult r = runner.runText(script, label);
        if (!r.ok) throw std::runtime_error(r.message + "\n" + out.str());
    }
};

const char* const kChooseLevel = R"(set-int TotalCoinsEarned 1000
set-int CurrentMode 2
set-int SelectedLevel 4
set-int TotalLevelsUnlockedMode2 4
set-field Game_Controller Mode Mode_2
set-field Game_Controller totalUnlockedLevelsPref TotalLevelsUnlockedMode2
)";

// Mode 2 level 5 up to the trolley being hitched and its last task shown, with the
// controls alone, as its scenario plays it.
const char* const kToTheTrolley = R"(load Gameplay
wait-frames 1
expect-active "Levels/Mode2Levels/Level 5"
wait-real 2.5
wait 1
press Canvas/InstructionManager/InstructionPanel/CloseButton
drive-to "Levels/Mode2Levels/Level 5/Tasks/Task 0" 90
wait-until-active Canvas/VehicleButtons/ReleaseButton 10
press Canvas/VehicleButtons/ReleaseButton
wait 3
wait-real 2.5
press Canvas/InstructionManager/InstructionPanel/CloseButton
drive-to "Levels/Mode2Levels/Level 5/Tasks/Task 1" 90
wait-until-active Canvas/VehicleButtons/AttachButton 10
press Canvas/VehicleButtons/AttachButton
wait 3
wait-real 2.5
expect-text Canvas/InstructionManager/InstructionPanel/Text "Trolley on. Take it to the silo and park in the green circle before time runs out."
press Canvas/InstructionManager/InstructionPanel/CloseButton
expect-active Canvas/TimeBar
)";

const char* const kSilo = "Levels/Mode2Levels/Level 5/Tasks/Task 2";

std::size_t countTree(const Object& o) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.childCount(); ++i) n += countTree(*o.child(i));
    return n;
}

std::size_t objectCount(Engine& e) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < e.rootCount(); ++i) n += countTree(*e.root(i));
    return n;
}

// Between loads: a small scene whose components start nothing.
const SceneEntry& quietScene(Engine& e) {
    const SceneEntry* s = e.scenes().lookup("Profile");
    if (!s) throw std::runtime_error("no Profile scene");
    return *s;
}

void requireMesh(Engine& e) {
    if (!navigationOf(e).lastBuild().built) throw std::runtime_error("the navigation mesh was not built");
}

void BM_GameplayLoad(benchmark::State& state) {
    Game g;
    g.run(kChooseLevel, "choose level");
    g.engine->scenes().loadNow(quietScene(*g.engine));
    g.engine->frame(kStep);
    const SceneEntry* entry = g.engine->scenes().lookup("Gameplay");
    if (!entry) throw std::runtime_error("no Gameplay scene");
    double navMs = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        if (!g.engine->scenes().loadNow(*entry)) throw std::runtime_error("the gameplay scene was refused");
        g.engine->frame(kStep);
        state.PauseTiming();
        requireMesh(*g.engine);
        navMs += navigationOf(*g.engine).lastBuild().milliseconds;
        objects = objectCount(*g.engine);
        // Back to an empty scene, so every load builds the whole scene again.
        g.engine->scenes().loadNow(quietScene(*g.engine));
        g.engine->frame(kStep);
        state.ResumeTiming();
    }
    state.counters["nav_ms"] = navMs / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_GameplayLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GameplayLoadAsync(benchmark::State& state) {
    Game g;
    g.run(kChooseLevel, "choose level");
    g.engine->scenes().loadNow(quietScene(*g.engine));
    g.engine->frame(kStep);
    int frames = 0;
    for (auto _ : state) {
        std::shared_ptr<AsyncLoad> load = g.engine->scenes().loadAsync("Gameplay");
        frames = 0;
        while (!load->isDone()) {
            g.engine->frame(kStep);
            ++frames;
        }
        g.engine->frame(kStep);
        state.PauseTiming();
        if (load->failed() || g.engine->scenes().activeName() != "Gameplay")
            throw std::runtime_error("the gameplay scene did not load");
        requireMesh(*g.engine);
        g.engine->scenes().loadNow(quietScene(*g.engine));
        g.engine->frame(kStep);
        state.ResumeTiming();
    }
    state.counters["load_frames"] = frames;
}
BENCHMARK(BM_GameplayLoadAsync)->Unit(benchmark::kMillisecond)->Iterations(10);

// A game at the last task with the trolley hitched; rebuilt when the tractor nears the silo.
struct Drive {
    std::unique_ptr<Game> game;
    Object* target = nullptr;

    void reset() {
        game = std::make_unique<Game>();
        game->run(kChooseLevel, "choose level");
        game->run(kToTheTrolley, "to the trolley");
        target = game->engine->find(kSilo);
        if (!target) throw std::runtime_error("no silo zone");
    }

    VehicleController* vehicle() {
        VehicleController* v = vehicleKitOf(*game->engine).activeVehicle();
        if (!v || !v->activeAndEnabled()) throw std::runtime_error("the tractor is not being driven");
        return v;
    }

    // The steering of drive-to; false when the tractor is close to the silo zone.
    bool steer() {
        VehicleController* c = vehicle();
        Vec3 pos = c->object().position();
        Vec3 to = target->position() - pos;
        to.y = 0;
        float dist = to.length();
        if (dist < 14) return false;
        Vec3 f = c->object().forward();
        f.y = 0;
        f = f.length() > 1e-4f ? f.normalized() : Vec3::forward();
        Vec3 d = to * (1 / dist);
        Vec3 right{f.z, 0, -f.x};
        float angle = std::atan2(dot(d, right), dot(d, f)) * 57.2958f;
        Input& in = game->engine->input();
        in.setAxis("Horizontal", std::fabs(angle) < 4 ? 0.f : (angle > 0 ? 1.f : -1.f));
        float wanted = std::fabs(angle) > 35 ? 4.f : 9.f;
        float speed = c->speed();
        in.setAxis("Vertical", speed > wanted + 1.5f ? -1.f : (speed < wanted ? 1.f : 0.f));
        return true;
    }
};

void BM_GameplayDriveFrame(benchmark::State& state) {
    Drive drive;
    drive.reset();
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    int resets = 0;
    double speedSum = 0;
    for (auto _ : state) {
        if (!drive.steer()) {
            state.PauseTiming();
            drive.reset();
            ++resets;
            drive.steer();
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        drive.game->engine->frame(kStep);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        speedSum += drive.vehicle()->speed();
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p95_us"] = at(0.95);
    state.counters["max_us"] = us.back();
    state.counters["rebuilt"] = resets;
    // Shows the frames were driven, not parked.
    state.counters["speed_mps"] = speedSum / static_cast<double>(us.size());
}
BENCHMARK(BM_GameplayDriveFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Brings the live animals of the game up to `total` with copies of the herd's own (cows,
// sheep, hens and the bull in turn), on the mesh within 30 m of the road from the tractor
// to the silo. Returns the number of animals live.
int fillHerd(Engine& e, Vec3 from, Vec3 to, int total) {
    Object* herd = e.find("Animals");
    if (!herd) throw std::runtime_error("no herd in the gameplay scene");
    std::vector<Object*> kinds;
    for (std::size_t i = 0; i < herd->childCount(); ++i)
        if (herd->child(i)->getComponent<Animal_AI>()) kinds.push_back(herd->child(i));
    if (kinds.empty()) throw std::runtime_error("the herd has no animals");
    Navigation& nav = navigationOf(e);
    SeededRandom rng(11);
    int live = static_cast<int>(e.findAll<Animal_AI>().size());
    for (int i = 0; live < total; ++i) {
        float t = rng.unit();
        Vec3 p = from + (to - from) * t + Vec3{rng.range(-30.f, 30.f), 0, rng.range(-30.f, 30.f)};
        NavHit h = nav.samplePosition(p, 4, 1);
        if (!h.hit) continue;
        Object& copy = e.instantiate(*kinds[static_cast<std::size_t>(i) % kinds.size()]);
        copy.setPosition(h.position);
        // A copy takes its original's state of the moment: start each calm, as the scene places it.
        if (auto* ai = copy.getComponent<Animal_AI>()) {
            bool bull = ai->ref_enemyType == Animal_AI::enemyType::attacking;
            ai->ref_enemyStatus = bull ? Animal_AI::enemyStatus::petroling : Animal_AI::enemyStatus::idle;
            ai->ref_enemyMode = Animal_AI::enemyMode::happy;
            ai->is_Alert = false;
            ai->can_Move = true;
            ai->current_Target = h.position;
        }
        copy.setActive(true);
        ++live;
    }
    return live;
}

void BM_HerdFrame(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    Drive drive;
    auto reset = [&] {
        drive.reset();
        Vec3 from = drive.vehicle()->object().position();
        fillHerd(*drive.game->engine, from, drive.target->position(), total);
        // The animals' first second (everything counts as near) and their start-up are not the
        // steady frame measured here.
        for (int i = 0; i < 60; ++i) {
            drive.steer();
            drive.game->engine->frame(kStep);
        }
    };
    reset();
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    int resets = 0, alerted = 0, seen = 0;
    double walking = 0;
    for (auto _ : state) {
        if (!drive.steer()) {
            state.PauseTiming();
            reset();
            ++resets;
            drive.steer();
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        drive.game->engine->frame(kStep);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (us.size() % 100 == 0) {
            state.PauseTiming();
            for (Animal_AI* a : drive.game->engine->findAll<Animal_AI>())
                if (a->ref_agent) walking += a->ref_agent->velocity().length() > 0.1f;
            state.ResumeTiming();
        }
    }
    for (Animal_AI* a : drive.game->engine->findAll<Animal_AI>()) {
        ++seen;
        if (a->ref_enemyMode == Animal_AI::enemyMode::aggressive) ++alerted;
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p95_us"] = at(0.95);
    state.counters["max_us"] = us.back();
    state.counters["rebuilt"] = resets;
    // Shows the animals were there and some were busy with the tractor at the end.
    state.counters["animals"] = seen;
    state.counters["aggressive"] = alerted;
    // Animals on the move in a frame, on average over every hundredth frame.
    state.counters["walking"] = walking / std::max<double>(1, static_cast<double>(us.size() / 100));
}
BENCHMARK(BM_HerdFrame)->Arg(50)->ArgName("animals")->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Every frame of one level as the bot plays it from its first dialogue to its win: walking,
// driving with tools, the fork lifter, the zones. Only Engine::frame is timed, not the bot's
// look at the screen. The busiest level is the one with the highest median.
void BM_LevelFrame(benchmark::State& state) {
    LevelChoice choice{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    std::vector<double> us;
    bool won = false;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        game.run("set-int TotalCoinsEarned 1000\n", "coins for the seed shop");
        std::ostringstream out;
        LevelBot bot(*game.engine, choice, out);
        std::string error;
        if (!bot.begin(error)) throw std::runtime_error(error);
        state.ResumeTiming();
        while (bot.step()) {
            auto t0 = Clock::now();
            game.engine->frame(kStep);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        won = bot.outcome().won;
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p95_us"] = at(0.95);
    state.counters["frames"] = static_cast<double>(us.size());
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->ArgNames({"mode", "level"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The open world's levels: the loading screen, the cut scene's camera flight, the drive.
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{4}, {1, 2, 3, 4, 5, 6}})
    ->ArgNames({"mode", "level"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
