// Scene objects: paths, activity, hierarchy, transforms, copies, references,
// scene-load survival and searches.

#include <gtest/gtest.h>

#include "platform/scene/class_registry.h"
#include "recorder.h"

namespace furrow::coretest {
namespace {

using Strings = std::vector<std::string>;

// Builds small scenes in an engine and checks how objects behave: lookup by path, activity, poses,
// reparenting, copying, references that notice destruction, scene loads and searches. Two
// components serve as probes, one carrying an id and the other holding references, and both note
// in awake() what they can see at that moment. The base fixture registers them before the first
// body runs, which instantiate() needs because it copies the fields named in describe() and leaves
// unregistered classes out. destroy() takes effect at the end of the next step, so its checks
// stand on both sides of a step.
class CoreTestMarker : public Component {
public:
    int id = 0;
    // -1 means awake() has not run. The field is left out of describe(), so a copy starts at -1
    // and does not take over the original's value.
    int idSeenInAwake = -1;
    // On an active object awake() runs inside addComponent(), before the caller can set id, so a
    // marker built that way notes 0. A copy notes the copied id, which shows that its fields were
    // filled in first.
    void awake() override { idSeenInAwake = id; }
    static void describe(ClassBuilder<CoreTestMarker>& c) { c.field("id", &CoreTestMarker::id); }
};

// Holds an object reference, a component reference and a list of references for the copy to
// re-point, beside plain values.
class CoreTestLinker : public Component {
public:
    Ref<Object> target;
    Ref<CoreTestMarker> marker;
    std::vector<Ref<Object>> list;
    int count = 0;
    std::string label;
    bool targetWasCopyInAwake = false;
    // True if target lies below this component's own object. In a copy whose references were not
    // yet re-pointed, target would still be the original's child and this would give false. The
    // test of target itself matters for a linker just added by hand: its target is still empty,
    // and -> would throw.
    void awake() override { targetWasCopyInAwake = target && target->isChildOf(&object()); }
    static void describe(ClassBuilder<CoreTestLinker>& c) {
        c.field("target", &CoreTestLinker::target)
            .field("marker", &CoreTestLinker::marker)
            .field("list", &CoreTestLinker::list)
            .field("count", &CoreTestLinker::count)
            .field("label", &CoreTestLinker::label);
    }
};

class ObjectTest : public EngineTest {
protected:
    void SetUp() override {
        // SetUp() runs for each test but the registry is global to the process. A static local is
        // initialised once, so the classes are added a single time.
        static bool once = [] {
            ClassRegistry::global().add<CoreTestMarker>("CoreTestMarker");
            ClassRegistry::global().add<CoreTestLinker>("CoreTestLinker");
            return true;
        }();
        (void)once;
    }
};

// ---- paths and find ----

struct FindCase {
    const char* label;
    const char* from;  // path of the object to search from; "" for Engine::find
    const char* path;
    const char* expected;  // path of the object found; nullptr: none
};

class ObjectFind : public ObjectTest, public ::testing::WithParamInterface<FindCase> {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        Object& canvas = engine.createObject("Canvas");
        Object& panel = engine.createObject("Panel", &canvas);
        engine.createObject("Button", &panel);
        engine.createObject("Title", &canvas);
        Object& farm = engine.createObject("Farm");
        engine.createObject("Tractor", &farm).setActive(false);  // inactive objects are found too
    }
};

TEST_P(ObjectFind, FindsByPath) {
    const FindCase& tc = GetParam();
    Object* found;
    // An empty from selects the engine-wide search, which starts at the roots; otherwise the path
    // is resolved relative to the object looked up first.
    if (std::string(tc.from).empty()) {
        found = engine.find(tc.path);
    } else {
        Object* from = engine.find(tc.from);
        ASSERT_NE(from, nullptr);
        found = from->find(tc.path);
    }
    if (!tc.expected) {
        EXPECT_EQ(found, nullptr);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->path(), tc.expected);
    }
}

// Panel exists but is not a root, so the engine-wide search for it finds nothing. In dotdot_twice,
// Button goes up to Panel and then to Canvas before Title is looked up. Going above a root gives
// null, an empty relative path gives the object itself, and the empty segment in Panel//Button is
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Object, ObjectFind,
    ::testing::Values(FindCase{"root", "", "Canvas", "Canvas"},
                      FindCase{"nested", "", "Canvas/Panel/Button", "Canvas/Panel/Button"},
                      FindCase{"leading_slash", "", "/Canvas/Title", "Canvas/Title"},
                      FindCase{"inactive_child", "", "Farm/Tractor", "Farm/Tractor"},
                      FindCase{"missing_root", "", "Nope", nullptr},
                      FindCase{"missing_child", "", "Canvas/Nope", nullptr},
                      FindCase{"child_not_root", "", "Panel", nullptr},
                      FindCase{"relative_child", "Canvas", "Panel/Button", "Canvas/Panel/Button"},
                      FindCase{"dot", "Canvas/Panel", "./Button", "Canvas/Panel/Button"},
                      FindCase{"dotdot_sibling", "Canvas/Panel", "../Title", "Canvas/Title"},
                      FindCase{"dotdot_twice", "Canvas/Panel/Button", "../../Title", "Canvas/Title"},
                      FindCase{"dotdot_parent", "Canvas/Panel/Button", "..", "Canvas/Panel"},
                      FindCase{"dotdot_past_root", "Canvas", "../Farm", nullptr},
                      FindCase{"empty_is_self", "Canvas/Panel", "", "Canvas/Panel"},
                      FindCase{"double_slash", "Canvas", "Panel//Button", "Canvas/Panel/Button"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(ObjectTest, PathNamesEveryParent) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B", &a);
    Object& c = engine.createObject("C", &b);
    EXPECT_EQ(c.path(), "A/B/C");
    EXPECT_EQ(engine.find("A/B"), &b);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(c.isChildOf(&a));
    EXPECT_FALSE(a.isChildOf(&c));
    EXPECT_EQ(a.childCount(), 1u);
    EXPECT_EQ(b.child(0), &c);
    EXPECT_EQ(b.child(1), nullptr);
}

TEST_F(ObjectTest, FindPrefersObjectsNotAboutToBeDestroyed) {
    Object& old = engine.createObject("Manager");
    Object& oldChild = engine.createObject("Part", &old);
    engine.destroy(old);
    Object& fresh = engine.createObject("Manager");
    // Both roots are called Manager and the older one was created first, but being marked for
    // destruction puts it behind fresh.
    EXPECT_EQ(engine.find("Manager"), &fresh);
    // Doomed objects are second choice, not hidden: fresh has no Part, so the search falls back to
    // old until the step removes it.
    EXPECT_EQ(engine.find("Manager/Part"), &oldChild) << "only the doomed one has the part";
    step();
    EXPECT_EQ(engine.find("Manager/Part"), nullptr);
    EXPECT_EQ(engine.find("Manager"), &fresh);
}

// ---- activity ----

struct ActiveCase {
    const char* label;
    bool a, b, c;  // activeSelf of A, A/B, A/B/C
};

class ObjectActiveInHierarchy : public ObjectTest, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ObjectActiveInHierarchy, NeedsEveryParentActive) {
    const ActiveCase& tc = GetParam();
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B", &a);
    Object& c = engine.createObject("C", &b);
    // The flags are set from the leaf upwards, and each activeSelf() must still report its own
    // value afterwards: switching a parent does not write into its children.
    c.setActive(tc.c);
    b.setActive(tc.b);
    a.setActive(tc.a);
    EXPECT_EQ(a.activeSelf(), tc.a);
    EXPECT_EQ(b.activeSelf(), tc.b);
    EXPECT_EQ(c.activeSelf(), tc.c);
    EXPECT_EQ(a.activeInHierarchy(), tc.a);
    EXPECT_EQ(b.activeInHierarchy(), tc.a && tc.b);
    EXPECT_EQ(c.activeInHierarchy(), tc.a && tc.b && tc.c);
    // Turning everything back on restores activity.
    a.setActive(true);
    b.setActive(true);
    c.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Object, ObjectActiveInHierarchy,
                         ::testing::Values(ActiveCase{"all", true, true, true},
                                           ActiveCase{"root_off", false, true, true},
                                           ActiveCase{"middle_off", true, false, true},
                                           ActiveCase{"leaf_off", true, true, false},
                                           ActiveCase{"root_and_leaf_off", false, true, false},
                                           ActiveCase{"none", false, false, false}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(ObjectTest, ChildCreatedUnderInactiveParentIsInactiveInHierarchy) {
    Object& p = engine.createObject("P");
    p.setActive(false);
    Object& c = engine.createObject("C", &p);
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    p.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
}

// ---- transforms ----

Quat yaw90() {
    return Quat::euler(0, 90, 0);
}

// The world positions expected further down are worked out from this convention, so if it changes
// they have to be redone.
TEST_F(ObjectTest, RotationConventionOfTheTests) {
    // Yaw 90 turns forward (+z) onto right (+x) and right onto -z.
    EXPECT_TRUE(nearlyEqual(yaw90() * Vec3::forward(), Vec3{1, 0, 0}));
    EXPECT_TRUE(nearlyEqual(yaw90() * Vec3::right(), Vec3{0, 0, -1}));
}

struct PoseCase {
    const char* label;
    Vec3 local;
    Vec3 world;
};

// The world position is Grand's offset plus Parent's offset plus the local point scaled by 2 and
// turned by 90 degrees of yaw. The two pointers are borrowed; the engine owns the objects.
class ObjectPoseUnderParent : public ObjectTest, public ::testing::WithParamInterface<PoseCase> {
protected:
    Object* parent = nullptr;
    Object* child = nullptr;
    void SetUp() override {
        ObjectTest::SetUp();
        Object& grand = engine.createObject("Grand");
        grand.setLocalPosition({0, 5, 0});  // translation only
        parent = &engine.createObject("Parent", &grand);
        parent->setLocalPosition({10, 0, 0});
        parent->setLocalRotation(yaw90());
        // The scale is the same on all axes, so the child's lossyScale() is 2 on each of them
        // whatever the rotation.
        parent->setLocalScale({2, 2, 2});
        child = &engine.createObject("Child", parent);
    }
};

TEST_P(ObjectPoseUnderParent, LocalToWorldAndBack) {
    const PoseCase& tc = GetParam();
    child->setLocalPosition(tc.local);
    EXPECT_TRUE(nearlyEqual(child->position(), tc.world))
        << child->position().x << "," << child->position().y << "," << child->position().z;
    EXPECT_TRUE(nearlyEqual(parent->transformPoint(tc.local), tc.world));
    EXPECT_TRUE(nearlyEqual(parent->inverseTransformPoint(tc.world), tc.local));
    // Clears the local position set above, so the check after setPosition() shows that the local
    // value was worked back from the world one.
    child->setLocalPosition({});
    child->setPosition(tc.world);
    EXPECT_TRUE(nearlyEqual(child->localPosition(), tc.local));
    EXPECT_TRUE(nearlyEqual(child->lossyScale(), Vec3{2, 2, 2}));
    EXPECT_TRUE(nearlyEqual(child->forward(), Vec3{1, 0, 0})) << "inherits the parent's rotation";
}

// Mixed: {1, 2, 3} scaled by 2 gives {2, 4, 6}; the yaw sends x to -z and z to x, giving {6, 4,
// -2}; adding the parents' {10, 5, 0} gives {16, 9, -2}.
INSTANTIATE_TEST_SUITE_P(Object, ObjectPoseUnderParent,
                         ::testing::Values(PoseCase{"origin", {0, 0, 0}, {10, 5, 0}},
                                           PoseCase{"along_x", {1, 0, 0}, {10, 5, -2}},
                                           PoseCase{"along_z", {0, 0, 1}, {12, 5, 0}},
                                           PoseCase{"along_y", {0, 1, 0}, {10, 7, 0}},
                                           PoseCase{"mixed", {1, 2, 3}, {16, 9, -2}}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(ObjectTest, SetParentKeepsTheWorldPose) {
    Object& parent = engine.createObject("Parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(yaw90());
    parent.setLocalScale({2, 2, 2});
    Object& o = engine.createObject("O");
    o.setLocalPosition({10, 0, 2});
    o.setLocalRotation(Quat::euler(0, 30, 0));
    o.setLocalScale({4, 4, 4});

    o.setParent(&parent);
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_EQ(engine.rootCount(), 1u);
    EXPECT_TRUE(nearlyEqual(o.position(), Vec3{10, 0, 2}));
    // O lies {0, 0, 2} away from Parent in the world. Undoing the yaw turns that into {-2, 0, 0},
    // and dividing by the scale of 2 gives {-1, 0, 0}.
    EXPECT_TRUE(nearlyEqual(o.localPosition(), Vec3{-1, 0, 0}));
    EXPECT_TRUE(nearlyEqual(o.forward(), Quat::euler(0, 30, 0) * Vec3::forward()));
    // World yaw 30 less the parent's 90 leaves -60. Turned vectors are compared because a
    // quaternion and its negative stand for the same rotation.
    EXPECT_TRUE(nearlyEqual(o.localRotation() * Vec3::forward(), Quat::euler(0, -60, 0) * Vec3::forward()));
    EXPECT_TRUE(nearlyEqual(o.lossyScale(), Vec3{4, 4, 4}));
    EXPECT_TRUE(nearlyEqual(o.localScale(), Vec3{2, 2, 2}));
    EXPECT_EQ(o.path(), "Parent/O");

    // Back at the root the local values have to equal the world ones again, so nothing of Parent's
    // pose may stay behind in them.
    o.setParent(nullptr);
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(engine.rootCount(), 2u);
    EXPECT_TRUE(nearlyEqual(o.position(), Vec3{10, 0, 2}));
    EXPECT_TRUE(nearlyEqual(o.localScale(), Vec3{4, 4, 4}));
    EXPECT_TRUE(nearlyEqual(o.forward(), Quat::euler(0, 30, 0) * Vec3::forward()));
}

TEST_F(ObjectTest, SetParentWithoutKeepingWorldPoseKeepsLocalValues) {
    Object& parent = engine.createObject("Parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(yaw90());
    Object& o = engine.createObject("O");
    o.setLocalPosition({0, 0, 1});
    o.setParent(&parent, false);
    EXPECT_TRUE(nearlyEqual(o.localPosition(), Vec3{0, 0, 1}));
    // The local {0, 0, 1} stays and the object moves in the world instead: the parent's yaw turns
    // it to {1, 0, 0}, and {10, 0, 0} is added.
    EXPECT_TRUE(nearlyEqual(o.position(), Vec3{11, 0, 0}));
}

TEST_F(ObjectTest, SetParentRefusesCycles) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B", &a);
    // b is below a, so this would close a loop, and the next call would make a its own parent.
    // Both are ignored without an exception and leave the tree as it was.
    a.setParent(&b);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(engine.rootCount(), 1u);
}

TEST_F(ObjectTest, SetParentMovesActivityWithIt) {
    Object& off = engine.createObject("Off");
    off.setActive(false);
    Object& o = engine.createObject("O");
    rec(o, "r");
    o.setParent(&off);
    EXPECT_FALSE(o.activeInHierarchy());
    o.setParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
    // The moves under an inactive object and back send onDisable and onEnable at once. There is no
    // start in the list because the test runs no frame.
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"awake", "onEnable", "onDisable", "onEnable"}));
}

// ---- instantiate ----

class ObjectInstantiate : public ObjectTest {
protected:
    Object* tmpl = nullptr;
    Object* outside = nullptr;
    CoreTestMarker* outsideMarker = nullptr;
    void SetUp() override {
        ObjectTest::SetUp();
        // Template/            Linker(target=Child, marker=Child's, list=[Template, Outside, Child/Grand]),
        // Marker 1
        //   Child/             Marker 2, Linker(target=Outside, marker=Outside's)
        //     Grand/           Marker 3 (disabled)
        // Outside              Marker 9
        outside = &engine.createObject("Outside");
        outsideMarker = &outside->addComponent<CoreTestMarker>();
        outsideMarker->id = 9;
        tmpl = &engine.createObject("Template");
        tmpl->setTag("Enemy");
        tmpl->setLocalPosition({1, 2, 3});
        Object& child = engine.createObject("Child", tmpl);
        child.setLocalPosition({0, 0, 5});
        Object& grand = engine.createObject("Grand", &child);
        // Template is active while it is built, so its components are awoken with their fields
        // still at the defaults. What the probes note in a copy can therefore not come from the
        // original.
        auto& link = tmpl->addComponent<CoreTestLinker>();
        tmpl->addComponent<CoreTestMarker>().id = 1;
        auto& childMarker = child.addComponent<CoreTestMarker>();
        childMarker.id = 2;
        auto& childLink = child.addComponent<CoreTestLinker>();
        auto& grandMarker = grand.addComponent<CoreTestMarker>();
        grandMarker.id = 3;
        grandMarker.setEnabled(false);
        link.target = &child;
        link.marker = &childMarker;
        link.list = {Ref<Object>(tmpl), Ref<Object>(outside), Ref<Object>(&grand)};
        link.count = 7;
        link.label = "boss";
        childLink.target = outside;
        childLink.marker = outsideMarker;
    }
};

TEST_F(ObjectInstantiate, CopiesChildrenComponentsAndFieldsAndRepointsInnerReferences) {
    Object& copy = engine.instantiate(*tmpl);
    EXPECT_NE(&copy, tmpl);
    EXPECT_EQ(copy.name(), "Template");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_TRUE(nearlyEqual(copy.position(), Vec3{1, 2, 3}));
    ASSERT_EQ(copy.childCount(), 1u);
    Object& cChild = *copy.child(0);
    ASSERT_EQ(cChild.childCount(), 1u);
    Object& cGrand = *cChild.child(0);
    EXPECT_EQ(cGrand.path(), "Template/Child/Grand");
    EXPECT_TRUE(nearlyEqual(cChild.localPosition(), Vec3{0, 0, 5}));

    auto* link = copy.getComponent<CoreTestLinker>();
    auto* marker = copy.getComponent<CoreTestMarker>();
    auto* childMarker = cChild.getComponent<CoreTestMarker>();
    auto* childLink = cChild.getComponent<CoreTestLinker>();
    auto grandMarkers = cGrand.getComponents<CoreTestMarker>();
    ASSERT_TRUE(link && marker && childMarker && childLink);
    ASSERT_EQ(grandMarkers.size(), 1u);
    EXPECT_EQ(copy.componentCount(), 2u);

    // Declared fields copied.
    EXPECT_EQ(link->count, 7);
    EXPECT_EQ(link->label, "boss");
    EXPECT_EQ(marker->id, 1);
    EXPECT_EQ(childMarker->id, 2);
    EXPECT_EQ(grandMarkers[0]->id, 3);
    EXPECT_FALSE(grandMarkers[0]->enabled()) << "enabled state copied";
    EXPECT_EQ(marker->idSeenInAwake, 1) << "awake runs after the fields are copied";
    EXPECT_TRUE(link->targetWasCopyInAwake) << "and after references are re-pointed";

    // References inside the copied subtree point at the copies...
    EXPECT_EQ(link->target.get(), &cChild);
    EXPECT_EQ(link->marker.get(), childMarker);
    ASSERT_EQ(link->list.size(), 3u);
    EXPECT_EQ(link->list[0].get(), &copy);
    EXPECT_EQ(link->list[2].get(), &cGrand);
    // ...and references outside it are kept.
    EXPECT_EQ(link->list[1].get(), outside);
    EXPECT_EQ(childLink->target.get(), outside);
    EXPECT_EQ(childLink->marker.get(), outsideMarker);

    // The original is untouched.
    auto* origLink = tmpl->getComponent<CoreTestLinker>();
    EXPECT_EQ(origLink->target.get(), tmpl->child(0));
    EXPECT_EQ(origLink->list[0].get(), tmpl);
}

TEST_F(ObjectInstantiate, CopyRunsItsOwnLifecycle) {
    step();
    Object& copy = engine.instantiate(*tmpl);
    Recorder& r = rec(copy, "copyRec");
    EXPECT_EQ(hooksOf(journal, "copyRec"), (Strings{"awake", "onEnable"}));
    step();
    engine.destroy(*tmpl);
    step();
    EXPECT_TRUE(r.alive());
    // This would be dead if the link still pointed at the original's child, which went with the
    // template.
    EXPECT_TRUE(copy.getComponent<CoreTestLinker>()->target.alive());
    EXPECT_EQ(engine.find("Template"), &copy);
}

TEST_F(ObjectInstantiate, UnderAParentAndFromAnInactiveOriginal) {
    Object& holder = engine.createObject("Holder");
    // Copies a subtree that itself hangs below Template, and puts the copy under holder and not
    // beside the original.
    Object& copy = engine.instantiate(*tmpl->child(0), &holder);
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(copy.path(), "Holder/Child");
    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy's own link still points outside: kept.
    EXPECT_EQ(copy.getComponent<CoreTestLinker>()->target.get(), outside);

    tmpl->setActive(false);
    Object& offCopy = engine.instantiate(*tmpl);
    EXPECT_FALSE(offCopy.activeSelf()) << "active as the original is";
    // The original's own value is 0, as it was awoken before its id was set, so -1 here also shows
    // that undeclared fields are not copied.
    EXPECT_EQ(offCopy.getComponent<CoreTestMarker>()->idSeenInAwake, -1) << "no awake while inactive";
    offCopy.setActive(true);
    EXPECT_EQ(offCopy.getComponent<CoreTestMarker>()->idSeenInAwake, 1);
}

TEST_F(ObjectInstantiate, UnregisteredComponentsAreLeftOutWithAnError) {
    // Recorder is a class the registry does not know, so the copy gets the Linker and the Marker,
    // 2 of 3 components, and one error naming the object is logged.
    rec(*tmpl, "unregistered");
    // Empties the log so that the count below covers the instantiate() call alone.
    engine.log().clear();
    Object& copy = engine.instantiate(*tmpl);
    EXPECT_EQ(copy.componentCount(), 2u);
    EXPECT_EQ(errorCount(engine.log()), 1u);
    EXPECT_TRUE(engine.log().contains("Template"));
}

// ---- references ----

struct RefCase {
    const char* label;
    bool destroyParent;  // destroy the parent rather than the object itself
};

class ObjectRefDies : public ObjectTest, public ::testing::WithParamInterface<RefCase> {};

TEST_P(ObjectRefDies, AtTheEndOfTheFrameOfDestroy) {
    Object& parent = engine.createObject("Parent");
    Object& o = engine.createObject("O", &parent);
    auto& m = o.addComponent<CoreTestMarker>();
    Ref<Object> objRef(&o);
    Ref<CoreTestMarker> compRef(&m);
    Ref<Component> baseRef(compRef);
    step();
    engine.destroy(GetParam().destroyParent ? parent : o);
    EXPECT_TRUE(objRef.alive());
    EXPECT_EQ(compRef->id, 0) << "usable until the end of the frame";
    step();
    // Once dead, a reference tests false, get() gives null and it equals a null pointer, while ->
    // and * throw MissingReference and do not reach the destroyed object.
    EXPECT_FALSE(objRef.alive());
    EXPECT_FALSE(static_cast<bool>(objRef));
    EXPECT_EQ(objRef.get(), nullptr);
    EXPECT_THROW((void)objRef->name(), MissingReference);
    EXPECT_THROW((void)*objRef, MissingReference);
    EXPECT_FALSE(compRef.alive());
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_THROW((void)compRef->id, MissingReference);
    EXPECT_FALSE(baseRef.alive());
    EXPECT_TRUE(objRef == static_cast<const Object*>(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Object, ObjectRefDies,
                         ::testing::Values(RefCase{"object", false}, RefCase{"parent", true}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(ObjectTest, EmptyRefThrowsMissingReference) {
    Ref<Object> empty;
    EXPECT_FALSE(empty.alive());
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_THROW((void)empty->name(), MissingReference);
    Ref<Object> fromNull(nullptr);
    EXPECT_FALSE(fromNull);
    Object& o = engine.createObject("O");
    Ref<Object> r(&o);
    EXPECT_TRUE(r == &o);
    r.reset();
    EXPECT_FALSE(r.alive());
}

// ---- scene loads ----

TEST_F(ObjectTest, KeepAcrossSceneLoadsKeepsOnlyMarkedRoots) {
    Object& keep = engine.createObject("Keep");
    Object& keepChild = engine.createObject("KeepChild", &keep);
    Object& markedViaChild = engine.createObject("MarkedViaChild");
    Object& deep = engine.createObject("Deep", &markedViaChild);
    Object& drop = engine.createObject("Drop");
    Object& dropChild = engine.createObject("DropChild", &drop);
    rec(keepChild, "keep");
    rec(dropChild, "drop");
    keep.keepAcrossSceneLoads();
    deep.keepAcrossSceneLoads();  // marks its root
    EXPECT_TRUE(keep.survivesSceneLoad());
    EXPECT_TRUE(markedViaChild.survivesSceneLoad());
    EXPECT_FALSE(drop.survivesSceneLoad());
    // The plain references drop and dropChild dangle after the call below, so whether the objects
    // are alive is asked through these.
    Ref<Object> dropRef(&drop), dropChildRef(&dropChild);
    step();
    journal.clear();

    // Unlike destroy(), this tears objects down inside the call, with onDisable and onDestroy, and
    // needs no step. The marked roots keep their children and their order, and their components
    // get no hooks from it.
    engine.destroySceneObjects();
    EXPECT_FALSE(dropRef.alive()) << "at once, not at the end of the frame";
    EXPECT_FALSE(dropChildRef.alive());
    EXPECT_EQ(journal, (Strings{"drop:onDisable", "drop:onDestroy"}));
    ASSERT_EQ(engine.rootCount(), 2u);
    EXPECT_EQ(engine.root(0), &keep);
    EXPECT_EQ(engine.root(1), &markedViaChild);
    EXPECT_EQ(engine.find("Keep/KeepChild"), &keepChild);
    journal.clear();
    step();
    EXPECT_EQ(journal, (Strings{"frame:2", "keep:update", "keep:lateUpdate"}));
}

// ---- searches ----

TEST_F(ObjectTest, FindFirstAndFindAllSkipInactiveUnlessAsked) {
    Object& off = engine.createObject("Off");
    off.addComponent<CoreTestMarker>().id = 1;
    off.setActive(false);
    Object& on = engine.createObject("On");
    Object& offChild = engine.createObject("OffChild", &on);
    offChild.addComponent<CoreTestMarker>().id = 2;
    offChild.setActive(false);
    Object& onChild = engine.createObject("OnChild", &on);
    onChild.addComponent<CoreTestMarker>().id = 3;
    Object& under = engine.createObject("Under", &offChild);  // active self, inactive parent
    under.addComponent<CoreTestMarker>().id = 4;

    auto ids = [](const std::vector<CoreTestMarker*>& v) {
        std::vector<int> out;
        for (auto* m : v) out.push_back(m->id);
        return out;
    };
    // Marker 3 is the one whose object and parents are all active: 1 and 2 are on objects switched
    // off themselves, and 4 hangs below the inactive OffChild.
    EXPECT_EQ(ids(engine.findAll<CoreTestMarker>()), (std::vector<int>{3}));
    // Results come depth first in creation order: Off (1), then On's children, OffChild (2) with
    // Under (4) below it before OnChild (3), though 4 was added last.
    EXPECT_EQ(ids(engine.findAll<CoreTestMarker>(true)), (std::vector<int>{1, 2, 4, 3}));
    ASSERT_NE(engine.findFirst<CoreTestMarker>(), nullptr);
    EXPECT_EQ(engine.findFirst<CoreTestMarker>()->id, 3);
    EXPECT_EQ(engine.findFirst<CoreTestMarker>(true)->id, 1);
    onChild.setActive(false);
    EXPECT_EQ(engine.findFirst<CoreTestMarker>(), nullptr);
    EXPECT_TRUE(engine.findAll<CoreTestMarker>().empty());
    EXPECT_EQ(engine.findAll<CoreTestLinker>(true).size(), 0u);
}

TEST_F(ObjectTest, GetComponentFamily) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B", &a);
    auto& ma = a.addComponent<CoreTestMarker>();
    auto& mb = b.addComponent<CoreTestMarker>();
    EXPECT_EQ(a.getComponent<CoreTestMarker>(), &ma);
    EXPECT_EQ(a.getComponent<CoreTestLinker>(), nullptr);
    // The search upwards begins with the object itself, so B's own marker comes before A's.
    EXPECT_EQ(b.getComponentInParent<CoreTestMarker>(), &mb);
    // Asking for the base class matches a component of a derived class.
    EXPECT_EQ(b.getComponentInParent<Component>(), &mb);
    a.setActive(false);
    // A itself is inactive, so even its own marker is skipped.
    EXPECT_EQ(a.getComponentInChildren<CoreTestMarker>(), nullptr);
    // With inactive objects included, the search begins at A itself and gives its marker before
    // B's.
    EXPECT_EQ(a.getComponentInChildren<CoreTestMarker>(true), &ma);
}

}  // namespace
}  // namespace furrow::coretest
