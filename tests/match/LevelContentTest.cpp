#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GameObjectUtils.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/Layers.h"
#include "game/LevelLook.h"
#include "game/Part.h"
#include "game/PartRefill.h"
#include "match/MatchRig.h"
#include "../engine/ComponentLoadError.h"

using namespace arena;
using testsupport::MatchRig;

namespace {

engine::Transform* Arena() { return GameObjectUtils::FindDescendentTransformByPathOnRootTransform("LevelContainer"); }

std::vector<engine::GameObject*> LooseParts() {
    std::vector<engine::GameObject*> loose;
    for (engine::Transform* child : Arena()->children())
        if (child->gameObject()->layer() == Layers::PART && child->GetComponent<Part>()) loose.push_back(child->gameObject());
    return loose;
}

/// What a match's crowd looks like: each bot's body material and its active accessory, each
/// part's material and mesh, in creation order.
std::vector<std::string> Looks(MatchRig& rig) {
    std::vector<std::string> looks;
    for (Character* bot : rig.liveBots()) {
        std::string look = "bot";
        for (engine::Renderer* r : bot->gameObject()->GetComponentsInChildren<engine::Renderer>())
            look += " " + r->gameObject()->name() + "=" + (r->material ? r->material->resourcePath() : "-");
        looks.push_back(look);
    }
    for (engine::GameObject* part : LooseParts()) {
        auto* r = part->GetComponentInChildren<engine::PrimitiveRenderer>();
        looks.push_back(std::string("part ") + (r->material ? r->material->resourcePath() : "-") + " " +
                        engine::Mesh::Name(r->mesh.primitive));
    }
    return looks;
}

}  // namespace

// Bots and parts take their looks from the level's palette, differ from one another, and the
// same seed makes the same crowd.
TEST(LevelContent, BotsAndPartsTakeTheirLooksFromTheLevelsPaletteAndASeedRepeatsThem) {
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        MatchRig rig(7);
        const LevelLook* look = LevelLook::Current();
        ASSERT_NE(look, nullptr);
        std::set<const engine::Material*> palette;
        for (const auto& m : look->characterMaterials) palette.insert(m.get());
        std::set<const engine::Material*> bodies;
        int accessories = 0;
        for (Character* bot : rig.liveBots()) {
            auto* body = GameObjectUtils::FindDescendentTransform(bot->transform(), "Body")->GetComponent<engine::Renderer>();
            EXPECT_EQ(palette.count(body->material.get()), 1u) << "a body colour from the palette";
            bodies.insert(body->material.get());
            for (const char* name : {"Cap", "TopHat", "Antenna"})
                if (GameObjectUtils::FindDescendentTransform(bot->transform(), name)->gameObject()->activeSelf())
                    ++accessories;
        }
        EXPECT_GE(bodies.size(), 3u) << "the bots differ";
        EXPECT_GT(accessories, 0);
        EXPECT_LT(accessories, static_cast<int>(rig.liveBots().size())) << "some wear none";

        std::set<engine::PrimitiveType> shapes;
        for (engine::GameObject* part : LooseParts())
            shapes.insert(part->GetComponentInChildren<engine::PrimitiveRenderer>()->mesh.primitive);
        EXPECT_GE(shapes.size(), 2u) << "parts in more than one shape";

        // the surroundings beyond the walls take the level's ground and hill colours
        ASSERT_NE(look->horizonGround, nullptr);
        engine::Transform* horizon = GameObjectUtils::FindDescendentTransform(Arena(), "Horizon");
        ASSERT_NE(horizon, nullptr);
        int hills = 0;
        for (engine::Renderer* r : horizon->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
            const bool ground = r->gameObject()->name() == "Ground";
            EXPECT_EQ(r->material, ground ? look->horizonGround : look->horizonHills) << r->gameObject()->name();
            hills += ground ? 0 : 1;
        }
        EXPECT_GT(hills, 0);

        if (run == 0) first = Looks(rig);
        else EXPECT_EQ(Looks(rig), first);
    }
}

TEST(LevelContent, AnUnknownPartShapeIsALoadErrorNamingIt) {
    MatchRig rig;
    enginetest::ExpectComponentLoadError(R"({"type": "LevelLook", "partShapes": ["Cube", "Star"]})",
                                         "Level99.prefab.json", {"Level99.prefab.json", "partShapes[1]", "Star"});
}

// While the user plays and few parts lie loose, parts are dropped back in, one per interval, up
// to the level's number of loose parts and never more than its most per match; before the
// start and after the user's knock-out nothing is dropped.
TEST(LevelContent, PartsAreDroppedBackWhileFewLieLooseAndTheUserPlays) {
    MatchRig rig;
    auto* refill = Arena()->GetComponentInChildren<PartRefill>();
    ASSERT_NE(refill, nullptr);
    refill->Interval = 1.0f;
    refill->MinLooseParts = 3;
    refill->MaxDrops = 5;
    // everything on the floor goes, so the count starts from none
    for (engine::GameObject* part : LooseParts()) engine::Object::Destroy(part);
    rig.engine().Step();
    auto play = [&](double seconds) {
        const double until = engine::Time::time() + seconds;
        ASSERT_TRUE(rig.StepUntil([&] { return engine::Time::time() >= until; }, 100000));
    };
    play(3);
    EXPECT_EQ(refill->drops(), 0) << "nothing while the main menu shows";

    rig.StartMatch();
    for (Character* bot : rig.liveBots()) bot->gameObject()->SetActive(false);  // nobody picks up
    play(3.5);
    EXPECT_EQ(refill->drops(), 3);
    EXPECT_EQ(LooseParts().size(), 3u);
    for (engine::GameObject* part : LooseParts()) {
        const engine::Vector3 p = part->transform()->position();
        EXPECT_LT(p.y, 10.0f);
        EXPECT_GE(p.y, -0.5f);
    }
    play(3);
    EXPECT_EQ(refill->drops(), 3) << "enough lie loose";

    for (engine::GameObject* part : LooseParts()) engine::Object::Destroy(part);
    play(6);
    EXPECT_EQ(refill->drops(), 5) << "at most MaxDrops in a match";

    for (engine::GameObject* part : LooseParts()) engine::Object::Destroy(part);
    refill->MaxDrops = 50;
    MatchRig::DropOut(rig.user());
    play(3);
    EXPECT_EQ(refill->drops(), 5) << "nothing once the user is out";
}
