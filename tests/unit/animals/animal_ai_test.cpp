// Farm animals: the flight of a timid animal and its calming down, the bull's
// attack cycle with its sound, damage and death, and the faults an animal must
// survive (no point to walk to, no mesh under it, no tractor to watch).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "../support/temp_engine.h"
#include "animals/animal_ai.h"
#include "animals/animal_hazard.h"
#include "app/classes/game_classes.h"
#include "platform/anim/anim_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/scenes.h"
#include "world/player_manager.h"

namespace furrow {
namespace {

using S = Animal_AI::enemyStatus;
using M = Animal_AI::enemyMode;
using K = Animal_AI::enemyType;

class AnimalTest : public testing::TempEngineTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startEngine("furrow-animals-");
    }
    void field(Vec3 center = {}, float size = 240) {
        Object& o = engine().createObject("Ground");
        o.setPosition(center - Vec3{0, 0.5f, 0});
        o.addComponent<NavSurface>().size = {size, 1, size};
    }
    Object& tractor(Vec3 at) {
        Object& t = engine().createObject("Tractor");
        t.setPosition(at);
        return t;
    }
    Animal_AI& animal(K kind, Vec3 at, Object* watched, S status = S::petroling) {
        Object& o = engine().createObject(kind == K::attacking ? "Bull" : "Sheep");
        o.setPosition(at);
        Object& head = engine().createObject("Head", &o);
        auto& anim = o.addComponent<AnimPlayer>();
        auto clip = [&](const char* name, float length, bool loop) {
            anim.clips.push_back(
                {name, length, loop, {{"Head", {{0, {0, 1, 0}, {}}, {length, {0, 1, 0.5f}, {}}}}}});
        };
        clip("walk", 1, true);
        clip("run", 0.5f, true);
        clip("attack", 1, true);
        clip("hit", 0.3f, false);
        clip("death", 1, false);
        (void)head;
        o.addComponent<NavAgent>();
        o.addComponent<AudioSource>();
        auto& a = o.addComponent<Animal_AI>();
        a.ref_enemyType = kind;
        a.ref_enemyStatus = status;
        a.ref_enemyMode = M::happy;
        a.player = watched;
        a.ref_attacking_Sound = AudioLibrary::global().find("bull_snort");
        a.ref_death_Sound = AudioLibrary::global().find("sheep_baa");
        return a;
    }
    int logLines(const std::string& fragment) {
        int n = 0;
        for (auto& l : engine().log().lines())
            if (l.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(AnimalTest, TheSoundsAreMade) {
    for (const char* name : {"bull_snort", "cow_moo", "sheep_baa", "hen_cluck"}) {
        auto clip = AudioLibrary::global().find(name);
        ASSERT_TRUE(clip) << name;
        float loudest = 0;
        for (double t = 0; t < clip->length(); t += 0.001)
            loudest = std::max(loudest, std::fabs(clip->sample(t)));
        EXPECT_GT(loudest, 0.05f) << name << " is silent";
        EXPECT_LE(loudest, 1.0f) << name << " clips";
    }
}

// In the first second every animal counts as near, so a timid one runs at once;
// five seconds after its flight began it walks again, calm, at walking speed.
TEST_F(AnimalTest, ATimidAnimalFleesAndCalmsDownFiveSecondsLater) {
    field();
    Object& t = tractor({80, 0, 80});
    Animal_AI& sheep = animal(K::non_attacking, {0, 0, 0}, &t);
    sheep.fake_chase_speed = 1.0f;  // slow enough not to arrive within the five seconds
    sheep.attacking_Dist = 0.5f;
    engine().runFrames(1);
    EXPECT_EQ(sheep.ref_enemyStatus, S::fake_petroling);
    EXPECT_EQ(sheep.ref_enemyMode, M::aggressive);
    EXPECT_TRUE(sheep.is_Alert);
    EXPECT_FLOAT_EQ(sheep.speed, sheep.fake_chase_speed);
    EXPECT_EQ(sheep.ref_anim->currentClip(), "run");
    ASSERT_GT(distance(sheep.current_Target, sheep.object().position()), 6.0f);
    const Vec3 flightStart = sheep.object().position();

    engine().run(4.8);
    EXPECT_EQ(sheep.ref_enemyStatus, S::fake_petroling);
    EXPECT_GT(distance(sheep.object().position(), flightStart), 2.0f) << "it ran";
    engine().run(0.3);
    EXPECT_EQ(sheep.ref_enemyStatus, S::petroling);
    EXPECT_EQ(sheep.ref_enemyMode, M::happy);
    EXPECT_FALSE(sheep.is_Alert);
    EXPECT_FLOAT_EQ(sheep.speed, sheep.basic_speed);
    EXPECT_EQ(sheep.ref_anim->currentClip(), "walk");
    EXPECT_GT(sheep.dist, sheep.alert_Threshold);
}

TEST_F(AnimalTest, ATimidAnimalStillNearTheTractorRunsAgainAfterCalmingDown) {
    field();
    Object& t = tractor({6, 0, 0});
    Animal_AI& sheep = animal(K::non_attacking, {0, 0, 0}, &t);
    sheep.fake_chase_speed = 0.5f;
    sheep.attacking_Dist = 0.2f;
    engine().runFrames(1);
    ASSERT_EQ(sheep.ref_enemyStatus, S::fake_petroling);
    std::vector<S> seen;
    for (int i = 0; i < 6 * 60; ++i) {
        engine().runFrames(1);
        if (seen.empty() || seen.back() != sheep.ref_enemyStatus) seen.push_back(sheep.ref_enemyStatus);
    }
    ASSERT_LE(sheep.dist, sheep.alert_Threshold);
    // Calmed at five seconds and alerted again within a frame: the flight starts over.
    EXPECT_EQ(sheep.ref_enemyStatus, S::fake_petroling);
    EXPECT_TRUE(sheep.is_Alert);
    EXPECT_TRUE(sheep.isInvoking("be_Cool_nonAttackingAnimal"));
}

// Reach is strictly closer than attacking_Dist: a tractor exactly that far away is
// charged at, not attacked; a hair closer, it is attacked in the same frame.
TEST_F(AnimalTest, ATractorAtExactlyTheAttackingDistanceIsNotInReach) {
    struct Case {
        float gap;
        S expected;
    } cases[] = {{2.5f, S::chasing}, {2.49f, S::attacking}};
    field();
    std::vector<Animal_AI*> bulls;
    std::vector<Object*> tractors;
    float z = -60;         // each pair far from the others
    const float y = 0.1f;  // the height the agents stand at on this field
    for (const Case& c : cases) {
        tractors.push_back(&tractor({c.gap, y, z}));
        bulls.push_back(&animal(K::attacking, {0, y, z}, tractors.back()));
        bulls.back()->attacking_Dist = 2.5f;
        z += 60;
    }
    engine().runFrames(1);
    for (std::size_t i = 0; i < bulls.size(); ++i) {
        SCOPED_TRACE("tractor " + std::to_string(cases[i].gap) + " m away");
        ASSERT_EQ(distance(bulls[i]->object().position(), tractors[i]->position()), cases[i].gap);
        ASSERT_EQ(bulls[i]->ref_enemyMode, M::aggressive) << "alerted in the first second";
        EXPECT_EQ(bulls[i]->ref_enemyStatus, cases[i].expected);
    }
}

// The bull charges, stands four seconds playing its attack (snorting at most
// every three seconds), runs to a decoy point and comes back to charge again.
TEST_F(AnimalTest, TheBullsAttackCycle) {
    field();
    Object& t = tractor({40, 0, 0});
    Animal_AI& bull = animal(K::attacking, {30, 0, 0}, &t);
    bull.player_chase_speed = 5;
    bull.fake_chase_speed = 8;
    auto* source = bull.object().getComponent<AudioSource>();
    struct Change {
        S status;
        double at;
    };
    std::vector<Change> changes;
    int snortsInFirstAttack = -1;
    for (int i = 0; i < 60 * 60; ++i) {
        engine().runFrames(1);
        if (changes.empty() || changes.back().status != bull.ref_enemyStatus)
            changes.push_back({bull.ref_enemyStatus, engine().time().gameTime()});
        if (snortsInFirstAttack < 0 && bull.ref_enemyStatus == S::fake_chasing)
            snortsInFirstAttack = source->playCount();
    }
    ASSERT_GE(changes.size(), 5u);
    EXPECT_EQ(changes[0].status, S::chasing);
    // Find the first attack and what follows it.
    std::size_t a = 0;
    while (a < changes.size() && changes[a].status != S::attacking) ++a;
    ASSERT_LT(a + 3, changes.size());
    EXPECT_EQ(changes[a + 1].status, S::fake_chasing);
    EXPECT_NEAR(changes[a + 1].at - changes[a].at, 4.0, 0.05) << "the attack lasts four seconds";
    EXPECT_EQ(changes[a + 2].status, S::fake_attacking);
    EXPECT_EQ(changes[a + 3].status, S::chasing);
    EXPECT_NEAR(changes[a + 3].at - changes[a + 2].at, 1.0 / 60, 0.02) << "chases again on the next frame";
    bool attackedAgain = false;
    for (std::size_t i = a + 4; i < changes.size(); ++i) attackedAgain |= changes[i].status == S::attacking;
    EXPECT_TRUE(attackedAgain);
    EXPECT_EQ(snortsInFirstAttack, 2) << "at the start and three seconds in";
    EXPECT_EQ(bull.ref_enemyMode, M::aggressive);
    EXPECT_TRUE(bull.is_Alert);
}

// The charge is run at the chase speed, though its target (the tractor) is handed to the
// agent again every frame.
TEST_F(AnimalTest, TheBullChargesAtItsChaseSpeed) {
    field();
    Object& t = tractor({12, 0, 0});
    Animal_AI& bull = animal(K::attacking, {0, 0, 0}, &t);
    bull.player_chase_speed = 5;
    double reached = -1;
    float fastest = 0;
    for (int i = 0; i < 5 * 60 && reached < 0; ++i) {
        engine().runFrames(1);
        fastest = std::max(fastest, bull.ref_agent->velocity().length());
        if (bull.ref_enemyStatus == S::attacking) reached = engine().time().gameTime();
    }
    EXPECT_GT(fastest, 4.5f);
    // 9.5 m to within reach at 5 m/s, with a little to speed up.
    ASSERT_GT(reached, 0) << "never came within reach";
    EXPECT_LT(reached, 2.6);
}

TEST_F(AnimalTest, AnIdleBullThatTurnsAggressiveNeitherChasesNorRoams) {
    field();
    Object& t = tractor({10, 0, 0});
    Animal_AI& bull = animal(K::attacking, {0, 0, 0}, &t, S::idle);
    engine().run(2.0);
    EXPECT_EQ(bull.ref_enemyStatus, S::idle);
    EXPECT_EQ(bull.ref_enemyMode, M::aggressive);
    EXPECT_LT(distance(bull.object().position(), {0, 0, 0}), 0.2f);
}

TEST_F(AnimalTest, DeathPlaysItsClipAndSoundUnderTheCloseUpCameraAndTheAnimalGoesTwoSecondsLater) {
    field();
    Object& t = tractor({100, 0, 0});
    Animal_AI& sheep = animal(K::non_attacking, {0, 0, 0}, &t);
    Object& cam = engine().createObject("DeathCam");
    cam.setPosition({5, 3, 5});
    cam.addComponent<Camera>();
    cam.setActive(false);
    sheep.effect_camera = &cam;
    sheep.health = 30;
    engine().run(1.5);
    Ref<Object> body(&sheep.object());
    auto* source = body->getComponent<AudioSource>();
    const int before = source->playCount();

    sheep.ApplyDamage(10);  // a flinch, not a death
    EXPECT_EQ(sheep.ref_anim->currentClip(), "hit");
    EXPECT_FALSE(sheep.can_Move);
    EXPECT_FLOAT_EQ(sheep.health, 20);
    sheep.ApplyDamage(20);  // exactly what is left
    EXPECT_TRUE(sheep.is_Died);
    EXPECT_EQ(sheep.ref_enemyStatus, S::death);
    EXPECT_EQ(sheep.ref_anim->currentClip(), "death");
    EXPECT_EQ(source->playCount(), before + 1);
    EXPECT_EQ(source->clip, sheep.ref_death_Sound);
    sheep.ApplyDamage(50);
    EXPECT_FLOAT_EQ(sheep.health, 0) << "a dead animal takes no more damage";

    engine().runFrames(1);
    EXPECT_TRUE(cam.activeSelf());
    Vec3 look = (body->position() - cam.position()).normalized();
    EXPECT_GT(dot(cam.forward(), look), 0.99f);
    engine().run(1.8);
    EXPECT_TRUE(body.alive());
    engine().run(0.3);
    EXPECT_FALSE(body.alive()) << "gone two seconds after death";
    engine().run(1.0);  // the flinch's delayed call has nothing left to run on
}

TEST_F(AnimalTest, DeathWithAnArrowLeavesArrowAndBloodBehind) {
    field();
    Object& t = tractor({100, 0, 0});
    Animal_AI& bull = animal(K::attacking, {0, 0, 0}, &t);
    Object& spine = engine().createObject("Spine", &bull.object());
    bull.spine = &spine;
    Object& arrow = engine().createObject("Arrow");
    Object& blood = engine().createObject("Blood");
    engine().run(1.2);
    Ref<Object> body(&bull.object());
    bull.emeyDied(&arrow, &blood);
    EXPECT_EQ(arrow.parent(), &spine);
    EXPECT_EQ(blood.parent(), &spine);
    engine().run(2.1);
    EXPECT_FALSE(body.alive());
    Ref<Object> a(engine().find("Arrow")), b(engine().find("Blood"));
    ASSERT_TRUE(a.alive());
    ASSERT_TRUE(b.alive());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

// A field far from the animal: no point can be reached from where it stands.
TEST_F(AnimalTest, APointSearchWithNoValidPointGivesUpAndKeepsTheAnimalWhereItIs) {
    field({600, 0, 600}, 40);
    Object& t = tractor({100, 0, 0});
    Animal_AI& cow = animal(K::non_attacking, {0, 0, 0}, &t);
    cow.walkRadius = 3;
    engine().runFrames(1);
    ASSERT_TRUE(navigationOf(engine()).hasMesh());
    const Vec3 here = cow.object().position();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(cow.roamPoint(), here);
        EXPECT_EQ(cow.decoyPoint(), here);
    }
    EXPECT_FALSE(cow.isvalidPath);
    EXPECT_EQ(cow.finalPosition, here);
}

TEST_F(AnimalTest, APointSearchOnTheFieldFindsAReachablePoint) {
    field();
    Object& t = tractor({100, 0, 0});
    Animal_AI& cow = animal(K::non_attacking, {0, 0, 0}, &t);
    engine().runFrames(1);
    for (int i = 0; i < 20; ++i) {
        Vec3 p = cow.decoyPoint();
        EXPECT_TRUE(cow.isvalidPath);
        EXPECT_EQ(navigationOf(engine()).findPath(cow.object().position(), p).status,
                  NavPathStatus::Complete);
        EXPECT_LE(std::fabs(p.x), 50 + cow.walkRadius * 2);
    }
}

// With no mesh at all the animal's frame fails; the failure is written once, the
// animal stays put, and its scheduled calm-down still comes.
TEST_F(AnimalTest, AnAnimalWithNoMeshLogsItsFailureOnceAndItsCallbacksStillRun) {
    Object& t = tractor({100, 0, 0});
    Animal_AI& hen = animal(K::non_attacking, {0, 0, 0}, &t);
    Object& other = engine().createObject("Other");
    engine().run(5.2);
    EXPECT_EQ(logLines("not on a navigation mesh"), 1);
    EXPECT_EQ(hen.ref_enemyStatus, S::petroling) << "calmed down five seconds after the flight";
    EXPECT_FALSE(hen.is_Alert);
    EXPECT_TRUE(other.activeInHierarchy());
    EXPECT_EQ(hen.object().position(), Vec3{});
}

TEST_F(AnimalTest, AnAnimalWithNoTractorToWatchLogsOnceAfterTheFirstSecond) {
    field();
    Animal_AI& hen = animal(K::non_attacking, {0, 0, 0}, nullptr);
    engine().run(0.9);
    EXPECT_EQ(logLines("tractor to watch is missing"), 0);
    engine().run(2.0);
    EXPECT_EQ(logLines("tractor to watch is missing"), 1);
    EXPECT_EQ(logLines("Sheep (Animal_AI) update"), 1);
    (void)hen;
}

// Brambles hurt the animals inside them once a second until they die; the
// ones outside are left alone.
TEST_F(AnimalTest, AHazardWearsDownTheAnimalsInsideItUntilTheyDie) {
    field();
    Object& t = tractor({100, 0, 0});
    Object& herd = engine().createObject("Herd");
    Animal_AI& inside = animal(K::non_attacking, {0, 0, 0}, &t);
    Animal_AI& outside = animal(K::non_attacking, {30, 0, 0}, &t);
    inside.object().setParent(&herd);
    outside.object().setParent(&herd);
    for (Animal_AI* a : {&inside, &outside}) {
        a->health = 50;
        // Standing still: an alerted animal would otherwise run out of the patch.
        a->fake_chase_speed = a->player_chase_speed = a->basic_speed = 0;
    }
    Object& brambles = engine().createObject("Brambles");
    auto& hazard = brambles.addComponent<AnimalHazard>();
    hazard.herd = &herd;
    hazard.radius = 4;
    hazard.damage = 20;
    hazard.interval = 1;
    Ref<Object> body(&inside.object());
    engine().run(1.05);
    EXPECT_FLOAT_EQ(inside.health, 30);
    EXPECT_FLOAT_EQ(outside.health, 50);
    engine().run(1.0);
    EXPECT_FLOAT_EQ(inside.health, 10);
    engine().run(1.0);
    EXPECT_TRUE(inside.is_Died);
    EXPECT_EQ(inside.ref_enemyStatus, S::death);
    engine().run(2.1);
    EXPECT_FALSE(body.alive());
    EXPECT_FLOAT_EQ(outside.health, 50);
}

struct TiltCase {
    const char* label;
    Vec3 euler;  // as a spawn on a slope, a clip or a push might leave it
};
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.label;
}

class AnimalTiltTest : public AnimalTest, public ::testing::WithParamInterface<TiltCase> {};

// Whatever tilted it, an animal stands on its feet at its next frame and keeps its heading,
// standing still (nothing walks it upright) or walking.
TEST_P(AnimalTiltTest, ATiltedAnimalStandsUprightFacingTheSameWay) {
    field();
    Object& t = tractor({100, 0, 100});
    for (bool standing : {true, false}) {
        SCOPED_TRACE(standing ? "standing" : "walking");
        Animal_AI& a = animal(K::non_attacking, {standing ? 0.f : 8.f, 0, 0}, &t);
        a.can_Move = !standing;
        a.object().setRotation(Quat::euler(GetParam().euler));
        engine().runFrames(1, 0.02);
        Vec3 up = a.object().up(), forward = a.object().forward();
        EXPECT_GT(up.y, 0.9999f) << GetParam().label;
        if (standing) {
            EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180 / 3.14159265f, GetParam().euler.y, 0.5f)
                << GetParam().label;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tilts, AnimalTiltTest,
                         ::testing::Values(TiltCase{"rolled 45 degrees", {0, 30, 45}},
                                           TiltCase{"pitched 45 degrees", {45, -60, 0}},
                                           TiltCase{"rolled and pitched", {-20, 120, 30}}));

// The farm's own animals in the first level: each has its clips, its cries and a close-up
// camera, watches the tractor in play and sets off across the fields.
class FarmAnimals : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-herd-");
    }
};

TEST_F(FarmAnimals, TheGameplaySceneAnimalsAreCompleteAndRoam) {
    Engine& engine = *engine_;
    const SceneEntry* gameplay = engine.scenes().byName("Gameplay");
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(engine.scenes().loadNow(*gameplay)) << engine.scenes().lastRefusal();
    engine.runFrames(1);
    Object* herd = engine.find("Animals");
    ASSERT_NE(herd, nullptr);
    ASSERT_GT(herd->childCount(), 0u);
    std::vector<std::pair<Ref<Object>, Vec3>> starts;
    bool bull = false, timid = false;
    for (std::size_t i = 0; i < herd->childCount(); ++i) {
        Object* o = herd->child(i);
        SCOPED_TRACE(o->name());
        // The herd also holds the brambles and the hen coop; and the level played (mode 1's
        // first) switches off the members it does not show, which never start.
        auto* ai = o->getComponent<Animal_AI>();
        if (!ai || !o->activeSelf()) continue;
        ASSERT_NE(ai->ref_anim, nullptr);
        for (const char* clip : {"walk", "run", "attack", "hit", "death"})
            EXPECT_TRUE(ai->ref_anim->hasClip(clip)) << clip;
        EXPECT_TRUE(ai->ref_death_Sound);
        EXPECT_TRUE(ai->ref_attacking_Sound);
        ASSERT_TRUE(ai->effect_camera);
        EXPECT_NE(ai->effect_camera->getComponent<Camera>(), nullptr);
        EXPECT_FALSE(ai->effect_camera->activeSelf());
        EXPECT_TRUE(ai->player) << "watches the tractor";
        ASSERT_NE(ai->ref_agent, nullptr);
        EXPECT_TRUE(ai->ref_agent->onMesh());
        // The chase camera sees it (a sphere swept at it from 6 m stops short of its middle);
        // the vehicles' own queries do not.
        const RigidBody* body = o->getComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(body->layer, BodyLayer::Animal);
        Physics& physics = *engine.service<Physics>();
        Vec3 middle = o->position() + Vec3::up() * 0.7f, from = middle + Vec3{6, 0.3f, 0};
        QueryFilter camera;
        camera.hitAnimals = true;
        SweepHit hit;
        ASSERT_TRUE(physics.sweepSphere(from, middle, 0.3f, hit, camera));
        EXPECT_EQ(hit.object, o);
        EXPECT_EQ(physics.solidAt(middle, 0.2f), nullptr);
        // Walking or running again after a clip that lunged, flinched or tipped the body over,
        // the animal's body is back on its feet.
        Object* model = o->find("Model");
        ASSERT_NE(model, nullptr);
        for (const char* tipping : {"attack", "hit", "death"})
            for (const char* moving : {"walk", "run"}) {
                ai->ref_anim->play(tipping);
                ai->ref_anim->advance(0.15f);
                ai->ref_anim->play(moving);
                ai->ref_anim->advance(0.02f);
                EXPECT_GT(model->up().y, 0.9999f) << tipping << " then " << moving;
                EXPECT_LT(model->localPosition().length(), 1e-3f) << tipping << " then " << moving;
            }
        ai->ref_anim->play("walk");
        bull |= ai->ref_enemyType == K::attacking;
        timid |= ai->ref_enemyType == K::non_attacking;
        starts.emplace_back(Ref<Object>(o), o->position());
    }
    EXPECT_TRUE(bull);
    EXPECT_TRUE(timid);
    EXPECT_GE(starts.size(), 4u);
    engine.run(3.0);
    for (auto& [o, at] : starts) {
        ASSERT_TRUE(o.alive());
        EXPECT_GT(distance(o->position(), at), 0.5f) << o->name() << " stood still";
    }
    for (auto& l : engine.log().lines()) EXPECT_EQ(l.text.find("Animal_AI"), std::string::npos) << l.text;
}

// A tractor with a body: a kinematic box 2 m wide and 4 m long, its origin on the ground.
Object& solidTractor(Engine& e, Vec3 at) {
    Object& t = e.createObject("Tractor");
    t.setPosition(at);
    t.addComponent<RigidBody>().isKinematic = true;
    auto& box = t.addComponent<BoxCollider>();
    box.size = {2, 2, 4};
    box.center = {0, 1, 0};
    return t;
}

// Whether a point on the ground lies under the tractor's box.
bool underTractor(const Object& t, Vec3 p) {
    Vec3 local = t.inverseTransformPoint(p);
    return std::fabs(local.x) < 1 && std::fabs(local.z) < 2;
}

struct ShoveCase {
    const char* label;
    K kind;
    Vec3 animalAt;
    Vec3 tractorAt;
    Vec3 tractorVelocity;
    bool notices = true;  // false: it takes no notice of the tractor and grazes on
};

void PrintTo(const ShoveCase& c, std::ostream* os) {
    *os << c.label;
}

class AnimalShoveTest : public AnimalTest, public ::testing::WithParamInterface<ShoveCase> {};

TEST_P(AnimalShoveTest, NeverStandsInsideATractor) {
    const ShoveCase& c = GetParam();
    field();
    Object& t = solidTractor(engine(), c.tractorAt);
    Animal_AI& a = animal(c.kind, c.animalAt, &t);
    a.attacking_Dist = 1.5f;  // the content's reach, nearer than the tractor's ends
    if (!c.notices) {
        a.alert_Threshold = -1;
        a.basic_speed = 0;
    }
    engine().runFrames(1);
    const float ground = a.object().position().y;
    for (int frame = 0; frame < 300; ++frame) {
        t.setPosition(t.position() + c.tractorVelocity * (1.f / 60));
        engine().runFrames(1);
        ASSERT_FALSE(underTractor(t, a.object().position()))
            << c.label << ": frame " << frame << " the animal at " << a.object().position().x << ", "
            << a.object().position().z;
        EXPECT_NEAR(a.object().position().y, ground, 0.05f) << c.label << ": it stays on the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tractors, AnimalShoveTest,
    ::testing::Values(ShoveCase{"a bull charging a parked tractor", K::attacking, {8, 0, 0}, {0, 0, 0}, {}},
                      ShoveCase{"a tractor driving through a grazing sheep",
                                K::non_attacking,
                                {0, 0, 0},
                                {-12, 0, 0.4f},
                                {4, 0, 0},
                                false}));

TEST_F(AnimalTest, ABullPressedAgainstTheTractorItChasesAttacksIt) {
    field();
    Object& t = solidTractor(engine(), {0, 0, 0});
    Animal_AI& bull = animal(K::attacking, {0, 0, 9}, &t);
    bull.attacking_Dist = 1.5f;
    bool attacked = false;
    for (int frame = 0; frame < 600 && !attacked; ++frame) {
        engine().runFrames(1);
        attacked = bull.ref_enemyStatus == S::attacking;
    }
    EXPECT_TRUE(attacked) << "the bull ended " << static_cast<int>(bull.ref_enemyStatus) << " at "
                          << distance(bull.object().position(), t.position()) << " m";
    EXPECT_FALSE(underTractor(t, bull.object().position()));
}

// Keep-out circles: an animal that roams, flees or starts in one is out of it at every
// frame after its first, wherever its random goals fall.
struct KeepOutCase {
    const char* label;
    K kind;
    Vec3 animalAt;
    std::vector<Animal_AI::KeepOut> circles;
    bool tractorNear;       // the tractor parked in the first circle, so the animal flees or charges
    float fieldSize = 240;  // a small field keeps a roaming animal beside its circle
};
std::ostream& operator<<(std::ostream& os, const KeepOutCase& c) {
    return os << c.label;
}

class AnimalKeepOutTest : public AnimalTest, public ::testing::WithParamInterface<KeepOutCase> {};

TEST_P(AnimalKeepOutTest, NeverEndsAFrameInsideAKeepOutCircle) {
    const KeepOutCase& c = GetParam();
    field({}, c.fieldSize);
    Object& t = tractor(c.tractorNear ? c.circles.front().centre : Vec3{100, 0, 100});
    Animal_AI& a = animal(c.kind, c.animalAt, &t);
    a.walkRadius = 6;
    a.keepOut = c.circles;
    auto inside = [&](Vec3 p) {
        for (const auto& k : c.circles)
            if (std::hypot(p.x - k.centre.x, p.z - k.centre.z) < k.radius) return true;
        return false;
    };
    engine().runFrames(1);
    int goalsInside = 0;
    for (int frame = 0; frame < 60 * 240; ++frame) {
        engine().runFrames(1);
        Vec3 p = a.object().position();
        ASSERT_FALSE(inside(p)) << c.label << ": frame " << frame << " at " << p.x << ", " << p.z;
        if (a.ref_enemyStatus == S::petroling && inside(a.current_Target)) ++goalsInside;
    }
    EXPECT_EQ(goalsInside, 0) << c.label << ": frames roaming towards a point inside a circle";
}

INSTANTIATE_TEST_SUITE_P(Circles, AnimalKeepOutTest,
                         ::testing::Values(KeepOutCase{"a cow grazing in a paddock half taken by a circle",
                                                       K::non_attacking,
                                                       {-8, 0, 0},
                                                       {{{5, 0, 0}, 8}},
                                                       false,
                                                       30},
                                           KeepOutCase{"a cow starting in the middle of a circle",
                                                       K::non_attacking,
                                                       {1, 0, 1},
                                                       {{{0, 0, 0}, 6}},
                                                       false},
                                           KeepOutCase{"a cow between two overlapping circles",
                                                       K::non_attacking,
                                                       {0, 0, 0},
                                                       {{{-4, 0, 0}, 5}, {{4, 0, 0}, 5}},
                                                       false},
                                           KeepOutCase{"a sheep fleeing a tractor parked in a circle",
                                                       K::non_attacking,
                                                       {9, 0, 0},
                                                       {{{0, 0, 0}, 6}},
                                                       true},
                                           KeepOutCase{"a bull charging a tractor parked in a circle",
                                                       K::attacking,
                                                       {12, 0, 0},
                                                       {{{0, 0, 0}, 6}},
                                                       true}));

// A tractor driving into a circle through an animal grazing at its edge shoves it
// inwards; the animal ends every frame outside both the circle and the tractor.
struct DriveInCase {
    const char* label;
    float across;  // the sheep's place off the tractor's line, metres
    float speed;   // the tractor's, metres a second
    std::vector<Animal_AI::KeepOut> circles;
};
std::ostream& operator<<(std::ostream& os, const DriveInCase& c) {
    return os << c.label;
}

class AnimalDriveInTest : public AnimalTest, public ::testing::WithParamInterface<DriveInCase> {};

TEST_P(AnimalDriveInTest, IsNeitherInTheCircleNorUnderTheTractor) {
    const DriveInCase& c = GetParam();
    field();
    // From the west along the x axis to the first circle's middle, past a sheep just outside its rim.
    const Animal_AI::KeepOut& target = c.circles.front();
    Object& t = solidTractor(engine(), target.centre + Vec3{-target.radius - 10, 0, 0});
    t.setRotation(Quat::lookRotation({1, 0, 0}));
    Animal_AI& a = animal(K::non_attacking, target.centre + Vec3{-target.radius - 0.6f, 0, c.across}, &t);
    a.alert_Threshold = -1;  // it grazes on, taking no notice
    a.basic_speed = 0;
    a.keepOut = c.circles;
    auto inside = [&](Vec3 p) {
        for (const auto& k : c.circles)
            if (std::hypot(p.x - k.centre.x, p.z - k.centre.z) < k.radius) return true;
        return false;
    };
    engine().runFrames(1);
    while (t.position().x < target.centre.x) {
        t.setPosition(t.position() + Vec3{c.speed / 60, 0, 0});
        engine().runFrames(1);
        Vec3 p = a.object().position();
        ASSERT_FALSE(inside(p)) << "tractor at x " << t.position().x << ": the sheep at " << p.x << ", "
                                << p.z;
        ASSERT_FALSE(underTractor(t, p))
            << "tractor at x " << t.position().x << ": the sheep at " << p.x << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Circles, AnimalDriveInTest,
    ::testing::Values(DriveInCase{"dead ahead, slowly", 0, 3, {{{0, 0, 0}, 6}}},
                      DriveInCase{"dead ahead, fast", 0, 8, {{{0, 0, 0}, 6}}},
                      DriveInCase{"a little to the left", 0.5f, 4, {{{0, 0, 0}, 6}}},
                      DriveInCase{"a little to the right", -0.5f, 4, {{{0, 0, 0}, 6}}},
                      DriveInCase{
                          "between two circles side by side", 0.3f, 4, {{{0, 0, 0}, 6}, {{-6, 0, 9}, 6}}}));

// Its own random source: the same seed walks the same way, whatever else drew numbers before.
TEST_F(AnimalTest, TheSameSeedRoamsTheSameWayWhateverWasDrawnBefore) {
    auto roam = [&](std::uint64_t seed, int drawnBefore) {
        makeEngine();
        field();
        for (int i = 0; i < drawnBefore; ++i) navigationOf(engine()).random().next();
        Object& t = tractor({100, 0, 100});
        Animal_AI& a = animal(K::non_attacking, {0, 0, 0}, &t);
        a.seed = seed;
        engine().runFrames(1);
        std::vector<Vec3> goals;
        for (int i = 0; i < 4; ++i) goals.push_back(a.roamPoint());
        return goals;
    };
    const std::vector<Vec3> first = roam(7, 0);
    for (int drawn : {1, 13}) {
        std::vector<Vec3> again = roam(7, drawn);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_LT(distance(again[i], first[i]), 1e-4f)
                << "goal " << i << " after " << drawn << " numbers drawn";
    }
    const std::vector<Vec3> other = roam(8, 0);
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) differs |= distance(other[i], first[i]) > 0.1f;
    EXPECT_TRUE(differs) << "another seed roams another way";
}

}  // namespace
}  // namespace furrow
