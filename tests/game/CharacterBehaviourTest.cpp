#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextMesh.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/ArenaRig.h"
#include "../engine/ComponentLoadError.h"

using namespace engine;

using namespace arena;
using testsupport::ArenaRig;

namespace {

/// Counts the fixed steps its object takes part in.
struct FixedSteps : engine::Behaviour {
    int count = 0;
    void FixedUpdate() override { ++count; }
};

engine::Transform* Label(Character* c) {
    engine::Transform* top = c->transform()->Find("Top");
    return top ? top->Find("Name") : nullptr;
}

}  // namespace

// Both templates put the root at the feet: placed at height 0 a character stands on the floor
// and stays there, its stack starts on its head and its name floats above that.
TEST(CharacterTemplate, TheRootIsAtTheFeetAndTheStackOnTheHead) {
    for (bool bot : {true, false}) {
        SCOPED_TRACE(bot ? "BotCharacter" : "UserCharacter");
        ArenaRig rig;
        Character* c = rig.AddCharacter("Stander", {2, 0, 3}, 30, bot);
        auto* collider = c->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        const engine::Bounds body = collider->bounds();
        EXPECT_NEAR(body.min().y, 0.0f, 0.15f) << "the capsule's bottom is at the root";
        EXPECT_GT(body.max().y, 1.0f) << "and the body stands above it";

        engine::Transform* top = c->transform()->Find("Top");
        ASSERT_NE(top, nullptr);
        const float stackBase = top->position().y;
        EXPECT_GE(stackBase, body.max().y) << "the lowest stack slot is on the head";
        EXPECT_LT(stackBase, body.max().y + 1.0f);
        ASSERT_NE(Label(c), nullptr);
        EXPECT_GT(Label(c)->position().y, stackBase) << "the name floats over the stack";

        float lowest = 1e9f, highest = -1e9f;
        for (int frame = 0; frame < 120; ++frame) {
            rig.engine().Step();
            lowest = std::min(lowest, c->transform()->position().y);
            highest = std::max(highest, c->transform()->position().y);
        }
        EXPECT_GT(lowest, -0.05f) << "it does not sink into the floor";
        EXPECT_LT(highest, 0.05f) << "it does not drop from above or bounce";
        EXPECT_LT(c->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.01f);
        EXPECT_NEAR(c->transform()->position().x, 2.0f, 1e-3f);
        EXPECT_NEAR(c->transform()->position().z, 3.0f, 1e-3f);
    }
}

// Every fixed step with a heading turns the character to face it and moves it speed x step
// along it, whatever the heading's length; with no heading it stands and "Move" is false.
TEST(CharacterMovement, MoveFollowsTheHeadingAtTheTemplateSpeed) {
    const Vector3 headings[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {-3, 0, 0.5f}};
    for (const Vector3& heading : headings) {
        SCOPED_TRACE(testing::Message() << heading.x << ", " << heading.z);
        ArenaRig rig;
        Character* c = rig.AddCharacter("Walker", {0, 0, 0}, 0);
        auto* animator = c->GetComponentInChildren<engine::Animator>();
        rig.engine().Step(5);
        EXPECT_FALSE(animator->GetBool(Character::MOVE));
        auto* steps = c->gameObject()->AddComponent<FixedSteps>();
        const Vector3 start = c->transform()->position();
        c->MoveDirection = heading;
        rig.engine().Step(40);
        c->MoveDirection = Vector3::zero();
        const int n = steps->count;
        ASSERT_GT(n, 20);
        EXPECT_TRUE(animator->GetBool(Character::MOVE));

        const Vector3 along = heading.normalized();
        const Vector3 moved = c->transform()->position() - start;
        const float expected = static_cast<float>(n) * c->speed * engine::Time::fixedDeltaTime();
        EXPECT_NEAR(Vector3::Dot(moved, along), expected, 0.5f * c->speed * engine::Time::fixedDeltaTime())
            << "one step's distance per fixed step";
        EXPECT_NEAR(Vector3::Cross(moved, along).magnitude(), 0.0f, 0.05f) << "no drift sideways";
        EXPECT_NEAR(moved.y, 0.0f, 0.05f) << "on the floor";
        EXPECT_GT(Vector3::Dot(c->transform()->forward(), along), 0.9999f) << "it faces its heading";

        // without a heading it stops where it is
        rig.engine().Step(2);
        const Vector3 stopped = c->transform()->position();
        rig.engine().Step(20);
        EXPECT_LT(Vector3::Distance(c->transform()->position(), stopped), 1e-3f);
        EXPECT_FALSE(animator->GetBool(Character::MOVE));
    }
}

// The ground speed moves by speedPerPart for every carried part, stays within maxSpeed (when
// set) and never goes below 0; the character walks at it.
TEST(CharacterMovement, TheGroundSpeedFollowsTheStackWithinItsBounds) {
    struct Case {
        float speed, perPart, max;
        int parts;
        float expected;
    };
    const Case cases[] = {
        {8, 0, 0, 3, 8},       // no change per part: every stack walks at speed
        {7, 0.5f, 0, 4, 9},    // faster with the stack
        {7, 0.5f, 8, 4, 8},    // up to the bound
        {6, -1, 0, 2, 4},      // slower with the stack
        {2, -1, 0, 3, 0},      // but never backwards
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.speed << " + " << k.perPart << " x " << k.parts << " (max " << k.max << ")");
        ArenaRig rig;
        Character* c = rig.AddCharacter("Runner", {0, 0, -12}, 0);
        c->speed = k.speed;
        c->speedPerPart = k.perPart;
        c->maxSpeed = k.max;
        rig.GiveParts(c, k.parts);
        ASSERT_EQ(c->Power(), k.parts);
        EXPECT_FLOAT_EQ(c->GroundSpeed(), k.expected);

        auto* steps = c->gameObject()->AddComponent<FixedSteps>();
        const Vector3 start = c->transform()->position();
        c->MoveDirection = Vector3(0, 0, 1);
        rig.engine().Step(20);
        c->MoveDirection = Vector3::zero();
        const float dt = engine::Time::fixedDeltaTime();
        EXPECT_NEAR(c->transform()->position().z - start.z, static_cast<float>(steps->count) * k.expected * dt,
                    0.5f * k.expected * dt + 1e-3f);
    }
}

TEST(CharacterTemplate, ASpeedBelowZeroIsALoadErrorNamingTheField) {
    ArenaRig rig;
    enginetest::ExpectComponentLoadError(R"({"type": "Character", "speed": -1})", "Runner.prefab.json",
                                         {"Runner.prefab.json", "speed"});
    enginetest::ExpectComponentLoadError(R"({"type": "Character", "speed": 8, "maxSpeed": -2})", "Runner.prefab.json",
                                         {"Runner.prefab.json", "maxSpeed"});
}

// While it walks, each carried part's visual turns about its own x axis by
// step x speed x 100 degrees per fixed step, neighbours in opposite senses; the slots stay.
TEST(CharacterStack, CarriedPartsSpinInAlternateSensesWhileWalking) {
    ArenaRig rig;
    Character* c = rig.AddCharacter("Spinner", {0, 0, -12}, 0);
    rig.GiveParts(c, 3);
    rig.engine().Step(30);  // the stack tweens settle
    std::vector<engine::Transform*> visuals;
    std::vector<Vector3> slots;
    for (const auto& part : c->parts()) {
        auto* renderer = part->GetComponentInChildren<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->transform(), part->transform()) << "the visual is a child of the part";
        visuals.push_back(renderer->transform());
        slots.push_back(part->transform()->localPosition());
    }
    std::vector<engine::Quaternion> before;
    for (auto* v : visuals) before.push_back(v->localRotation());

    rig.engine().Step(10);
    for (size_t i = 0; i < visuals.size(); ++i)
        EXPECT_LT(engine::Quaternion::Angle(visuals[i]->localRotation(), before[i]), 1e-3f) << "standing still: no spin";

    auto* steps = c->gameObject()->AddComponent<FixedSteps>();
    c->MoveDirection = Vector3(0, 0, 1);
    rig.engine().Step(7);
    c->MoveDirection = Vector3::zero();
    const float perStep = engine::Time::fixedDeltaTime() * c->GroundSpeed() * 100.0f;
    ASSERT_GT(steps->count, 0);
    for (size_t i = 0; i < visuals.size(); ++i) {
        SCOPED_TRACE(i);
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        const engine::Quaternion expected =
            before[i] * engine::Quaternion::Euler(sign * perStep * static_cast<float>(steps->count), 0, 0);
        EXPECT_LT(engine::Quaternion::Angle(visuals[i]->localRotation(), expected), 0.1f);
        EXPECT_EQ(c->parts()[i]->transform()->localPosition(), slots[i]) << "the part keeps its slot";
        EXPECT_EQ(c->parts()[i]->transform()->localRotation(), engine::Quaternion::identity());
    }
}

// Each change of the stack fires "Jump" unless the avatar is already jumping: a part picked up
// mid-jump neither restarts the jump nor leaves a second one pending.
TEST(CharacterStack, PickingUpJumpsOnceUnlessAlreadyJumping) {
    ArenaRig rig;
    Character* c = rig.AddCharacter("Jumper", {0, 0, 0}, 0);
    auto* animator = c->GetComponentInChildren<engine::Animator>();
    rig.engine().Step(5);
    int jumps = 0;
    bool wasJumping = false;
    float lastJumpTime = 0.0f;
    auto watch = [&] {
        const bool jumping = animator->GetCurrentAnimatorStateInfo(0).IsName(Character::JUMP);
        const float t = animator->currentStateTime();
        if (jumping && (!wasJumping || t < lastJumpTime)) ++jumps;  // an entry or a restart
        wasJumping = jumping;
        lastJumpTime = jumping ? t : 0.0f;
    };
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            rig.engine().Step();
            watch();
        }
    };
    auto give = [&] {
        int before = c->Power();
        rig.AddPart(ArenaRig::InsideBody(c));
        for (int i = 0; i < 30 && c->Power() == before; ++i) step(1);
        ASSERT_EQ(c->Power(), before + 1);
    };

    give();
    step(1);
    EXPECT_EQ(jumps, 1) << "the first part makes it jump";
    EXPECT_TRUE(wasJumping);
    give();  // well within the 0.3 s jump
    step(60);
    EXPECT_EQ(jumps, 1) << "the second part came mid-jump";
    EXPECT_FALSE(wasJumping);
    give();
    step(1);
    EXPECT_EQ(jumps, 2) << "a part after the jump ended jumps again";
}

// The name over the head shows the character's name, travels with it and rises with its stack.
TEST(CharacterName, TheLabelShowsTheNameAndFollowsTheCharacter) {
    ArenaRig rig;
    Character* c = rig.AddCharacter("Walker", {0, 0, -10}, 0);
    engine::Transform* label = Label(c);
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Walker");
    c->set_Name("Renamed");
    EXPECT_EQ(text->text(), "Renamed");

    rig.engine().Step(5);
    const float heightOverFeet = label->position().y - c->transform()->position().y;
    c->MoveDirection = Vector3(1, 0, 1);
    rig.engine().Step(45);
    c->MoveDirection = Vector3::zero();
    rig.engine().Step();
    const Vector3 feet = c->transform()->position();
    EXPECT_GT(Vector3::Distance(feet, Vector3(0, 0, -10)), 4.0f) << "it did walk";
    EXPECT_NEAR(label->position().x, feet.x, 1e-3f);
    EXPECT_NEAR(label->position().z, feet.z, 1e-3f);
    EXPECT_NEAR(label->position().y - feet.y, heightOverFeet, 1e-3f);

    rig.GiveParts(c, 2);
    rig.engine().Step(30);
    EXPECT_NEAR(label->position().y - c->transform()->position().y, heightOverFeet + 2.0f, 1e-3f)
        << "one unit higher per carried part";
    EXPECT_EQ(text->text(), "Renamed");
}
