#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/SceneLoader.h"
#include "game/Character.h"
#include "game/GameComponents.h"
#include "game/Part.h"

using namespace arena;

// Part and Character use their bodies and colliders without checks; a file that leaves one out
// gets it added when it can be, and fails naming the object and type when it cannot.
TEST(ComponentNeeds, ABodyIsAddedAndAMissingColliderFailsTheLoad) {
    engine::Engine engine;
    RegisterGameComponents();
    struct Case {
        const char* components;
        const char* missing;  // null: loads, with a Rigidbody added
    };
    const Case cases[] = {
        {R"([{"type": "Part"}, {"type": "BoxCollider"}])", nullptr},
        {R"([{"type": "Character"}])", nullptr},
        {R"([{"type": "Part"}, {"type": "Rigidbody"}])", "Collider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        engine::Json nodes = engine::Json::parse(std::string(R"([{"name": "Thing", "components": )") + c.components + "}]");
        if (!c.missing) {
            auto roots = engine::SceneLoader::Build(nodes, "things.json", nullptr, true);
            ASSERT_EQ(roots.size(), 1u);
            EXPECT_NE(roots[0]->GetComponent<engine::Rigidbody>(), nullptr);
            continue;
        }
        try {
            engine::SceneLoader::Build(nodes, "things.json", nullptr, true);
            ADD_FAILURE() << "expected a load error";
        } catch (const engine::SerializationError& e) {
            std::string what = e.what();
            for (const char* part : {"things.json", "Thing", "Part", c.missing})
                EXPECT_NE(what.find(part), std::string::npos) << what << " lacks " << part;
        }
    }
}
