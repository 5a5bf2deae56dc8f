/*
 * Drives one animal by a small state machine that runs once per update. The update rights the
 * body, refreshes the level's circles, moves the animal clear of circles and solids, then lets
 * evaluate() pick a status, a speed and a current_Target, which Move_Towards_Target() hands to the
 * navigation agent. Mode and type choose the branch of evaluate(); status says how far the animal
 * is through that branch. Longer steps are ended by delayed calls made by name, which change the
 * same status, speed and can_Move fields between updates. awake() and start() must have run first,
 * since they fetch the animation player and the agent and seed the random source. Once is_Died is
 * set, the movement and mood methods return early, so delayed calls still pending cannot revive
 * the animal.
 */
#include "animals/animal_ai.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game_core/game_controller.h"
#include "platform/anim/anim_player.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"
#include "world/player_manager.h"
#include "world/tool_pick_and_drop.h"

namespace furrow {

using S = Animal_AI::enemyStatus;
using M = Animal_AI::enemyMode;
using K = Animal_AI::enemyType;

// Built on the first call and handed out by reference afterwards. Nothing ties the rows to the
// enum, so a new enumerator needs its own row here.
const std::vector<std::pair<S, const char*>>& EnumNames<S>::list() {
    static const std::vector<std::pair<S, const char*>> n{{S::none, "none"},
                                                          {S::idle, "idle"},
                                                          {S::petroling, "petroling"},
                                                          {S::chasing, "chasing"},
                                                          {S::attacking, "attacking"},
                                                          {S::fake_chasing, "fake_chasing"},
                                                          {S::fake_attacking, "fake_attacking"},
                                                          {S::hiding, "hiding"},
                                                          {S::death, "death"},
                                                          {S::fake_petroling, "fake_petroling"}};
    return n;
}
const std::vector<std::pair<M, const char*>>& EnumNames<M>::list() {
    static const std::vector<std::pair<M, const char*>> n{
        {M::none, "none"}, {M::happy, "happy"}, {M::aggressive, "aggressive"}};
    return n;
}
const std::vector<std::pair<K, const char*>>& EnumNames<K>::list() {
    static const std::vector<std::pair<K, const char*>> n{
        {K::none, "none"}, {K::attacking, "attacking"}, {K::non_attacking, "non_attacking"}};
    return n;
}

// The delayed calls in this class pass method names as strings, spelled as they are here; renaming
// one means changing both places. emeyDied is overloaded, so the cast picks the form without
// arguments.
void Animal_AI::describe(ClassBuilder<Animal_AI>& c) {
    c.field("seed", &Animal_AI::seed)
        .field("health", &Animal_AI::health)
        .field("attacking_Dist", &Animal_AI::attacking_Dist)
        .field("basic_speed", &Animal_AI::basic_speed)
        .field("player_chase_speed", &Animal_AI::player_chase_speed)
        .field("fake_chase_speed", &Animal_AI::fake_chase_speed)
        .field("walkRadius", &Animal_AI::walkRadius)
        .field("alert_Threshold", &Animal_AI::alert_Threshold)
        .field("can_Move", &Animal_AI::can_Move)
        .field("ref_enemyStatus", &Animal_AI::ref_enemyStatus)
        .field("ref_enemyMode", &Animal_AI::ref_enemyMode)
        .field("ref_enemyType", &Animal_AI::ref_enemyType)
        .field("ref_death_Sound", &Animal_AI::ref_death_Sound)
        .field("ref_attacking_Sound", &Animal_AI::ref_attacking_Sound)
        .field("effect_camera", &Animal_AI::effect_camera)
        .field("spine", &Animal_AI::spine)
        .field("player", &Animal_AI::player)
        .method("ApplyDamage", &Animal_AI::ApplyDamage)
        .method("alert_Enemy", &Animal_AI::alert_Enemy)
        .method("emeyDied", static_cast<void (Animal_AI::*)()>(&Animal_AI::emeyDied))
        .method("fake_Target", &Animal_AI::fake_Target)
        .method("hulk_Mode", &Animal_AI::hulk_Mode)
        .method("chase_target_Again", &Animal_AI::chase_target_Again)
        .method("be_Cool_nonAttackingAnimal", &Animal_AI::be_Cool_nonAttackingAnimal)
        .method("changestatus", &Animal_AI::changestatus);
}

// May return null, so callers test the result before using it.
Game_Controller* Animal_AI::registry() {
    if (Game_Controller* gc = registry_.get(engine().instances())) return gc;
    return Game_Controller::Instance();  // the first use loads the asset
}

// ref_anim may stay null; playClip() and evaluate() test it before use.
void Animal_AI::awake() {
    ref_anim = object().getComponentInChildren<AnimPlayer>(true);
}

namespace {
// Mixes the animal's name and its starting place into its seed (FNV-1a over the bytes).
std::uint64_t mixSeed(std::uint64_t seed, const std::string& name, Vec3 at) {
    // The seed goes into the starting value, so two seeds give two different results even for the
    // same name and place.
    std::uint64_t h = 1469598103934665603ull ^ seed;
    // Feeds a value in as eight bytes, lowest first, so one letter of the name takes eight rounds.
    // A coordinate of -1.5 arrives as -150 wrapped to 64 unsigned bits, which is well defined.
    auto add = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
    };
    // Without the cast a character above 127 would be sign-extended where char is signed, and the
    // same name would give another walk on another platform.
    for (char c : name) add(static_cast<unsigned char>(c));
    // Centimetres, so a hen let out a little to one side walks its own way.
    for (float v : {at.x, at.z})
        add(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 100))));
    return h;
}
}  // namespace

void Animal_AI::start() {
    // Has to come before the first point search, or the first draws would not depend on the seed,
    // name and place.
    random_.reseed(mixSeed(seed, object().name(), ownPosition()));
    if (!player) {
        Game_Controller* gc = registry();
        // A tractor set beforehand wins over the manager's. If neither is there, player stays null
        // and evaluate() reports it.
        if (gc && gc->ref_PlayerManager) player = gc->ref_PlayerManager->currentTractor;
    }
    isvalidPath = false;
    // True means the attack sound is ready to play; playattacksound() clears it and changestatus()
    // sets it again.
    soundisplayed = true;
    path = NavPath{};
    ref_agent = object().getComponent<NavAgent>();
    speed = basic_speed;
    playClip("walk");
    ref_default_Pt = &object();
}

Vec3 Animal_AI::ownPosition() const {
    return object().position();
}

// Close enough to attack: within attacking_Dist of the point, or (chasing the tractor,
// whose middle it can never reach) pressed against it.
bool Animal_AI::withinReach(Vec3 p) const {
    if (distance(ownPosition(), p) < attacking_Dist) return true;
    // The contact counts only when p is the tractor's own position, to within a millimetre. Being
    // pushed by the tractor while running to a decoy point therefore does not count as having
    // arrived there.
    return touchingPlayer_ && player && distance(p, player->position()) < 1e-3f;
}

// The contact flag describes this call alone: it is cleared first and set again only if the animal
// is being pushed out of the tractor or one of its children.
bool Animal_AI::keepClear() {
    touchingPlayer_ = false;
    Physics* physics = engine().service<Physics>();
    if (!physics || !ref_agent || is_Died) return false;
    float radius = ref_agent->radius;
    // A capsule cannot be shorter than its two round ends, so a low, wide animal is tested as a
    // ball.
    float height = std::max(ref_agent->height, 2 * radius);
    Vec3 at = ownPosition();
    // Lifted a little off the ground so the ground itself never counts.
    Vec3 centre = at + Vec3::up() * (height / 2 + 0.05f);
    Vec3 push = physics->separateCapsule(centre, radius, height);
    // Only the sideways part is used, so the animal steps aside and does not climb onto what
    // pushes it.
    push.y = 0;
    // Less than a millimetre counts as standing clear.
    if (push.length() < 1e-3f) return false;
    // Asked at the old centre, before the warp, while the animal still overlaps whatever is
    // pushing it.
    if (Object* in = physics->solidAt(centre, radius, {}, 0))
        touchingPlayer_ = player && (in == player.get() || in->isChildOf(player.get()));
    // Two per cent further than needed, so the next test does not find it still touching: a push
    // of 0.5 moves it 0.51.
    ref_agent->warp(at + push * 1.02f);
    return true;
}

namespace {
// Room kept around a task circle's middle or a vehicle's start: the circle itself and
// a tractor with its tool standing in it.
constexpr float kTaskKeepOut = 6.0f;
// The rings searched for the nearest point out of the keep-out circles.
constexpr float kKeepOutStep = 0.5f;
}  // namespace

std::vector<Animal_AI::KeepOut> levelKeepOut() {
    return levelKeepOut(Game_Controller::Instance());
}

// A null registry gives an empty list, and a level object that is switched off adds no circles.
std::vector<Animal_AI::KeepOut> levelKeepOut(const Game_Controller* gc) {
    std::vector<Animal_AI::KeepOut> out;
    if (!gc) return out;
    if (LevelMeta* meta = gc->ref_LevelMeta.get(); meta && meta->object().activeInHierarchy()) {
        // The tasks come in turn: the ones before the checkpoint in hand are done and their
        // circles free; that one (even while its zone is hidden, the tractor in it or a fade
        // playing) and the ones still to come are kept.
        const auto& tasks = meta->levelTaskTriggers;
        // The clamp keeps a negative checkpoint from turning into a huge index. With five tasks
        // and checkpoint 2, tasks 2, 3 and 4 are kept; a checkpoint past the end keeps none.
        std::size_t first = static_cast<std::size_t>(std::max(meta->checkPointnum, 0));
        for (std::size_t i = first; i < tasks.size(); ++i)
            if (Object* t = tasks[i].get()) out.push_back({t->position(), kTaskKeepOut});
        // The tractor's start while the first task is still to do (the farmer walks to it).
        if (Object* t = meta->truckPos.get(); t && first == 0) out.push_back({t->position(), kTaskKeepOut});
    }
    if (LevelMeta_TugOfWar* tug = gc->ref_LevelMeta_TugOfWar.get();
        tug && tug->object().activeInHierarchy()) {
        // Both ends are needed to place the arena; with one missing no circle is added.
        Object* a = tug->playerTractorPos.get();
        Object* b = tug->opponentPos.get();
        if (a && b) {
            // Both tractors and the chain between them.
            Vec3 mid = (a->position() + b->position()) * 0.5f;
            // Tractors 10 apart give a circle of radius 5 + 6 = 11 around their midpoint, so each
            // stands 6 inside its edge.
            out.push_back({mid, distance(a->position(), b->position()) * 0.5f + kTaskKeepOut});
        }
    }
    return out;
}

// Measured flat on the ground, so height does not matter. A point exactly on the edge counts as
// outside.
bool Animal_AI::inKeepOut(Vec3 p) const {
    for (const std::vector<KeepOut>* list : {&keepOut, &levelCircles_})
        for (const KeepOut& k : *list) {
            float dx = p.x - k.centre.x, dz = p.z - k.centre.z;
            if (dx * dx + dz * dz < k.radius * k.radius) return true;
        }
    return false;
}

Vec3 Animal_AI::outsideKeepOut(Vec3 p, Vec3 side) const {
    if (!inKeepOut(p)) return p;
    // Out of each circle it is in along the line from the circle's middle to `side`.
    std::vector<KeepOut> circles = keepOut;
    // One list holds both sources, so a point pushed out of a fixed circle is also checked against
    // the level's own.
    circles.insert(circles.end(), levelCircles_.begin(), levelCircles_.end());
    Vec3 q = p;
    // Leaving one circle can land the point in another, so the pass is repeated, up to four times.
    // Within a pass each circle sees the point as the earlier ones left it.
    for (int round = 0; round < 4 && inKeepOut(q); ++round) {
        for (const KeepOut& k : circles) {
            Vec3 away{side.x - k.centre.x, 0, side.z - k.centre.z};
            if (std::hypot(q.x - k.centre.x, q.z - k.centre.z) >= k.radius) continue;
            float d = away.length();
            // When `side` is at the circle's middle there is no direction to follow, and +x is
            // taken.
            away = d > 1e-3f ? away * (1.f / d) : Vec3{1, 0, 0};
            // Half a metre past the edge: a circle of radius 6 puts the point 6.5 from its middle.
            Vec3 edge = k.centre + away * (k.radius + kKeepOutStep);
            q = {edge.x, p.y, edge.z};
        }
    }
    if (!inKeepOut(q)) return q;
    // Overlapping circles: the nearest point clear of them all, on rings around p.
    for (float r = kKeepOutStep; r < 80; r += kKeepOutStep)
        for (int k = 0; k < 32; ++k) {
            // 32 bearings to a ring, 11.25 degrees apart.
            float a = static_cast<float>(k) * (6.2831853f / 32);
            Vec3 c{p.x + r * std::cos(a), p.y, p.z + r * std::sin(a)};
            if (!inKeepOut(c)) return c;
        }
    // Nothing clear was found on the rings, so the point comes back unchanged and may still lie in
    // a circle.
    return p;
}

// The circles are left first and the solids second, because a vehicle's push can put the animal
// back into a circle. The ring search below runs only if those two steps were not enough.
void Animal_AI::standClear() {
    leaveKeepOut();
    keepClear();
    Physics* physics = engine().service<Physics>();
    const float radius = ref_agent ? ref_agent->radius : 0.5f;
    const float height = ref_agent ? std::max(ref_agent->height, 2 * radius) : 1.0f;
    // The same capsule test as in keepClear(), tried at a place where the animal does not stand
    // yet. Without physics only the circles decide.
    auto clear = [&](Vec3 c) {
        if (inKeepOut(c)) return false;
        Vec3 centre = c + Vec3::up() * (height / 2 + 0.05f);
        return !physics || physics->separateCapsule(centre, radius, height).length() < 1e-3f;
    };
    const Vec3 from = ownPosition();
    if (is_Died || clear(from)) return;
    // Shoved back into a circle, or wedged in a vehicle one push does not free: the
    // nearest point on the mesh clear of the circles and of every solid, on rings around.
    Navigation& nav = navigationOf(engine());
    // Without a mesh the ring points are used as they are, at the animal's present height.
    const bool mesh = nav.hasMesh();
    for (float r = kKeepOutStep; r < 40; r += kKeepOutStep)
        for (int k = 0; k < 32; ++k) {
            float a = static_cast<float>(k) * (6.2831853f / 32);
            Vec3 c{from.x + r * std::cos(a), from.y, from.z + r * std::sin(a)};
            if (mesh) {
                NavHit h =
                    nav.samplePosition(c, kKeepOutStep, ref_agent ? ref_agent->areaMask : kAllNavAreas);
                if (!h.hit) continue;
                // The point moved onto the mesh is the one tested next, since the shift of up to
                // half a metre may have carried it into a circle or a solid.
                c = h.position;
            }
            if (!clear(c)) continue;
            if (ref_agent)
                ref_agent->warp(c);
            else
                object().setPosition(c);
            // The rings grow outward, so the first clear point is on the nearest ring that has
            // one. If the loops run out, the animal stays where it is.
            return;
        }
}

bool Animal_AI::leaveKeepOut() {
    if (is_Died) return false;
    const Vec3 from = ownPosition();
    // Its own place serves as both point and side, so it leaves along its own bearing: 2 east of
    // the middle of a circle of radius 6, it is put 6.5 east.
    Vec3 at = outsideKeepOut(from, from);
    // Equal when it stood in no circle, and also when no way out was found.
    if (at == from) return false;
    if (ref_agent)
        ref_agent->warp(at);
    else
        object().setPosition(at);
    return true;
}

void Animal_AI::standUpright() {
    Object& o = object();
    // The height of the up axis is the cosine of the tilt; this limit lets about a quarter of a
    // degree pass.
    if (o.up().y > 0.99999f) return;
    // The heading: where it faces, or, pitched straight up or down, where its back points.
    Vec3 f = o.forward();
    f.y = 0;
    if (f.length() < 1e-3f) {
        // Nose down, the up axis points along the old heading; nose up, it points against it,
        // hence the change of sign.
        f = o.up() * (o.forward().y > 0 ? -1.f : 1.f);
        f.y = 0;
    }
    // Keeps normalized() from being given a vector of no length.
    if (f.length() < 1e-3f) f = Vec3{0, 0, 1};
    o.setRotation(Quat::lookRotation(f.normalized()));
}

// Does nothing without an animation player, so callers need no test of their own. Only dieNow()
// asks for the blend.
void Animal_AI::playClip(const char* name, bool fade) {
    if (!ref_anim) return;
    if (fade)
        ref_anim->crossFade(name, 0.25f);
    else
        ref_anim->play(name);
}

void Animal_AI::update() {
    try {
        standUpright();
        // Must precede standClear() and evaluate(): both the place it stands in and the goals it
        // picks are tested against these circles.
        levelCircles_ = levelKeepOut(registry());
        standClear();
        evaluate();
        // Reached only when nothing was thrown, so a fault that goes away and comes back is
        // written again.
        lastFault_.clear();
    } catch (const std::exception& e) {
        // The same fault frame after frame is written once.
        if (lastFault_ != e.what()) log().error(describeForLog() + " update: " + e.what());
        lastFault_ = e.what();
    }
}

void Animal_AI::lateUpdate() {
    if (is_Died) return;
    try {
        // The vehicles have moved before the animals' update; only the circles can change since.
        levelCircles_ = levelKeepOut(registry());
        if (inKeepOut(ownPosition())) standClear();
    } catch (const std::exception& e) {
        if (lastFault_ != e.what()) log().error(describeForLog() + " lateUpdate: " + e.what());
        lastFault_ = e.what();
    }
}

void Animal_AI::evaluate() {
    if (ref_enemyStatus == S::death && effect_camera) {
        effect_camera->setActive(true);
        Object* eye = effect_camera.get();
        // The effect camera may be a holder with the real camera below it; then the child is
        // turned and not the holder.
        if (auto* cam = eye->getComponentInChildren<Camera>(true)) eye = &cam->object();
        eye->lookAt(ownPosition());
    }
    if (time().timeSinceSceneLoad() > 1.0) {
        // Caught in update(). The rest of evaluate(), movement included, is skipped for that
        // frame.
        if (!player) throw MissingReference("the tractor to watch is missing");
        dist = distance(ownPosition(), player->position());
    }
    if (dist <= alert_Threshold) alert_Enemy(false);

    if (ref_enemyStatus == S::attacking) {
        if (is_Died) return;
        // While the attack clip runs the animal keeps turning to the tractor, on the flat so that
        // it does not tilt.
        if (ref_anim && ref_anim->isPlaying("attack")) {
            if (player) {
                Vec3 to = player->position() - ownPosition();
                to.y = 0;
                if (to.length() > 1e-4f) object().setRotation(Quat::lookRotation(to.normalized()));
            }
            playattacksound();
        }
    }

    if (ref_enemyMode == M::happy) {
        if (is_Died) return;
        if (ref_enemyStatus == S::idle) {
            ref_enemyStatus = S::petroling;
            current_Target = roamPoint();
        }
        // Closer than 2 counts as arrived. A failed search returns the animal's own place, which
        // is also within 2, so another one is made on the next update.
        if (distance(ownPosition(), current_Target) < 2.0f && ref_enemyStatus == S::petroling)
            current_Target = roamPoint();
    } else if (ref_enemyMode == M::aggressive && ref_enemyType == K::attacking) {
        if (is_Died) return;
        if (ref_enemyStatus == S::petroling) {
            ref_enemyStatus = S::chasing;
            speed = player_chase_speed;
            playClip("run");
        }
        if (ref_enemyStatus == S::chasing)
            current_Target = player.get() ? player->position() : current_Target;
        // The attacking kind goes round in a loop: chasing, attacking, fake_chasing to a decoy
        // point, fake_attacking, then chasing again. Reaching the target moves it on from chasing
        // and from fake_chasing; the delayed calls do the other two steps.
        if (withinReach(current_Target)) {
            if (ref_enemyStatus == S::chasing) {
                if (ref_agent) ref_agent->stop();
                // Holds the animal still until fake_Target() sets it again.
                can_Move = false;
                ref_enemyStatus = S::attacking;
                playClip("attack");
                invoke("fake_Target", 4.0f);
            } else if (ref_enemyStatus == S::fake_chasing) {
                ref_enemyStatus = S::fake_attacking;
                // The status has already changed, so later updates do not queue this call a second
                // time.
                invoke("chase_target_Again", 0.0f);
            }
        }
    } else if (ref_enemyMode == M::aggressive && ref_enemyType == K::non_attacking) {
        if (is_Died) return;
        if (ref_enemyStatus == S::chasing) {
            // Target_nonAttacking() picks a point to flee to only if it finds this status, so it
            // is set before the call. That method then replaces both the status and the speed.
            ref_enemyStatus = S::hiding;
            speed = player_chase_speed;
            Target_nonAttacking();
        }
        // Reached the far point before the delayed calm-down. It is idle and happy at once and can
        // be alerted again; the pending call still restores the walking speed and clip.
        if (withinReach(current_Target) && ref_enemyStatus == S::fake_petroling) {
            ref_enemyStatus = S::idle;
            ref_enemyMode = M::happy;
            is_Alert = false;
        }
    }

    if (health > 0) Move_Towards_Target();
}

// Runs on each update of a living animal, so a moving tractor or a changed circle alters the route
// at once. current_Target itself is left alone, and withinReach() goes on measuring to the real
// goal.
void Animal_AI::Move_Towards_Target() {
    if (is_Died) return;
    if (!ref_agent) throw MissingReference("the animal has no navigation agent");
    if (can_Move && health > 0) {
        if (!ref_agent->onMesh()) throw std::runtime_error("the animal's agent is not on a navigation mesh");
        ref_agent->speed = speed;
        ref_agent->resume();
        // A goal in a keep-out circle (the tractor parked in one) is the circle's edge on this side.
        ref_agent->setDestination(outsideKeepOut(current_Target, ownPosition()));
    } else {
        ref_agent->acceleration = 10;
        ref_agent->speed = 0;
        ref_agent->stop();
        can_Move = false;
    }
}

void Animal_AI::alert_Enemy(bool via_shoot) {
    if (is_Died) return;
    if (!via_shoot) {
        // Nearness alerts the animal once; calming down clears the flag. A hit does not look at
        // the flag, so each one makes it flinch.
        if (is_Alert) return;
        hulk_Mode();
        is_Alert = true;
        return;
    }
    // Stands still for the flinch; the delayed method chosen below lets it move again.
    can_Move = false;
    playClip("hit");
    if (ref_enemyType == K::attacking)
        invoke("fake_Target", 0.5f);
    else
        invoke("hulk_Mode", 0.68f);
    is_Alert = true;
}

// The attacking kind keeps its status, and evaluate() turns petroling into chasing with the run
// clip. The non-attacking kind is set to chasing here, which evaluate() takes as the start of its
// flight.
void Animal_AI::hulk_Mode() {
    if (is_Died) return;
    can_Move = true;
    ref_enemyMode = M::aggressive;
    if (ref_enemyType == K::non_attacking) ref_enemyStatus = S::chasing;
}

void Animal_AI::fake_Target() {
    if (is_Died) return;
    can_Move = true;
    playClip("run");
    // Two uses share this method. After an attack the animal runs off to a decoy point; after a
    // hit in another status it goes for the tractor. A hit during the attack takes the first way.
    if (ref_enemyStatus == S::attacking) {
        ref_enemyStatus = S::fake_chasing;
        if (ref_agent) ref_agent->resume();
        current_Target = decoyPoint();
        speed = fake_chase_speed;
    } else if (ref_enemyStatus != S::death) {
        speed = fake_chase_speed;
        ref_enemyStatus = S::chasing;
        ref_enemyMode = M::aggressive;
        if (player) current_Target = player->position();
    }
}

void Animal_AI::chase_target_Again() {
    if (is_Died) return;
    can_Move = true;
    if (ref_agent) ref_agent->resume();
    playClip("run");
    // Only the end of a decoy run starts a new chase. If a hit has changed the status meanwhile,
    // the target and speed are left as they are.
    if (ref_enemyStatus == S::fake_attacking) {
        ref_enemyStatus = S::chasing;
        speed = player_chase_speed;
        if (player) current_Target = player->position();
    }
}

void Animal_AI::Target_nonAttacking() {
    if (is_Died) return;
    if (ref_enemyStatus == S::hiding) {
        ref_enemyStatus = S::fake_petroling;
        current_Target = decoyPoint();
        speed = fake_chase_speed;
        playClip("run");
    }
    // Comes after five seconds whether or not the far point has been reached.
    invoke("be_Cool_nonAttackingAnimal", 5.0f);
}

void Animal_AI::be_Cool_nonAttackingAnimal() {
    if (is_Died) return;
    speed = basic_speed;
    ref_enemyStatus = S::petroling;
    ref_enemyMode = M::happy;
    playClip("walk");
    // If the tractor is still within alert_Threshold, the next update alerts the animal again.
    is_Alert = false;
}

// Called on every update while the attack clip plays. The flag lets one start through every three
// seconds, and it is used up even when there is no source or clip.
void Animal_AI::playattacksound() {
    if (!soundisplayed) return;
    soundisplayed = false;
    if (auto* src = object().getComponent<AudioSource>(); src && ref_attacking_Sound) {
        src->clip = ref_attacking_Sound;
        src->loop = false;
        src->play();
    }
    invoke("changestatus", 3.0f);
}

void Animal_AI::changestatus() {
    soundisplayed = true;
}

// With a walkRadius of 10, a candidate lies at most 30 away along x and 25 along z before it is
// moved onto the mesh.
Vec3 Animal_AI::roamPoint() {
    return searchPoint(-20, 20, -15, 15);
}
Vec3 Animal_AI::decoyPoint() {
    return searchPoint(-50, 50, -50, 50);
}

// Leaves its outcome in hit, path, isvalidPath and finalPosition as well as in the return value. A
// try counts only if the point is outside the circles and a whole path leads there.
Vec3 Animal_AI::searchPoint(int xLo, int xHi, int zLo, int zHi) {
    Navigation& nav = navigationOf(engine());
    SeededRandom& rnd = random_;
    const Vec3 own = ownPosition();
    Vec3 snapped = own;
    for (int attempt = 0; attempt < kMaxSearchTries; ++attempt) {
        Vec3 ball;
        // Draws from the cube until a point falls inside the unit ball, which spreads the offsets
        // evenly through the ball and not towards the cube's corners.
        do {
            ball = {rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)};
        } while (dot(ball, ball) > 1.0f);
        float ox = static_cast<float>(rnd.range(xLo, xHi));
        float oz = static_cast<float>(rnd.range(zLo, zHi));
        Vec3 candidate = own + ball * walkRadius + Vec3{ox, 0, oz};
        hit = nav.samplePosition(candidate, walkRadius, 1);
        // An infinite coordinate is treated as no point found, and the animal's own place stands
        // in for it.
        snapped = std::isinf(hit.position.x) || std::isinf(hit.position.y) || std::isinf(hit.position.z)
                      ? own
                      : hit.position;
        // Its own place is let through even inside a circle, since that means staying put; moving
        // out is standClear()'s work.
        if (snapped != own && inKeepOut(snapped)) {
            isvalidPath = false;
            continue;
        }
        // Without a mesh the query itself fails: the last verdict stands.
        if (!nav.hasMesh()) break;
        NavPathStatus status =
            nav.findPath(own, snapped, path, ref_agent ? ref_agent->areaMask : kAllNavAreas);
        // A path that gets only part of the way is refused and another point is drawn.
        if (status == NavPathStatus::Complete) {
            isvalidPath = true;
            finalPosition = snapped;
            break;
        }
        isvalidPath = false;
    }
    Vec3 result = isvalidPath ? snapped : own;
    finalPosition = result;
    return result;
}

// Exactly 0 health is death. From 100, three hits of 40 leave 60, 20 and -20: the first two alert
// the animal and the third kills it.
void Animal_AI::ApplyDamage(int Damage) {
    if (is_Died || ref_enemyStatus == S::death) return;
    health -= static_cast<float>(Damage);
    if (health <= 0)
        emeyDied();
    else
        alert_Enemy(true);
}

// The part both ways of dying share. is_Died is left to the callers, which set it before coming
// here. The death sound takes over the source that the attack sound uses.
void Animal_AI::dieNow() {
    can_Move = false;
    ref_enemyStatus = S::death;
    if (ref_agent) ref_agent->stop();
    playClip("death", true);
    if (auto* src = object().getComponent<AudioSource>(); src && ref_death_Sound) {
        src->clip = ref_death_Sound;
        src->loop = false;
        src->play();
    }
}

void Animal_AI::emeyDied() {
    is_Died = true;
    // A second death call stops here, so the removal is scheduled once.
    if (ref_enemyStatus == S::death) return;
    dieNow();
    callLater(Clock::Scaled, 2.0f, [this] { engine().destroy(object()); });
}

void Animal_AI::emeyDied(Object* arrow, Object* blood) {
    // Done before the test for an earlier death, so an arrow that hits a falling body still goes
    // along with it.
    if (spine) {
        if (arrow) arrow->setParent(spine.get(), true);
        if (blood) blood->setParent(spine.get(), true);
    }
    is_Died = true;
    if (ref_enemyStatus == S::death) return;
    dieNow();
    startSequence(dieWithAttachments(Ref<Object>(arrow), Ref<Object>(blood)));
}

// The references are taken by value, so they live in the coroutine across the wait and can be
// tested again after it, when either object may be gone.
Task Animal_AI::dieWithAttachments(Ref<Object> arrow, Ref<Object> blood) {
    co_await Seconds{2.0};
    // Both are taken off the spine before the animal is destroyed, so they are no longer part of
    // its tree. The arrow is also switched off; the blood stays as it is.
    if (blood) blood->setParent(nullptr, true);
    if (arrow) {
        arrow->setParent(nullptr, true);
        arrow->setActive(false);
    }
    engine().destroy(object());
}

}  // namespace furrow
