/*
 * Checks the line segments that BoneRenderer yields for a transform hierarchy. One test passes
 * small trees straight to AppendBones and compares the end points; the other goes through the
 * component and DebugLines::Collect, following it through being enabled, disabled and destroyed.
 */
#include "behaviours/BoneRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace arena {
namespace {

using engine::DebugLine;
using engine::Vector3;

class Bones : public ::testing::Test {
protected:
    engine::Transform* Node(const std::string& name, Vector3 position, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        // Positions are in world space, even under a parent: b at (10, 10, 0) below a at (0, 10,
        // 0) stays there and does not move to (10, 20, 0).
        go->transform()->set_position(position);
        return nodes_[name] = go->transform();
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    engine::Engine engine_;
    std::map<std::string, engine::Transform*> nodes_;
};

TEST_F(Bones, EachBoneIsItsMiddleFourFifthsDepthFirstAndALeafDrawsNothing) {
    // root - a - b, and root - c
    engine::Transform* root = Node("root", {0, 0, 0});
    engine::Transform* a = Node("a", {0, 10, 0}, root);
    Node("b", {10, 10, 0}, a);
    Node("c", {0, 0, -20}, root);
    struct Case {
        const char* label;
        engine::Transform* start;
        std::vector<std::pair<Vector3, Vector3>> expected;
    };
    // A line runs from nine tenths of the way to the child back to one tenth. From a to b is 10
    // units along x, so it goes from 9 to 1; from root to c is 20 along z, so it goes from -18 to
    // -2.
    const Case cases[] = {
        {"a leaf", nodes_["b"], {}},
        {"no root", nullptr, {}},
        {"one bone", a, {{{9, 10, 0}, {1, 10, 0}}}},
        {"a tree, depth first", root,
         {{{0, 9, 0}, {0, 1, 0}}, {{9, 10, 0}, {1, 10, 0}}, {{0, 0, -18}, {0, 0, -2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<DebugLine> lines;
        BoneRenderer::AppendBones(c.start, engine::Color::green(), lines);
        ASSERT_EQ(lines.size(), c.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            ExpectNear(lines[i].from, c.expected[i].first);
            ExpectNear(lines[i].to, c.expected[i].second);
            EXPECT_EQ(lines[i].color, engine::Color::green());
        }
    }
}

TEST_F(Bones, TheRendererDrawsInMagentaWhileEnabledAndStopsWithItsRootOrItself) {
    engine::Transform* root = Node("root", {0, 0, 0});
    engine::Transform* mid = Node("mid", {0, 1, 0}, root);
    Node("tip", {0, 2, 0}, mid);
    // The renderer sits on an object outside the skeleton, so it survives when the root is
    // destroyed below.
    auto* bones = engine::GameObject::Create("Skeleton")->AddComponent<BoneRenderer>();
    bones->Root = root;
    std::vector<DebugLine> lines;
    engine::DebugLines::Collect(lines);
    ASSERT_EQ(lines.size(), 2u) << "a chain of three nodes draws two lines";
    EXPECT_EQ(lines[0].color, engine::Color(1, 0, 1, 1));

    bones->set_enabled(false);
    // The list still holds two lines from the first call, so finding it empty also shows that
    // Collect clears it.
    engine::DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty()) << "a disabled renderer still draws";

    // Enabled again first; otherwise the empty list after the destruction would prove nothing
    // about the missing root.
    bones->set_enabled(true);
    engine::Object::DestroyImmediate(root->gameObject());
    engine::DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty()) << "the destroyed skeleton is still drawn";

    engine::Object::DestroyImmediate(bones->gameObject());
    EXPECT_EQ(engine::DebugLines::drawerCount(), 0) << "a destroyed renderer left its drawer behind";
}

}  // namespace
}  // namespace arena
