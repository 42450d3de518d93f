/*
 * Exercises Transform on small hierarchies: world pose against the matrix chain, reparenting, kept
 * world values after changes, activation, rotation spaces and child lookup. Make builds a posed
 * node, and the kParents table supplies the grandparent and parent poses that two of the tests run
 * through. Afresh recomputes a world matrix and rotation from local values, giving the kept ones
 * something independent to match. An Engine is created before the objects of each case, so no
 * hierarchy carries over to the next.
 */
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"

namespace engine::test {
namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    // Measures the distance between the points, not each axis: an error of 1e-4 on all three axes
    // makes about 1.7e-4 and fails. A NaN also fails, since the comparison is then false.
    if ((a - b).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs ("
                                         << b.x << "," << b.y << "," << b.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    if (Quaternion::Angle(a, b) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << Quaternion::Angle(a, b) << " degrees";
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    // Rows that give only position and angles keep scale one; a zero scale would flatten the
    // object and leave its matrix without an inverse.
    Vector3 scale = Vector3::one();
};

// The parent is set at creation and the pose afterwards, so the values are read relative to that
// parent. Without one, they are the world pose.
Transform* Make(const char* name, const Pose& pose, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->set_localPosition(pose.position);
    t->set_localEulerAngles(pose.euler);
    t->set_localScale(pose.scale);
    return t;
}

struct ParentCase {
    const char* label;
    Pose grandParent;
    Pose parent;
};

// Uneven scale and rotation meet in "rotated under scaled": the parent's quarter turn about y lays
// its z axis along world x, so the grandparent's stretch of 2 falls on the parent's local z. In
// "deep chain" the scales multiply to 1.5 * 0.5 = 0.75.
const ParentCase kParents[] = {
    {"plain", {}, {}},
    {"moved", {}, {{1, 2, 3}, {0, 0, 0}}},
    {"rotated", {}, {{0, 1, 0}, {0, 90, 0}}},
    {"uniformly scaled", {}, {{2, 0, 0}, {0, 0, 0}, {2, 2, 2}}},
    {"rotated and scaled", {}, {{-1, 0, 4}, {30, 45, 10}, {3, 3, 3}}},
    {"non-uniform", {}, {{0, 0, 0}, {0, 0, 0}, {2, 1, 0.5f}}},
    {"rotated under scaled", {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}}, {{1, 0, 0}, {0, 90, 0}}},
    {"deep chain",
     {{5, 0, 0}, {0, -60, 20}, {1.5f, 1.5f, 1.5f}},
     {{0, 3, 0}, {45, 0, 0}, {0.5f, 0.5f, 0.5f}}},
};

TEST(Transform, WorldPoseAgreesWithTheMatrixChain) {
    for (const ParentCase& c : kParents) {
        SCOPED_TRACE(c.label);
        Engine eng;
        Transform* gp = Make("GP", c.grandParent);
        Transform* p = Make("P", c.parent, gp);
        Transform* t = Make("T", {{1, -2, 0.5f}, {10, 20, 30}}, p);
        // In the "moved" row nothing above turns or scales, so the translation is (1, 2, 3) + (1,
        // -2, 0.5) = (2, 0, 3.5).
        Matrix4x4 m = t->localToWorldMatrix();
        EXPECT_TRUE(Near(t->position(), m.GetPosition()));
        // The origin tests translation alone, the second point adds one axis, and the third mixes
        // all three in unequal amounts.
        const Vector3 locals[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -1, 2}};
        for (Vector3 local : locals) {
            EXPECT_TRUE(Near(t->TransformPoint(local), m.MultiplyPoint3x4(local)));
            EXPECT_TRUE(Near(t->InverseTransformPoint(t->TransformPoint(local)), local));
        }
        // A direction follows rotation only, so the scales above must not bend or lengthen it,
        // even in the uneven rows.
        EXPECT_TRUE(Near(t->forward(), t->rotation() * Vector3::forward()));
        EXPECT_TRUE(Near(t->worldToLocalMatrix().MultiplyPoint3x4(t->position()), Vector3::zero()));
    }
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    const Pose childPose{{3, 1, -2}, {15, -40, 5}, {1, 1, 1}};
    for (const ParentCase& c : kParents) {
        for (bool keepWorld : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.label << (keepWorld ? ", world stays" : ", local stays"));
            Engine eng;
            Transform* gp = Make("GP", c.grandParent);
            Transform* p = Make("P", c.parent, gp);
            Transform* t = Make("T", childPose);
            // The child is still a root here, so this is simply the position from childPose.
            Vector3 worldBefore = t->position();
            Quaternion rotationBefore = t->rotation();
            t->SetParent(p, keepWorld);
            EXPECT_EQ(t->parent(), p);
            EXPECT_EQ(p->childCount(), 1);
            EXPECT_EQ(GameObject::Create("X")->scene()->rootCount(),
                      2);  // GP and X; T left the roots
            // World scale is not compared: under a turned, unevenly scaled parent, keeping it can
            // need a shear that a local scale cannot express.
            if (keepWorld) {
                EXPECT_TRUE(Near(t->position(), worldBefore));
                EXPECT_TRUE(SameRotation(t->rotation(), rotationBefore));
            } else {
                // The local values stay and the world pose moves. In "uniformly scaled" the
                // position becomes (2, 0, 0) + 2 * (3, 1, -2) = (8, 2, -4).
                EXPECT_TRUE(Near(t->localPosition(), childPose.position));
                EXPECT_TRUE(SameRotation(t->localRotation(), Quaternion::Euler(childPose.euler)));
                EXPECT_TRUE(Near(t->position(), p->TransformPoint(childPose.position)));
            }
            // back to the root keeping the world pose
            Vector3 worldNow = t->position();
            // Read again rather than reusing the earlier values, because in the local-stays run
            // attaching has moved the child in the world.
            Quaternion rotationNow = t->rotation();
            t->SetParent(nullptr, true);
            EXPECT_EQ(t->parent(), nullptr);
            EXPECT_TRUE(Near(t->position(), worldNow));
            EXPECT_TRUE(SameRotation(t->rotation(), rotationNow));
            EXPECT_EQ(p->childCount(), 0);
        }
    }
}

/// The world matrix and rotation of `t` computed afresh from the local poses, as the chain of
/// parents gives them.
void Afresh(const Transform* t, Matrix4x4& matrix, Quaternion& rotation) {
    // Starts from local values only, so a stale world value kept by a transform cannot leak into
    // the expected result.
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    if (!t->parent()) {
        matrix = local;
        rotation = t->localRotation();
        return;
    }
    Matrix4x4 parentMatrix;
    Quaternion parentRotation;
    Afresh(t->parent(), parentMatrix, parentRotation);
    // The parent stands on the left, so a point passes through the local matrix first and then
    // through those above it.
    matrix = parentMatrix * local;
    // Rotation is chained apart from the matrix, where uneven scale would distort it. Normalising
    // at each level below the root matters too, because the test compares the result exactly.
    rotation = (parentRotation * t->localRotation()).normalized();
}

TEST(Transform, AKeptWorldPoseFollowsEveryChangeAtOrAboveIt) {
    struct Chain {
        Transform* gp;
        Transform* p;
        Transform* t;
        Transform* other;  // a root beside the chain
    };
    struct Case {
        const char* what;
        // A plain function pointer works because the lambdas capture nothing; they reach the
        // transforms through the Chain argument.
        void (*change)(const Chain&);
    };
    // The rows alter local values, world values or parent links, mostly one or two levels above
    // the transform that is checked, so the change has to travel down to it.
    const Case cases[] = {
        {"grandparent local position", [](const Chain& c) { c.gp->set_localPosition({4, -1, 2}); }},
        {"grandparent local rotation",
         [](const Chain& c) { c.gp->set_localRotation(Quaternion::Euler(10, 70, -5)); }},
        {"parent local scale", [](const Chain& c) { c.p->set_localScale({2, 0.5f, 1}); }},
        {"parent local euler angles",
         [](const Chain& c) { c.p->set_localEulerAngles({0, -30, 60}); }},
        {"grandparent world position", [](const Chain& c) { c.gp->set_position({-3, 3, 0}); }},
        {"parent world rotation",
         [](const Chain& c) { c.p->set_rotation(Quaternion::Euler(45, 0, 0)); }},
        {"parent rotated in its own frame",
         [](const Chain& c) { c.p->Rotate({0, 90, 0}, Space::Self); }},
        {"parent rotated about world axes",
         [](const Chain& c) { c.p->Rotate({30, 0, 0}, Space::World); }},
        {"grandparent translated", [](const Chain& c) { c.gp->Translate({1, 2, 3}); }},
        {"grandparent turned to look", [](const Chain& c) { c.gp->LookAt({5, 5, 5}); }},
        {"the object itself moved", [](const Chain& c) { c.t->set_localPosition({0, 7, 0}); }},
        {"moved under another parent", [](const Chain& c) { c.t->SetParent(c.other, false); }},
        {"parent made a root", [](const Chain& c) { c.p->SetParent(nullptr, false); }},
        {"grandparent moved under another", [](const Chain& c) { c.gp->SetParent(c.other, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        Transform* gp = Make("GP", {{1, 0, 0}, {0, 30, 0}, {1.5f, 1.5f, 1.5f}});
        Transform* p = Make("P", {{0, 2, 0}, {20, 0, 10}}, gp);
        Transform* t = Make("T", {{1, -2, 0.5f}, {10, 20, 30}}, p);
        Transform* other = Make("Other", {{-5, 1, 2}, {0, -90, 0}, {2, 2, 2}});
        // every read fills what the transforms keep
        (void)t->position();
        (void)t->rotation();
        (void)t->worldToLocalMatrix();
        (void)other->localToWorldMatrix();
        // Comes after the reads on purpose: values kept from before are now out of date, and a
        // change that failed to reach them shows up below. Without those reads there might be
        // nothing stale to catch.
        c.change({gp, p, t, other});
        Matrix4x4 matrix;
        Quaternion rotation;
        Afresh(t, matrix, rotation);
        // the same bits as computing afresh, not merely close
        EXPECT_TRUE(t->localToWorldMatrix().m == matrix.m);
        // Expects the inverse of the whole chained matrix; multiplying the inverses of each level
        // instead could differ in the last bits and fail.
        EXPECT_TRUE(t->worldToLocalMatrix().m == matrix.inverse().m);
        // Comparing components is stricter than comparing rotations: a negated quaternion turns
        // things the same way but would fail here.
        const Quaternion r = t->rotation();
        EXPECT_TRUE(r.x == rotation.x && r.y == rotation.y && r.z == rotation.z &&
                    r.w == rotation.w);
        Matrix4x4 parentMatrix;
        Quaternion parentRotation;
        // For a root, the local position is the expected one and the parent matrix goes unused.
        // The rows above all leave the checked transform with a parent.
        if (t->parent()) Afresh(t->parent(), parentMatrix, parentRotation);
        // Built from the parent's matrix and the local position, which is the calculation that
        // position() has to match to the bit.
        const Vector3 expected =
            t->parent() ? parentMatrix.MultiplyPoint3x4(t->localPosition()) : t->localPosition();
        const Vector3 position = t->position();
        EXPECT_TRUE(position.x == expected.x && position.y == expected.y &&
                    position.z == expected.z);
    }
}

TEST(Transform, ReparentingFollowsActivationAndRejectsCycles) {
    LogCapture log;
    Engine eng;
    GameObject* inactive = GameObject::Create("Off");
    inactive->SetActive(false);
    GameObject* child = GameObject::Create("C");
    GameObject* grandChild = GameObject::Create("G", child->transform());
    child->transform()->SetParent(inactive->transform());
    // The grandchild was never switched off itself; the state comes from two levels up, so
    // reparenting has to update the whole subtree.
    EXPECT_FALSE(grandChild->activeInHierarchy());
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(grandChild->activeInHierarchy());

    // Would close a loop, with the child under its own descendant. The call is refused with a
    // logged error, and both parent links stay as they were.
    child->transform()->SetParent(grandChild->transform());
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_EQ(grandChild->transform()->parent(), child->transform());
    EXPECT_FALSE(log.errors().empty());
}

TEST(Transform, RotateInSelfOrWorldSpace) {
    Engine eng;
    Transform* t = Make("T", {{0, 0, 0}, {0, 90, 0}});
    t->Rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis (world -z)
    EXPECT_TRUE(Near(t->forward(), Vector3::down()));
    Transform* w = Make("W", {{0, 0, 0}, {0, 90, 0}});
    w->Rotate({90, 0, 0}, Space::World);  // about world x: forward (world +x) stays
    EXPECT_TRUE(Near(w->forward(), Vector3::right()));
    Transform* l = Make("L", {{1, 0, 1}, {0, 0, 0}});
    // The target lies 4 units straight along +z, so the result must be the unturned forward.
    l->LookAt({1, 0, 5});
    EXPECT_TRUE(Near(l->forward(), Vector3::forward()));
    // The rotation is still identity, so own and world axes coincide: (1, 0, 1) + (0, 0, 2) = (1,
    // 0, 3).
    l->Translate({0, 0, 2});
    EXPECT_TRUE(Near(l->position(), {1, 0, 3}));
}

TEST(Transform, HierarchyQueries) {
    Engine eng;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    GameObject* deep = GameObject::Create("Deep", a->transform());
    EXPECT_EQ(root->transform()->Find("B"), b->transform());
    EXPECT_EQ(root->transform()->Find("Deep"), nullptr);  // direct children only
    EXPECT_EQ(deep->transform()->root(), root->transform());
    // Holds across two levels, unlike Find above, which misses Deep from the same root.
    EXPECT_TRUE(deep->transform()->IsChildOf(root->transform()));
    // Indices count from 0 in creation order, so A is 0 and B is 1 until the next call moves B to
    // the front.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(deep->scene(), root->scene());
}

}  // namespace
}  // namespace engine::test
