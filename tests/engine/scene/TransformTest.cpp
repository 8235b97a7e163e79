/*
 * Checks the transform hierarchy: how local position, rotation and scale compose into world
 * values, and how reparenting and sibling moves change ownership, activity and notifications.
 * Placement is compared through probe points instead of raw local values, because different local
 * values can describe the same world placement. Notifications components and HookProbe write into
 * the fixture's one log, so the order of entries across several objects can be compared as a
 * single list. Tests clear that log after their setup when only later calls matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/HookProbe.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace SceneTests;

namespace TransformTests {
namespace {

// Compares each axis on its own, so a failure names the axis that is off, and prints both vectors
// whole for context.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// Where the transform puts a few local points: equal probes mean the same world placement.
std::vector<Vector3> Probes(const Transform* t) {
    // The images of the origin and of the three unit points fix an affine transform completely, so
    // four equal probes also rule out a difference in scale, mirroring or shear.
    return {t->TransformPoint({0, 0, 0}), t->TransformPoint({1, 0, 0}), t->TransformPoint({0, 1, 0}),
            t->TransformPoint({0, 0, 1})};
}

// The loop runs over a, so b must hold at least as many points. The tolerance is twice the
// default, since the points have passed through a reparenting computation.
void ExpectSamePlacement(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i], 2e-4f);
}

// Records parent and children notifications as "label.hook". The hooks use log without a null
// check, so it must be set before the object is moved; Watch does that directly after adding the
// component.
class Notifications : public Component {
public:
    // Not owned: points at the fixture's log, which several watchers share.
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnBeforeTransformParentChanged() override { log->push_back(label + ".before"); }
    void OnTransformParentChanged() override { log->push_back(label + ".parent"); }
    void OnTransformChildrenChanged() override { log->push_back(label + ".children"); }
};

class TransformTest : public ::testing::Test {
protected:
    Log log;
    TestClock clock;

    Notifications* Watch(GameObject* go, const std::string& label) {
        auto* n = go->AddComponent<Notifications>();
        n->log = &log;
        n->label = label;
        return n;
    }
    // Lists the children in sibling order, so one comparison checks both membership and order.
    std::vector<std::string> ChildNames(Transform* t) {
        std::vector<std::string> names;
        for (Transform* child : t->children()) names.push_back(child->name());
        return names;
    }
};

}  // namespace

TEST_F(TransformTest, WorldValuesComposeTheParents) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalEulerAngles({0, 0, 30});

    // (1, 0, 0) scaled 2, turned 90 degrees around z, moved by 10 on x.
    ExpectNear(child->position(), {10, 2, 0});
    // Rotations around the same axis add up: 90 from the parent and 30 from the child give 120.
    ExpectNear(child->eulerAngles(), {0, 0, 120}, 1e-3f);
    ExpectNear(child->lossyScale(), {2, 2, 2});
    // 2.0943951 radians are 120 degrees. A direction is only rotated, so the result keeps length 1
    // in spite of the scale of 2.
    ExpectNear(child->TransformDirection({1, 0, 0}), {std::cos(2.0943951f), std::sin(2.0943951f), 0});
    // A vector takes the scale as well as the rotation but not the position, which makes it twice
    // the direction here.
    ExpectNear(child->TransformVector({1, 0, 0}), 2.0f * child->TransformDirection({1, 0, 0}));
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({3, -4, 5})), {3, -4, 5});
    ExpectNear(child->right(), child->TransformDirection(Vector3::right()));
    EXPECT_TRUE(child->worldToLocalMatrix() * child->localToWorldMatrix() == Matrix4x4::identity());

    // Setting world values writes local ones; moving the parent moves the child.
    child->SetPosition({10, 0, 0});
    // The requested world position is where the parent itself stands, so the local offset comes
    // out as zero.
    ExpectNear(child->localPosition(), {0, 0, 0});
    child->SetRotation(Quaternion::identity());
    // Cancelling the parent's 90 degrees takes a local turn of -90, which is reported as 270.
    ExpectNear(child->localEulerAngles(), {0, 0, 270}, 1e-3f);
    parent->SetLocalPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
    child->Translate({1, 0, 0});  // along its own x, which is the world's x now
    // The step is one world unit long although the parent scales by 2: Translate applies the
    // rotation but not the scale.
    ExpectNear(child->position(), {1, 0, 0});
    child->Translate({0, 1, 0}, Space::World);
    ExpectNear(child->position(), {1, 1, 0});
}

TEST_F(TransformTest, NegativeScaleMirrors) {
    Transform* mirror = GameObject::Create("mirror")->transform();
    mirror->SetLocalScale({-1, 1, 1});
    Transform* child = GameObject::Create("child", mirror)->transform();
    child->SetLocalPosition({2, 1, 0});
    ExpectNear(child->position(), {-2, 1, 0});
    // In the mirror's space the point is (2, 1, 0) + (1, 0, 0) = (3, 1, 0); flipping x gives (-3,
    // 1, 0).
    ExpectNear(child->TransformPoint({1, 0, 0}), {-3, 1, 0});
    ExpectNear(child->lossyScale(), {-1, 1, 1});
    // One flipped axis gives -1 * 1 * 1, a negative determinant. That sign tells a mirrored
    // placement from a rotated one.
    EXPECT_LT(child->localToWorldMatrix().determinant(), 0);
}

TEST_F(TransformTest, SetParentKeepingWorldPlacement) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child")->transform();
    child->SetLocalPosition({5, 5, 0});
    child->SetLocalEulerAngles({0, 0, 30});
    // Taken while the child is still a root, these probes are the reference for both moves below.
    auto before = Probes(child);

    child->SetParent(parent);  // worldPositionStays defaults to true
    ExpectSamePlacement(Probes(child), before);
    // (5, 5) - (10, 0) = (-5, 5), turned back 90 degrees: (5, 5), halved.
    ExpectNear(child->localPosition(), {2.5f, 2.5f, 0});
    // 30 degrees in the world minus the parent's 90 is -60, reported as 300.
    ExpectNear(child->localEulerAngles(), {0, 0, 300}, 1e-3f);
    // The world scale of 1 has to be divided by the parent's 2 to look unchanged.
    ExpectNear(child->localScale(), {0.5f, 0.5f, 0.5f});

    // Going back to the root undoes the conversion, so the original local values return and no
    // scale of 0.5 is left over.
    child->SetParent(nullptr, true);
    ExpectSamePlacement(Probes(child), before);
    ExpectNear(child->localPosition(), {5, 5, 0});
    ExpectNear(child->localScale(), {1, 1, 1});
}

TEST_F(TransformTest, SetParentKeepingLocalValues) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child")->transform();
    child->SetLocalPosition({5, 5, 0});
    // With false the local values stay as they are and the object jumps in the world.
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {5, 5, 0});
    // (5, 5) doubled and turned 90 degrees: (-10, 10), moved by 10 on x.
    ExpectNear(child->position(), {0, 10, 0});
}

TEST_F(TransformTest, SetParentUnderAndOutOfAMirror) {
    Transform* mirror = GameObject::Create("mirror")->transform();
    mirror->SetLocalScale({-1, 1, 1});
    mirror->SetLocalPosition({3, 0, 0});

    // Turned around z: the mirror cannot be expressed by the same rotation, so the child takes
    // the mirror into its own scale and stays where it was.
    for (Vector3 euler : {Vector3(0, 0, 30), Vector3(40, 0, 0), Vector3(10, 20, 30)}) {
        SCOPED_TRACE(euler.ToString());
        Transform* child = GameObject::Create("child")->transform();
        child->SetLocalPosition({1, 2, 3});
        child->SetLocalEulerAngles(euler);
        // Unequal scale factors would expose an implementation that puts the sign or the sizes on
        // the wrong axes.
        child->SetLocalScale({1, 2, 1});
        auto before = Probes(child);
        child->SetParent(mirror, true);
        ExpectSamePlacement(Probes(child), before);
        // A mirror followed by a rotation equals another rotation applied after the same mirror,
        // so the flip can be moved into the scale. The product of the factors turns from 2 to -2.
        // Only the sign is checked, which leaves open which axis carries it.
        EXPECT_LT(child->localScale().x * child->localScale().y * child->localScale().z, 0);

        child->SetParent(nullptr, true);
        ExpectSamePlacement(Probes(child), before);
    }

    // A mirrored child leaving the mirror keeps looking mirrored.
    Transform* inside = GameObject::Create("inside", mirror)->transform();
    inside->SetLocalEulerAngles({0, 0, 30});
    auto before = Probes(inside);
    inside->SetParent(nullptr, true);
    ExpectSamePlacement(Probes(inside), before);
    // As a root it has no mirrored parent any more, so the negative sign must now come from its
    // own scale.
    EXPECT_LT(inside->lossyScale().x * inside->lossyScale().y * inside->lossyScale().z, 0);
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    Testing::LogCapture capture;
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    Transform* c = GameObject::Create("c", b)->transform();
    // c lies below a, so this move would close a loop. It is refused with a logged error, not an
    // exception, and the hierarchy stays as it was.
    a->SetParent(c);
    EXPECT_TRUE(capture.Contains(LogType::Error, "under itself or one of its descendants"));
    a->SetParent(a);
    // One error for the descendant and one for the attempt to parent a to itself.
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    // IsChildOf counts the transform itself as its own child, so callers who want strict
    // descendants need an extra comparison.
    EXPECT_TRUE(c->IsChildOf(c));
    EXPECT_FALSE(a->IsChildOf(c));
}

TEST_F(TransformTest, ReparentingMovesOwnershipAndNotifies) {
    GameObject* oldParent = GameObject::Create("old");
    GameObject* newParent = GameObject::Create("new");
    GameObject* child = GameObject::Create("child", oldParent->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    // The watchers are added after the hierarchy is complete, so the log holds only what the move
    // below causes.
    Watch(oldParent, "old");
    Watch(newParent, "new");
    Watch(child, "child");
    Watch(grandchild, "grandchild");

    child->transform()->SetParent(newParent->transform());
    // The whole subtree hears the before notification, parent first, while it is still in the old
    // place. Then it hears the after notification in the same order. The old parent is told before
    // the new one.
    EXPECT_EQ(log, (Log{"child.before", "grandchild.before", "child.parent", "grandchild.parent", "old.children",
                        "new.children"}));
    EXPECT_EQ(oldParent->transform()->childCount(), 0u);
    EXPECT_EQ(newParent->transform()->GetChild(0), child->transform());

    ObjectRef<GameObject> childRef(child);
    // Destroying a parent destroys its children. The child survives this call because it no longer
    // belongs to the old parent, and goes with the new one below.
    Object::DestroyImmediate(oldParent);
    EXPECT_TRUE(childRef);
    Object::DestroyImmediate(newParent);
    EXPECT_FALSE(childRef);
}

TEST_F(TransformTest, ReparentingFollowsActivity) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->AddComponent<HookProbe>("p", log);
    // Drops the hooks that ran when the probe was added, leaving only those caused by reparenting.
    log.clear();
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    // Moving under an inactive parent disables the component and moving out enables it again.
    // Awake is absent because it doesn't run a second time.
    EXPECT_EQ(log, (Log{"p.OnDisable", "p.OnEnable"}));
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject* parent = GameObject::Create("parent");
    Watch(parent, "parent");
    Transform* t = parent->transform();
    for (const char* name : {"A", "B", "C", "D"}) GameObject::Create(name, t);
    // The parent was watched while its four children were created, so those entries must go before
    // the moves are counted.
    log.clear();
    auto find = [t](const char* name) { return t->Find(name); };

    struct Step {
        const char* name;
        int index;  // -1: first, 99: last (clamped), else SetSiblingIndex
        std::vector<std::string> expected;
    };
    // The index is the position after the move: taking A out of D, A, B, C leaves D, B, C, and
    // inserting at 2 gives D, B, A, C. The -5 goes through SetSiblingIndex and is clamped to the
    // front. In the last step A already stands at 2, so nothing changes.
    const Step steps[] = {
        {"D", -1, {"D", "A", "B", "C"}}, {"A", 2, {"D", "B", "A", "C"}}, {"B", 99, {"D", "A", "C", "B"}},
        {"C", -5, {"C", "D", "A", "B"}}, {"A", 2, {"C", "D", "A", "B"}},
    };
    int changes = 0;
    for (const auto& step : steps) {
        Transform* s = find(step.name);
        int before = s->GetSiblingIndex();
        if (step.index == -1)
            s->SetAsFirstSibling();
        else if (step.index == 99)
            s->SetAsLastSibling();
        else
            s->SetSiblingIndex(step.index);
        EXPECT_EQ(ChildNames(t), step.expected) << step.name;
        // Counts real moves only. Four of the five steps move something, and the log must then
        // hold exactly four entries: one per move, none for the step that changes nothing.
        if (s->GetSiblingIndex() != before) ++changes;
    }
    EXPECT_EQ(log.size(), static_cast<std::size_t>(changes));
    EXPECT_EQ(find("A")->GetSiblingIndex(), 2);

    // Roots have sibling order too.
    GameObject* second = GameObject::Create("second");
    // The parent was the first root, at index 0. Its children aren't roots and don't count here.
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 1);
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), second);
}

TEST_F(TransformTest, FindChildAndPaths) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* panel = GameObject::Create("Panel", root)->transform();
    Transform* title = GameObject::Create("Title", panel)->transform();
    GameObject::Create("Title", root);
    title->gameObject()->SetActive(false);
    EXPECT_EQ(root->Find("Panel"), panel);
    EXPECT_EQ(root->Find("Panel/Title"), title);  // inactive children count
    // Find looks only among direct children for each path segment. The Title inside Panel is not a
    // match, although it was created earlier.
    EXPECT_EQ(root->Find("Title"), root->GetChild(1));
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(root->Find("Missing/Title"), nullptr);
    EXPECT_EQ(root->childCount(), 2u);
    // Two children make 0 and 1 the valid indices, so 2 is the first one out of range.
    EXPECT_THROW(root->GetChild(2), ArgumentOutOfRangeException);

    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(panel->parent(), nullptr);
    // Only the direct children are detached; what lies below them stays attached to them.
    EXPECT_EQ(title->parent(), panel);
}

TEST_F(TransformTest, HasChangedIsSetByChangesAndClearedByTheUser) {
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child", parent)->transform();
    // Reads the world matrix once before the flags are cleared, so the changes below happen on a
    // transform whose matrix has already been asked for.
    ASSERT_TRUE(child->localToWorldMatrix().isIdentity());
    parent->SetHasChanged(false);
    child->SetHasChanged(false);
    parent->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(parent->hasChanged());
    // The child's local values are untouched, but its world placement moved with the parent, and
    // that counts as a change.
    EXPECT_TRUE(child->hasChanged());
    child->SetHasChanged(false);
    child->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(child->hasChanged());
}

}  // namespace TransformTests
