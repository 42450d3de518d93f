/*
 * Plays out character encounters in a simulated arena and checks what the frames produce: contests
 * between stacks, knock-outs, stack layout, pickups, walking and falling. Each test builds its own
 * rig, places characters and parts, sets a heading where movement is wanted, and then steps the
 * engine. Event handlers, contact counters and handles record what happened along the way for the
 * assertions to read. Handles are taken before stepping where an object may be gone afterwards,
 * because a knock-out destroys the victim's object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/Layers.h"
#include "game/ArenaRig.h"

using namespace arena;
using namespace engine;
using testsupport::ArenaRig;

namespace {

/// Counts the contacts its object begins with one other object.
struct ContactCounter : engine::Behaviour {
    // Compared by address only. It must be set before the engine steps, or contacts with the other
    // object are not counted.
    engine::GameObject* with = nullptr;
    int count = 0;
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject == with) ++count;
    }
};

/// Two characters 6 units apart on the x axis, walking into each other.
struct Duel {
    ArenaRig rig;
    // Not owned here. A knocked-out character's object is destroyed at the end of the frame, so a
    // test that steps past that moment needs a Handle instead.
    Character* left;
    Character* right;
    // Yaw 90 faces +x and -90 faces -x, so the two look at each other from x = -3 and x = 3.
    Duel(int leftPower, int rightPower) {
        left = rig.AddCharacter("Left", {-3, 0, 0}, 90);
        right = rig.AddCharacter("Right", {3, 0, 0}, -90);
        rig.GiveParts(left, leftPower);
        rig.GiveParts(right, rightPower);
    }
    void Charge() {
        left->MoveDirection = Vector3(1, 0, 0);
        right->MoveDirection = Vector3(-1, 0, 0);
    }
};

}  // namespace

// Only the strictly weaker side of a meeting loses anything: with equal powers (none at all
// included) both keep their stacks and stay in the match, however often they touch.
TEST(CharacterContest, EqualPowersDoNothing) {
    for (int power : {0, 1, 3}) {
        SCOPED_TRACE(power);
        Duel duel(power, power);
        int changes = 0, deaths = 0;
        // Subscribed after the constructor has handed out the parts, so building the stacks is not
        // counted as a change.
        for (Character* c : {duel.left, duel.right}) {
            c->PowerChanged.Subscribe([&](Character*) { ++changes; });
            c->Died.Subscribe([&](Character*) { ++deaths; });
        }
        auto* contacts = duel.left->gameObject()->AddComponent<ContactCounter>();
        contacts->with = duel.right->gameObject();
        // Taken while both are alive: a handle tests false once its object is destroyed, so the
        // check after the steps does not touch a dangling pointer.
        engine::Handle<Character> left(duel.left), right(duel.right);
        duel.Charge();
        // long enough to meet and push for a while
        duel.rig.engine().Step(90);
        ASSERT_TRUE(left && right) << "nobody is knocked out";
        // Without a contact the unchanged powers below would prove nothing.
        ASSERT_GT(contacts->count, 0) << "the two did meet";
        EXPECT_EQ(left->Power(), power);
        EXPECT_EQ(right->Power(), power);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(deaths, 0);
        for (Character* c : {left.get(), right.get()}) {
            EXPECT_TRUE(c->gameObject()->activeSelf());
            EXPECT_EQ(c->gameObject()->layer(), Layers::CHARACTER);
        }
    }
}

TEST(CharacterContest, WeakerStackScattersAndGoesInvisibleForHalfASecond) {
    Duel duel(3, 5);
    std::vector<int> reported;
    duel.left->PowerChanged.Subscribe([&](Character* c) { reported.push_back(c->Power()); });
    // A copy made before the contest, so the three parts can still be reached once the character
    // has lost them.
    std::vector<engine::Handle<engine::GameObject>> stack = duel.left->parts();
    duel.Charge();
    ASSERT_TRUE(duel.rig.StepUntil([&] { return duel.left->Power() == 0; }, 300));
    double strippedAt = engine::Time::time();

    // One report with the value 0: the whole stack goes at once rather than one part at a time,
    // and Power() already has its new value when the event is raised.
    EXPECT_EQ(reported, (std::vector<int>{0}));
    EXPECT_EQ(duel.right->Power(), 5);
    EXPECT_EQ(duel.left->gameObject()->layer(), Layers::CHARACTER_INVISIBLE);
    for (const auto& part : stack) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->layer(), Layers::PART);
        EXPECT_EQ(part->transform()->parent(), duel.left->transform()->parent()) << "back in the arena";
        auto* body = part->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(body->isKinematic());
    }
    duel.rig.engine().Step();
    int thrown = 0;
    for (const auto& part : stack) {
        Vector3 v = part->GetComponent<engine::Rigidbody>()->velocity();
        // The vertical part is dropped so that falling does not count as being thrown; a squared
        // length above 1e-4 means a sideways speed above 0.01.
        if (Vector3(v.x, 0, v.z).sqrMagnitude() > 1e-4f) ++thrown;
    }
    EXPECT_EQ(thrown, 3) << "every detached part gets a sideways impulse";

    ASSERT_TRUE(duel.rig.StepUntil([&] { return duel.left->gameObject()->layer() == Layers::CHARACTER; }, 60));
    EXPECT_NEAR(engine::Time::time() - strippedAt, 0.5, 0.05);
}

TEST(CharacterContest, EmptyCharacterIsKnockedOutByAStrongerOne) {
    Duel duel(0, 1);
    int deaths = 0;
    bool inactiveWhenRaised = false;
    // The state is read inside the handler because afterwards the object is gone: it has to be
    // inactive already when Died is raised.
    duel.left->Died.Subscribe([&](Character* c) {
        ++deaths;
        inactiveWhenRaised = !c->gameObject()->activeSelf();
    });
    engine::Handle<engine::GameObject> victim(duel.left->gameObject());
    duel.Charge();
    ASSERT_TRUE(duel.rig.StepUntil([&] { return deaths > 0; }, 300));
    // The killer still has its heading and walks on, so its pose is saved before the extra step.
    Vector3 killerPosition = duel.right->transform()->position();
    Vector3 killerForward = duel.right->transform()->forward();
    EXPECT_TRUE(inactiveWhenRaised);
    duel.rig.engine().Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(victim) << "the victim's object is destroyed at the end of the frame";

    engine::GameObject* effect = nullptr;
    for (auto* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "CharacterDieEffect") effect = root;
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(Vector3::Distance(effect->transform()->position(), killerPosition), 0.3f);
    // For unit vectors a dot product above 0.99 means the two directions are within about 8
    // degrees.
    EXPECT_GT(Vector3::Dot(effect->transform()->forward(), killerForward), 0.99f);
    auto* avatarAnimator = effect->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(avatarAnimator, nullptr) << "the victim's avatar outlives it inside the effect";
    EXPECT_FALSE(avatarAnimator->enabled());
    // the fallen avatar lies at the killer's feet: neither under the floor nor in the air
    const auto renderers = avatarAnimator->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (auto* renderer : renderers) {
        const float y = renderer->transform()->position().y;
        EXPECT_GT(y, 0.0f) << renderer->gameObject()->name();
        EXPECT_LT(y, 1.0f) << renderer->gameObject()->name();
    }
}

// Parts are one unit apart: three of them sit at base, base + 1 and base + 2, and "Top" moves to
// base + 3. The animator's FORWARD flag is still off at three parts and on at four.
TEST(CharacterStack, LayoutAfterThreeAndFourParts) {
    ArenaRig rig;
    Character* c = rig.AddCharacter("Stacker", {0, 0, 0}, 0);
    engine::Transform* top = c->transform()->Find("Top");
    ASSERT_NE(top, nullptr);
    // the stack starts where the template puts "Top", on the head
    const float base = top->localPosition().y;
    rig.GiveParts(c, 3);
    rig.engine().Step(30);  // the 0.25 s tweens settle
    const auto& parts = c->parts();
    ASSERT_EQ(parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[static_cast<size_t>(i)]->transform()->localPosition(), Vector3(0, base + static_cast<float>(i), 0));
        EXPECT_EQ(parts[static_cast<size_t>(i)]->layer(), Layers::IGNORE_ALL);
    }
    EXPECT_EQ(top->localPosition(), Vector3(0, base + 3, 0));
    auto* animator = c->GetComponentInChildren<engine::Animator>();
    EXPECT_FALSE(animator->GetBool(Character::FORWARD));

    rig.GiveParts(c, 1);
    rig.engine().Step(30);
    EXPECT_TRUE(animator->GetBool(Character::FORWARD));
    EXPECT_EQ(top->localPosition(), Vector3(0, base + 4, 0));
}

TEST(CharacterStack, PartsOnTheAttachedLayerAreNotPickedUp) {
    ArenaRig rig;
    // let layer 13 touch characters here, so that only the character's own rule can refuse it
    engine::Physics::IgnoreLayerCollision(Layers::IGNORE_ALL, Layers::CHARACTER, false);
    Character* c = rig.AddCharacter("Picker", {0, 0, 0}, 0);
    engine::GameObject* carried = rig.AddPart(ArenaRig::InsideBody(c));
    carried->set_layer(Layers::IGNORE_ALL);
    int contacts = 0;
    struct Counter : engine::Behaviour {
        int* count = nullptr;
        void OnCollisionEnter(const engine::Collision&) override { ++*count; }
    };
    // The handler dereferences the pointer without a check, so it is set before the first step.
    carried->AddComponent<Counter>()->count = &contacts;
    rig.engine().Step(5);
    // Proves that the layers let the two meet, so the power of 0 comes from the character's own
    // refusal.
    ASSERT_GT(contacts, 0) << "the two did touch";
    EXPECT_EQ(c->Power(), 0);

    engine::GameObject* loose = rig.AddPart(ArenaRig::InsideBody(c));
    rig.engine().Step(5);
    EXPECT_EQ(c->Power(), 1) << "a loose part on its own layer is picked up, once";
    EXPECT_EQ(c->parts().front().get(), loose);
}

TEST(CharacterMovement, HeadingLengthDoesNotChangeSpeed) {
    std::vector<float> distances;
    // One length above 1 and one below: speed scaled by length would differ fourfold, and a rule
    // that only shortened long headings would still fail on 0.5.
    for (float length : {2.0f, 0.5f}) {
        ArenaRig rig;
        Character* c = rig.AddCharacter("Walker", {0, 0, -10}, 0);
        rig.engine().Step(10);  // settle on the floor
        Vector3 start = c->transform()->position();
        c->MoveDirection = Vector3(0, 0, length);
        rig.engine().Step(60);
        distances.push_back(c->transform()->position().z - start.z);
    }
    EXPECT_NEAR(distances[0], distances[1], 1e-3f);
    // Rules out a match between two characters that both stood still.
    EXPECT_GT(distances[0], 1.0f);
}

TEST(CharacterMovement, WallsStopACharacter) {
    ArenaRig rig;
    Character* c = rig.AddCharacter("Runner", {0, 0, 15}, 0);
    c->MoveDirection = Vector3(0, 0, 1);
    rig.engine().Step(240);
    EXPECT_LT(c->transform()->position().z, 20.0f) << "never tunnels through the north wall";
}

TEST(CharacterMovement, FallingOffTheArenaKnocksOutWithoutEffect) {
    ArenaRig rig;
    Character* c = rig.AddCharacter("Faller", {100, 0, 100}, 0);  // off the floor
    int deaths = 0;
    c->Died.Subscribe([&](Character*) { ++deaths; });
    ASSERT_TRUE(rig.StepUntil([&] { return deaths > 0; }, 600));
    rig.engine().Step();
    EXPECT_EQ(deaths, 1);
    for (auto* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        EXPECT_NE(root->name(), "CharacterDieEffect");
}

TEST(CharacterPickup, WalkingIntoALoosePartPicksItUpFromAnySideways) {
    struct Case {
        float offset;  // sideways distance of the part from the walking line
        float yaw;     // the part's turn on the floor
    };
    // Both sides are tried out to 0.8, and two rows also turn the part, so that it is not always
    // met squarely.
    const Case cases[] = {{0, 0}, {0.4f, 0}, {-0.4f, 30}, {0.6f, 0}, {-0.6f, 0}, {0.8f, 0}, {-0.8f, 0}, {0.8f, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", yaw " << c.yaw);
        ArenaRig rig;
        Character* walker = rig.AddCharacter("Walker", {0, 0, -6}, 0);
        engine::GameObject* part = rig.AddPart({c.offset, 0.45f, 0});
        part->transform()->set_rotation(engine::Quaternion::Euler(0, c.yaw, 0));
        rig.engine().Step(10);
        walker->MoveDirection = Vector3(0, 0, 1);
        // Starting 6 units away, the walker must have the part within 90 steps. EXPECT rather than
        // ASSERT lets the remaining offsets run after a miss.
        EXPECT_TRUE(rig.StepUntil([&] { return walker->Power() == 1; }, 90)) << "shoved aside instead";
    }
}
