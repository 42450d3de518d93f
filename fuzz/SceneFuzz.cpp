// The scene loader: any JSON either builds its objects or fails with a SerializationError, and
// in both cases, once the built roots are destroyed, nothing of it stays in the world.
#include <string>

#include "FuzzEngine.h"
#include "FuzzTarget.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = fuzzing::SharedEngine();
    const engine::Json nodes = engine::Json::parse(fuzzing::Text(data, size), nullptr, false);
    if (nodes.is_discarded()) return 0;
    const size_t before = engine.world().objectCount();
    try {
        // the loader's own check of a scene before it replaces the current one: built, not awoken
        for (engine::GameObject* root : engine::SceneLoader::Build(nodes, "fuzz.json", nullptr, false))
            if (root) engine::Object::DestroyImmediate(root);
    } catch (const engine::SerializationError&) {
        fuzzing::Check(engine.world().objectCount() == before, "a failed build left objects behind");
        return 0;
    }
    fuzzing::Check(engine.world().objectCount() == before, "destroying the built roots left objects behind");
    return 0;
}
