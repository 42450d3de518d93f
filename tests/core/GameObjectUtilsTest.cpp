#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObjectUtils.h"
#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"

using namespace arena;
using namespace engine;
using engine::GameObject;
using engine::Transform;

namespace {

GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent ? parent->transform() : nullptr);
}

// Root
// ├─ A
// │  ├─ Target        (earlier subtree)
// │  └─ B
// ├─ Target          (later sibling)
// ├─ Dup  (first)
// ├─ Dup  (second)
// └─ C
//    └─ Menu
//       ├─ Panel
//       │  └─ Count   (inner)
//       └─ Count      (outer)
class HierarchySearch : public ::testing::Test {
protected:
    engine::Engine engine;
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* innerTarget = Make("Target", a);
    GameObject* b = Make("B", a);
    GameObject* outerTarget = Make("Target", root);
    GameObject* dup1 = Make("Dup", root);
    GameObject* dup2 = Make("Dup", root);
    GameObject* c = Make("C", root);
    GameObject* menu = Make("Menu", c);
    GameObject* panel = Make("Panel", menu);
    GameObject* innerCount = Make("Count", panel);
    GameObject* outerCount = Make("Count", menu);
};

Transform* T(GameObject* go) {
    return go ? go->transform() : nullptr;
}

}  // namespace

TEST_F(HierarchySearch, NameSearchWalksPreOrderFromTheStartNodeItself) {
    struct Case {
        GameObject* start;
        std::string name;
        GameObject* expected;
    };
    const std::vector<Case> cases = {
        {root, "Root", root},  // the start node is tested first
        {menu, "Menu", menu},
        {root, "Target",
         innerTarget},        // a hit inside an earlier child's subtree beats a later sibling
        {root, "Dup", dup1},  // the earlier of two siblings
        {root, "Count", innerCount},  // pre-order: Panel's subtree comes before Menu's next child
        {panel, "Count", innerCount},
        {a, "Count", nullptr},     // only below the start
        {root, "count", nullptr},  // exact comparison
        {root, "Missing", nullptr},
        {nullptr, "Root", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GameObjectUtils::FindDescendentTransform(T(k.start), k.name), T(k.expected));
    }
}

TEST_F(HierarchySearch, PathPiecesAreFoundAnywhereBelowThePreviousMatch) {
    struct Case {
        GameObject* start;
        std::string path;
        GameObject* expected;
    };
    const std::vector<Case> cases = {
        {root, "Menu.Panel.Count", innerCount},
        {root, "Menu.Count", innerCount},  // "Count" anywhere below Menu, first in pre-order
        {root, "C.Count", innerCount},
        {root, "Root.Menu", menu},  // the first piece names the start node itself
        {root, "Menu.Menu", menu},  // each piece's search includes the previous match
        {root, "A.Target", innerTarget},
        {root, "B.Target", nullptr},  // Target is B's sibling, not below it
        {root, "Missing.Count", nullptr},
        {root, "Menu.Missing", nullptr},
        {root, "Menu..Count", nullptr},  // an empty piece names no object here
        {nullptr, "Menu", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(GameObjectUtils::FindDescendentTransformByPath(T(k.start), k.path),
                  T(k.expected));
    }
}

TEST_F(HierarchySearch, RootSearchTriesTheActiveSceneRootsInOrder) {
    GameObject* dotted = Make("Odd.Name");
    GameObject* second = Make("Second");
    GameObject* secondMenu = Make("Menu", second);
    GameObject* onlyInSecond = Make("Deep", secondMenu);
    GameObject* survivor = Make("Survivor");
    Make("Hidden", survivor);
    engine::Object::DontDestroyOnLoad(survivor);

    struct Case {
        std::string path;
        GameObject* expected;
    };
    const std::vector<Case> cases = {
        {"Menu.Count", innerCount},   // both Root and Second hold a Menu: the earlier root wins
        {"Menu.Deep", onlyInSecond},  // Root's Menu has no Deep; the search goes on to Second
        {"Odd.Name", dotted},         // a root whose name is the whole path
        {"Second", second},
        {"Survivor.Hidden",
         nullptr},  // objects kept across scene loads are not in the active scene
        {"Nowhere", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(GameObjectUtils::FindDescendentTransformByPathOnRootTransform(k.path),
                  T(k.expected));
    }
}

TEST_F(HierarchySearch, TagSearchListsTaggedDescendantsInPreOrderWithoutTheStart) {
    root->set_tag("Part");
    innerTarget->set_tag("Part");
    b->set_tag("Part");
    dup2->set_tag("Part");
    panel->set_tag("Part");
    outerCount->set_tag("Part");
    GameObject* other = Make("Other");
    other->set_tag("Part");
    GameObject* otherChild = Make("OtherChild", other);
    otherChild->set_tag("Part");

    EXPECT_EQ(GameObjectUtils::FindGameObjectsWithTag(root, "Part"),
              (std::vector<GameObject*>{innerTarget, b, dup2, panel, outerCount}));
    EXPECT_EQ(GameObjectUtils::FindGameObjectsWithTag(menu, "Part"),
              (std::vector<GameObject*>{panel, outerCount}));
    EXPECT_TRUE(GameObjectUtils::FindGameObjectsWithTag(innerTarget, "Part").empty());
    EXPECT_TRUE(GameObjectUtils::FindGameObjectsWithTag(root, "part").empty());
    EXPECT_TRUE(GameObjectUtils::FindGameObjectsWithTag(nullptr, "Part").empty());
    // scene-wide: the roots (Root, Other) are not tested, their subtrees follow in root order
    EXPECT_EQ(GameObjectUtils::FindGameObjectsWithTag("Part"),
              (std::vector<GameObject*>{innerTarget, b, dup2, panel, outerCount, otherChild}));
}

TEST_F(HierarchySearch, MoveToLayerChangesTheObjectAndEverythingBelowOnly) {
    GameObjectUtils::MoveToLayer(c, 10);
    for (GameObject* changed : {c, menu, panel, innerCount, outerCount}) {
        SCOPED_TRACE(changed->name());
        EXPECT_EQ(changed->layer(), 10);
    }
    for (GameObject* kept : {root, a, innerTarget, b, outerTarget, dup1, dup2}) {
        SCOPED_TRACE(kept->name());
        EXPECT_EQ(kept->layer(), 0);
    }
    GameObjectUtils::MoveToLayer(menu, 9);
    EXPECT_EQ(c->layer(), 10);
    EXPECT_EQ(innerCount->layer(), 9);
}

namespace {

class BoundsOfRenderers : public ::testing::Test {
protected:
    engine::Engine engine;

    static engine::MeshRenderer* Cube(GameObject* go, engine::Vector3 position,
                                      engine::Vector3 scale) {
        go->transform()->set_position(position);
        go->transform()->set_localScale(scale);
        return go->AddComponent<engine::MeshRenderer>();
    }
};

void ExpectBox(const engine::Bounds& box, engine::Vector3 min, engine::Vector3 max) {
    EXPECT_NEAR(box.min().x, min.x, 1e-5f);
    EXPECT_NEAR(box.min().y, min.y, 1e-5f);
    EXPECT_NEAR(box.min().z, min.z, 1e-5f);
    EXPECT_NEAR(box.max().x, max.x, 1e-5f);
    EXPECT_NEAR(box.max().y, max.y, 1e-5f);
    EXPECT_NEAR(box.max().z, max.z, 1e-5f);
}

}  // namespace

TEST_F(BoundsOfRenderers, BoxStartsAtTheOriginAndGrowsOverEveryRendererBelow) {
    GameObject* top = Make("Top");
    Cube(top, {10, 0, 0}, {1, 1, 1});
    GameObject* child = Make("Child", top);
    Cube(child, {-3, 2, 0}, {2, 2, 2});
    GameObject* hidden = Make("Hidden", top);
    Cube(hidden, {0, 0, 7}, {1, 1, 1})->set_enabled(false);
    hidden->SetActive(false);

    // the far cube alone: the origin is still inside
    ExpectBox(GameObjectUtils::GetBoundsFromRenderer(hidden), {-0.5f, -0.5f, 0},
              {0.5f, 0.5f, 7.5f});
    // all three: the cube at x 10, the scaled child reaching x -4 and y 3, the hidden one at z 7.5
    ExpectBox(GameObjectUtils::GetBoundsFromRenderer(top), {-4, -0.5f, -1}, {10.5f, 3, 7.5f});
}

TEST_F(BoundsOfRenderers, AnObjectWithoutRenderersGivesAZeroBoxAtTheOrigin) {
    GameObject* empty = Make("Empty");
    empty->transform()->set_position({5, 5, 5});
    Make("Child", empty);
    const engine::Bounds box = GameObjectUtils::GetBoundsFromRenderer(empty);
    EXPECT_EQ(box.center, engine::Vector3::zero());
    EXPECT_EQ(box.extents, engine::Vector3::zero());
}

namespace {

class DestroyRecorder : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnDestroy() override {
        if (log) log->push_back(name());
    }
};

class ClearChildren : public ::testing::Test {
protected:
    engine::Engine engine;
    std::vector<std::string> destroyed;
    GameObject* parent = Make("Parent");
    GameObject* grandChild = nullptr;

    void SetUp() override {
        for (const char* name : {"First", "Second", "Third"}) {
            GameObject* child = Make(name, parent);
            child->AddComponent<DestroyRecorder>()->log = &destroyed;
            if (!grandChild) grandChild = Make("Grand", child);
        }
    }
};

}  // namespace

TEST_F(ClearChildren, ClearRemovesTheChildrenAtTheEndOfTheFrameLastFirst) {
    engine::Handle<GameObject> grand(grandChild);
    GameObjectUtils::Clear(parent);
    EXPECT_EQ(parent->transform()->childCount(), 3)
        << "the children stay until the end of the frame";
    EXPECT_TRUE(destroyed.empty());

    engine.Step(1);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_FALSE(grand) << "grandchildren go with their parent";
    EXPECT_FALSE(parent->IsDestroyed());
}

TEST_F(ClearChildren, ClearImmediateRemovesTheChildrenAtOnceLastFirst) {
    engine::Handle<GameObject> grand(grandChild);
    GameObjectUtils::ClearImmediate(parent);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_FALSE(grand);
    EXPECT_FALSE(parent->IsDestroyed());
}
