// Navigation costs on a 400 m x 400 m farm level: a ground block, two roads,
// 40 buildings and 60 fence segments, laid out from a fixed seed.
//
//   BM_NavBuild400m/T    building the whole mesh with T worker threads (0: one per core)
//   BM_NavPathAcross     one path query from the west edge to the east edge
//   BM_NavCrowd50        one engine frame with 50 walking agents

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"
#include "platform/nav/random.h"

namespace {

using namespace furrow;

// Sets up the same level in a fresh engine for each benchmark, then times one part of navigation
// on it. buildLevel only creates surface and obstacle objects; the mesh comes from a later
// rebuild() call. The build benchmark times that call itself, while the path and crowd benchmarks
// make it once before their timed loops, because they pick their points from the mesh. kHalf is
// half the side of the ground, so the level spans -200 to 200 in x and z.
constexpr float kHalf = 200.0f;

std::unique_ptr<Engine> quietEngine() {
    EngineConfig c;
    c.contentDir = "/nonexistent";
    c.dataDir = "/tmp/furrow-nav-bench";
    c.echoLog = false;
    return std::make_unique<Engine>(c);
}

// Takes the centre of the upper face and lowers the object by half the height. A road with its top
// at 0.05 and height 0.4 is centred at y = -0.15, so it stands 5 cm proud of the ground, whose top
// is at 0.
void addSurface(Engine& e, Vec3 top, Vec3 size, int area) {
    Object& o = e.createObject("Surface");
    o.setPosition(top - Vec3{0, size.y * 0.5f, 0});
    auto& s = o.addComponent<NavSurface>();
    s.size = size;
    s.area = area;
}

// The counterpart of addSurface: foot is the centre of the bottom face, so the object is raised by
// half its height. Yaw turns it about the vertical axis and leaves the foot in place.
void addObstacle(Engine& e, Vec3 foot, Vec3 size, float yaw) {
    Object& o = e.createObject("Obstacle");
    o.setPosition(foot + Vec3{0, size.y * 0.5f, 0});
    o.setRotation(Quat::euler(0, yaw, 0));
    o.addComponent<NavObstacle>().size = size;
}

// The level: the same every run.
void buildLevel(Engine& e) {
    SeededRandom rng(2024);
    addSurface(e, {0, 0, 0}, {2 * kHalf, 1, 2 * kHalf}, 0);
    addSurface(e, {0, 0.05f, -60}, {2 * kHalf, 0.4f, 8}, 1);  // east-west road
    addSurface(e, {40, 0.05f, 0}, {8, 0.4f, 2 * kHalf}, 1);   // north-south road
    for (int i = 0; i < 40; ++i) {
        // All draws share one generator, and braces evaluate left to right. Adding, removing or
        // reordering a draw moves everything laid out after it and makes timings incomparable with
        // earlier runs.
        Vec3 foot{rng.range(-180.f, 180.f), 0, rng.range(-180.f, 180.f)};
        Vec3 size{rng.range(8.f, 20.f), rng.range(4.f, 10.f), rng.range(8.f, 20.f)};
        addObstacle(e, foot, size, rng.range(0.f, 90.f));
    }
    for (int i = 0; i < 60; ++i) {
        Vec3 foot{rng.range(-190.f, 190.f), 0, rng.range(-190.f, 190.f)};
        addObstacle(e, foot, {rng.range(10.f, 30.f), 1.2f, 0.15f}, rng.range(0.f, 180.f));
    }
}

void BM_NavBuild400m(benchmark::State& state) {
    auto engine = quietEngine();
    buildLevel(*engine);
    Navigation& nav = navigationOf(*engine);
    NavBuildSettings s = nav.settings();
    s.threads = static_cast<int>(state.range(0));
    nav.setSettings(s);
    for (auto _ : state) {
        if (!nav.rebuild()) state.SkipWithError("no mesh");
    }
    // These describe the last build only; they are not summed over the iterations.
    state.counters["tiles"] = nav.lastBuild().tiles;
    state.counters["polygons"] = nav.lastBuild().polygons;
    state.counters["threads"] = nav.lastBuild().threads;
}
// Wall time is the measure here because work done on worker threads does not show in the main
// thread's CPU time.
BENCHMARK(BM_NavBuild400m)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start and end points on the mesh near the west and east edges.
std::vector<std::pair<Vec3, Vec3>> crossings(Navigation& nav, int count) {
    SeededRandom rng(99);
    std::vector<std::pair<Vec3, Vec3>> out;
    // A pair is kept only if both ends hit, so the loop ends only when the mesh reaches both
    // edges. Call it after a successful rebuild.
    while (static_cast<int>(out.size()) < count) {
        NavHit a = nav.samplePosition({-190, 0, rng.range(-190.f, 190.f)}, 5);
        NavHit b = nav.samplePosition({190, 0, rng.range(-190.f, 190.f)}, 5);
        if (a.hit && b.hit) out.emplace_back(a.position, b.position);
    }
    return out;
}

void BM_NavPathAcross(benchmark::State& state) {
    auto engine = quietEngine();
    buildLevel(*engine);
    Navigation& nav = navigationOf(*engine);
    if (!nav.rebuild()) {
        state.SkipWithError("no mesh");
        return;
    }
    auto pairs = crossings(nav, 64);
    NavPath path;
    std::size_t i = 0, complete = 0, corners = 0;
    for (auto _ : state) {
        // Cycles through the prepared pairs: with 64 of them, query 64 uses pair 0 again.
        auto& [from, to] = pairs[i++ % pairs.size()];
        if (nav.findPath(from, to, path) == NavPathStatus::Complete) ++complete;
        corners += path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    if (complete == 0) state.SkipWithError("no path was complete");
    // A share from 0 to 1: 48 complete paths in 64 queries give 0.75.
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavPathAcross)->Unit(benchmark::kMicrosecond);

void BM_NavCrowd50(benchmark::State& state) {
    auto engine = quietEngine();
    buildLevel(*engine);
    Navigation& nav = navigationOf(*engine);
    if (!nav.rebuild()) {
        state.SkipWithError("no mesh");
        return;
    }
    SeededRandom rng(5);
    // Draws points until one lands on the mesh, for both starting places and destinations.
    auto anywhere = [&] {
        for (;;) {
            NavHit h = nav.samplePosition({rng.range(-180.f, 180.f), 0, rng.range(-180.f, 180.f)}, 3);
            if (h.hit) return h.position;
        }
    };
    std::vector<NavAgent*> herd;
    for (int i = 0; i < 50; ++i) {
        Object& o = engine->createObject("Animal");
        o.setPosition(anywhere());
        herd.push_back(&o.addComponent<NavAgent>());
    }
    engine->runFrames(1);
    for (NavAgent* a : herd) a->setDestination(anywhere());
    engine->runFrames(30);  // past the first path searches
    std::size_t walking = 0;
    for (auto _ : state) {
        engine->frame(1.0 / 60.0);
        for (NavAgent* a : herd) {
            // New destinations keep the herd walking however long the run lasts. Picking them is
            // part of the timed work.
            if (a->arrived()) a->setDestination(anywhere());
            // The comparison adds 0 or 1 per agent, so the counter below is the mean number
            // walking per frame, at most 50.
            walking += a->velocity().length() > 0.1f;
        }
    }
    state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavCrowd50)->Unit(benchmark::kMicrosecond);

}  // namespace
