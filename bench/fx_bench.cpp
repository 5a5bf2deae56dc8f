// The particle update: one emitter holding 2,000 particles in the air (confetti
// with gravity, drag and spin) moved on by one 60 Hz frame; and the frame cost of
// emitters that are not playing, which should be next to nothing.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/fx/particle_emitter.h"
#include "platform/platform_classes.h"

namespace {

using namespace furrow;

std::unique_ptr<Engine> quietEngine() {
    registerPlatformClasses();
    EngineConfig config;
    config.echoLog = false;
    return std::make_unique<Engine>(config);
}

ParticleEmitter& addEmitter(Engine& engine, bool play) {
    Object& o = engine.createObject("Confetti");
    o.setActive(false);
    ParticleEmitter& e = o.addComponent<ParticleEmitter>();
    e.playOnEnable = play;
    e.looping = true;
    e.rate = Amount{1000};
    e.lifetime = {2, 2};
    e.speed = {200, 600};
    e.spread = Amount{40};
    e.gravity = {0, -400, 0};
    e.drag = Amount{0.8f};
    e.spin = {90, 360};
    e.sizeOverLife.keys = {1, 1, 0.5f};
    e.colors = {{1, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.85f, 0.2f, 1}};
    e.colorOverLife = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    e.maxParticles = 2000;
    o.setActive(true);
    return e;
}

void BM_ParticleUpdate2000(benchmark::State& state) {
    auto engine = quietEngine();
    ParticleEmitter& e = addEmitter(*engine, true);
    // Two seconds in, births and deaths balance at the cap.
    for (int i = 0; i < 150; ++i) e.advance(1.f / 60.f);
    for (auto _ : state) {
        e.advance(1.f / 60.f);
        benchmark::DoNotOptimize(e.particles().data());
    }
    state.counters["particles"] = static_cast<double>(e.particles().size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(e.particles().size()));
}
BENCHMARK(BM_ParticleUpdate2000);

// A whole engine frame with 50 emitters waiting to be played, against an empty frame.
void BM_FrameWithIdleEmitters(benchmark::State& state) {
    auto engine = quietEngine();
    for (int i = 0; i < state.range(0); ++i) addEmitter(*engine, false);
    for (auto _ : state) engine->frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithIdleEmitters)->Arg(0)->Arg(50);

}  // namespace
