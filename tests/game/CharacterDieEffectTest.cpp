/*
 * Checks how the knock-out effect chooses one of its four sides and how it takes over the victim's
 * avatar. The first test feeds angles straight to ChooseSide; the second builds the real prefab
 * and passes facing vectors to Setup, which has to reach the same choice. Setup must then leave
 * the avatar under the chosen side with its local pose kept, the effect turned like the killer,
 * the animator off and only that side active.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "game/CharacterDieEffect.h"
#include "game/GameComponents.h"

using namespace arena;
using namespace engine;
using Side = CharacterDieEffect::Side;

TEST(KnockOutSide, ChosenFromTheKillersAngle) {
    struct Case {
        float angle;
        Side side;
    };
    // The borders are inclusive at both ends: up to 45 either way is Forward and from 135 on is
    // Backward. In between the sign decides, so 46 is Right and -46 is Left.
    const Case cases[] = {{0, Side::Forward},     {45, Side::Forward},   {-45, Side::Forward}, {46, Side::Right},
                          {90, Side::Right},      {-90, Side::Left},     {-46, Side::Left},    {134, Side::Right},
                          {135, Side::Backward},  {-135, Side::Backward}, {180, Side::Backward}, {-180, Side::Backward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(CharacterDieEffect::ChooseSide(c.angle), c.side);
    }
}

TEST(KnockOutSide, SetupMovesTheAvatarOntoTheSideOfTheKillersFacing) {
    struct Case {
        float killerYaw;  // relative to the victim facing +z; positive turns towards +x
        const char* side;
    };
    // The rows at 45 and 135 pass through rotation arithmetic first, so the borders must withstand
    // float rounding.
    const Case cases[] = {{0, "Forward"}, {45, "Forward"}, {-45, "Forward"}, {90, "Right"},
                          {-90, "Left"},  {135, "Backward"}, {180, "Backward"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killerYaw);
        engine::Engine engine;
        // The prefab carries a game component, so registration comes before the load.
        RegisterGameComponents();
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Effects/CharacterDieEffect");
        ASSERT_TRUE(prefab);
        engine::GameObject* effect = engine::Instantiate(*prefab);
        auto* avatar = engine::GameObject::Create("Avatar");
        // A non-zero offset, so that a pose reset on reparenting would show.
        avatar->transform()->set_localPosition({0, -2.2f, 0});
        auto* animator = avatar->AddComponent<engine::Animator>();
        auto* body = engine::GameObject::Create("Body", avatar->transform())->AddComponent<engine::SkinnedMeshRenderer>();

        Vector3 forward(0, 0, 1);
        Vector3 killerForward = engine::Quaternion::Euler(0, c.killerYaw, 0) * forward;
        effect->GetComponent<CharacterDieEffect>()->Setup(avatar, forward, killerForward);

        engine::Transform* parent = avatar->transform()->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->gameObject()->name(), c.side);
        EXPECT_TRUE(parent->gameObject()->activeSelf());
        EXPECT_EQ(avatar->transform()->localPosition(), Vector3(0, -2.2f, 0)) << "the local pose is kept";
        EXPECT_GT(Vector3::Dot(effect->transform()->forward(), killerForward), 0.999f);
        EXPECT_FALSE(animator->enabled());
        EXPECT_EQ(body->shadowCastingMode, engine::ShadowCastingMode::Off);
        EXPECT_EQ(body->sharedMaterial, effect->GetComponent<CharacterDieEffect>()->CharacterDieMaterial);
        int activeSides = 0;
        // The prefab may have other children, so only the four side names are counted.
        for (engine::Transform* child : effect->transform()->children()) {
            const std::string& name = child->gameObject()->name();
            const bool isSide = name == "Forward" || name == "Backward" || name == "Left" || name == "Right";
            if (isSide && child->gameObject()->activeSelf()) ++activeSides;
        }
        EXPECT_EQ(activeSides, 1);
    }
}
