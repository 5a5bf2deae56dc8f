#pragma once
// One farm animal on the navigation mesh. It roams from random point to random
// point; when the player's tractor comes near, an attacking kind (the bull) turns
// aggressive, charges, plays its attack, runs off to a decoy point and comes back
// again, and a non-attacking kind (cow, sheep, hen) runs to a far point and calms
// down five seconds later. Damage makes it flinch; at no health left it falls
// over with its death sound under a close-up camera and is gone two seconds later.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/nav/navigation.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class AnimPlayer;
class Game_Controller;
class NavAgent;

class Animal_AI : public Component {
public:
    enum class enemyStatus : int {
        none = 0,
        idle = 1,
        petroling = 2,
        chasing = 3,
        attacking = 4,
        fake_chasing = 5,
        fake_attacking = 6,
        hiding = 7,
        death = 8,
        fake_petroling = 9,
    };
    enum class enemyMode : int { none = 0, happy = 1, aggressive = 2 };
    enum class enemyType : int { none = 0, attacking = 1, non_attacking = 2 };

    // A point search gives up after this many tries and keeps the animal where it is.
    static constexpr int kMaxSearchTries = 30;

    // A circle on the ground where the player has to be (a task circle, the ride spot,
    // the tug-of-war arena): an animal never stands, roams or flees into one. The played
    // level's circles are taken afresh each frame; `keepOut` holds any more.
    struct KeepOut {
        Vec3 centre;
        float radius = 0;
    };
    std::vector<KeepOut> keepOut;
    bool inKeepOut(Vec3 p) const;
    // p, or when it is in a keep-out circle the nearest point clear of them all on the
    // side of `side`.
    Vec3 outsideKeepOut(Vec3 p, Vec3 side) const;

    // The animal's own random source, started afresh from this, its name and where it
    // stands when it starts, so a level plays the same wherever it comes in a run.
    std::uint64_t seed = 1;

    float health = 100;
    float attacking_Dist = 2.5f;
    float basic_speed = 1.2f;
    float player_chase_speed = 4.5f;
    float fake_chase_speed = 3.5f;
    float walkRadius = 10;
    float alert_Threshold = 15;
    float speed = 0;

    AnimPlayer* ref_anim = nullptr;
    Object* ref_default_Pt = nullptr;
    Vec3 current_Target;
    NavAgent* ref_agent = nullptr;
    bool can_Move = true;

    enemyStatus ref_enemyStatus = enemyStatus::idle;
    enemyMode ref_enemyMode = enemyMode::happy;
    enemyType ref_enemyType = enemyType::non_attacking;

    ClipRef ref_death_Sound;
    ClipRef ref_attacking_Sound;
    bool soundisplayed = false;
    bool is_Alert = false;

    NavHit hit;
    NavPath path;
    Vec3 finalPosition;
    bool isvalidPath = false;
    bool is_Died = false;

    Ref<Object> effect_camera;
    Ref<Object> spine;
    // The tracked tractor; taken from the player manager before the first frame when unset.
    Ref<Object> player;
    float dist = 0;

    // Entry points for weapons and hazards.
    // Takes `Damage` health points off: at 0 or below the animal dies, else it is alerted as if shot.
    void ApplyDamage(int Damage);
    void alert_Enemy(bool via_shoot);
    void emeyDied();
    void emeyDied(Object* arrow, Object* blood);

    // Called by name after a delay.
    void fake_Target();
    void hulk_Mode();
    void chase_target_Again();
    void be_Cool_nonAttackingAnimal();
    void changestatus();

    void Target_nonAttacking();
    void Move_Towards_Target();
    void playattacksound();
    // A random walkable point near the animal: roam points lie closer than decoy points.
    Vec3 roamPoint();
    Vec3 decoyPoint();

    void awake() override;
    void start() override;
    void update() override;
    // Stands clear again after the rest of the frame: circles switched on later in it (a
    // task's zone shown again) are left at once.
    void lateUpdate() override;

    static void describe(ClassBuilder<Animal_AI>& c);

    // Shoves the animal out of whatever solid it stands in (a vehicle driving into it):
    // it steps aside on the ground and is never drawn inside one. True when it moved.
    bool keepClear();
    // Stands the animal on its feet, keeping its heading, whatever tilted it.
    void standUpright();
    // Moves the animal out of a keep-out circle it stands in, to just past its edge.
    bool leaveKeepOut();
    // Out of the keep-out circles and the solids both: when leaving a solid puts it back
    // in a circle (a tractor driving into one), or one push does not free it, the
    // nearest point clear of all.
    void standClear();

private:
    void evaluate();
    bool withinReach(Vec3 p) const;
    Vec3 ownPosition() const;
    // A reachable point near the animal, offset by whole metres drawn from [xLo, xHi) and [zLo, zHi).
    Vec3 searchPoint(int xLo, int xHi, int zLo, int zHi);
    void dieNow();
    Task dieWithAttachments(Ref<Object> arrow, Ref<Object> blood);
    void playClip(const char* name, bool fade = false);
    // The game registry of this engine, looked up on first use.
    Game_Controller* registry();

    InstanceRef<Game_Controller> registry_;
    std::string lastFault_;
    bool touchingPlayer_ = false;  // last update it was shoved by the tractor it watches
    std::vector<KeepOut> levelCircles_;
    SeededRandom random_;
};

// The played level's keep-out circles: the circles of its tasks still to do (the ride
// spot, the tool and task zones, the loading spot, the market; the one in hand too,
// while its zone is hidden), the tractor's start until the first task is done, and
// the tug-of-war arena.
std::vector<Animal_AI::KeepOut> levelKeepOut(const Game_Controller* gc);
// The same for the running engine's registry.
std::vector<Animal_AI::KeepOut> levelKeepOut();

template <>
struct EnumNames<Animal_AI::enemyStatus> {
    static const std::vector<std::pair<Animal_AI::enemyStatus, const char*>>& list();
};
template <>
struct EnumNames<Animal_AI::enemyMode> {
    static const std::vector<std::pair<Animal_AI::enemyMode, const char*>>& list();
};
template <>
struct EnumNames<Animal_AI::enemyType> {
    static const std::vector<std::pair<Animal_AI::enemyType, const char*>>& list();
};

}  // namespace furrow
