#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/StepUntil.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace arena {
class Character;
}

namespace testsupport {

/// A fresh engine with a floor (40 x 40), four walls and helpers to place characters and parts
/// from the game's own templates. The shared random generator is seeded. With a scene name the
/// arena is built in a fresh active scene of that name (for scene-bound managers).
class ArenaRig {
public:
    explicit ArenaRig(int seed = 1, const std::string& sceneName = "");
    ~ArenaRig();

    engine::Engine& engine() { return *engine_; }
    /// A character from its template with its root (its feet) at `feet`.
    arena::Character* AddCharacter(const std::string& name, engine::Vector3 feet, float yawDegrees, bool bot = true);
    engine::GameObject* AddPart(engine::Vector3 position);
    /// Drops `count` parts onto the character one by one until it carries them.
    void GiveParts(arena::Character* character, int count);
    /// Steps until `done` holds or `maxFrames` passed; returns whether it held.
    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        return testsupport::StepUntil(*engine_, done, maxFrames);
    }

    /// Height of the middle of a character's body above its root (its feet) in the templates.
    static constexpr float kBodyMiddle = 0.85f;
    /// A point inside the character's body, where a part dropped touches it at once.
    static engine::Vector3 InsideBody(const arena::Character* character);

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
