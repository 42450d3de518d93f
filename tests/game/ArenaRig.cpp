/*
 * Sets up a small arena for tests: an engine, the registered game components, a seeded random
 * generator, a floor and four walls. The helpers then instantiate the game's templates into it,
 * and giving parts also steps the engine until the character has picked them up. A missing
 * template or a failed pickup throws, so a test does not go on with half of its setup.
 */
#include "game/ArenaRig.h"

#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"
#include "game/Character.h"
#include "game/GameComponents.h"

namespace testsupport {

namespace {

std::shared_ptr<engine::Prefab> Template(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) throw std::runtime_error("missing template " + path);
    return prefab;
}

}  // namespace

ArenaRig::ArenaRig(int seed, const std::string& sceneName) : engine_(std::make_unique<engine::Engine>()) {
    arena::RegisterGameComponents();
    engine::Random::InitState(seed);
    // The scene has to be there before the build below for the floor and walls to land in it.
    if (!sceneName.empty()) engine_->world().CreateScene(sceneName, 0);
    // With a wall template one unit in size, a centre at 20.5 and a thickness of 1 put the inner
    // face at 20, the edge of the floor. The north and south walls are 42 long to close the
    // corners beside the 40 long east and west ones.
    engine::SceneLoader::Build(engine::Json::parse(R"([
      {"template": "Prefabs/Arena/Floor", "name": "Floor", "scale": [4, 1, 4]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderNorth", "position": [0, 1, 20.5], "scale": [42, 2, 1]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderSouth", "position": [0, 1, -20.5], "scale": [42, 2, 1]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderEast", "position": [20.5, 1, 0], "scale": [1, 2, 40]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderWest", "position": [-20.5, 1, 0], "scale": [1, 2, 40]}
    ])"),
                               "arena rig", nullptr, true);
}

ArenaRig::~ArenaRig() = default;

arena::Character* ArenaRig::AddCharacter(const std::string& name, engine::Vector3 feet, float yawDegrees, bool bot) {
    auto prefab = Template(bot ? "Prefabs/Characters/BotCharacter" : "Prefabs/Characters/UserCharacter");
    engine::GameObject* go = engine::Instantiate(*prefab, feet, engine::Quaternion::Euler(0, yawDegrees, 0));
    go->set_name(name);
    auto* character = go->GetComponent<arena::Character>();
    character->set_Name(name);
    return character;
}

engine::Vector3 ArenaRig::InsideBody(const arena::Character* character) {
    return character->transform()->position() + engine::Vector3(0, kBodyMiddle, 0);
}

engine::GameObject* ArenaRig::AddPart(engine::Vector3 position) {
    return engine::Instantiate(*Template("Prefabs/Parts/BasePart"), position, engine::Quaternion::identity());
}

// Each wait looks for exactly one more than before, so parts go in singly. Time passes for the
// whole arena meanwhile; a count of 0 steps nothing.
void ArenaRig::GiveParts(arena::Character* character, int count) {
    for (int i = 0; i < count; ++i) {
        int before = character->Power();
        // inside the body, so the first step reports the contact
        AddPart(InsideBody(character));
        if (!StepUntil([&] { return character->Power() == before + 1; }, 30))
            throw std::runtime_error("a part dropped on " + character->Name() + " was not picked up");
    }
}

}  // namespace testsupport
