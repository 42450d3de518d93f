#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Engine.h"
#include "support/StepUntil.h"
#include "engine/math/Vector2.h"
#include "support/TempDir.h"

namespace engine {
class GameObject;
class ScriptedPointer;
}  // namespace engine

namespace arena {
class Character;
class SampleSceneManager;
class SampleSceneCameraManager;
class UiManager;
}  // namespace arena

namespace testsupport {

/// The real "SampleScene" in a fresh deterministic engine with a temporary data folder, a
/// scripted pointer and a seeded generator: boots the registry and steps until the director
/// has prepared the first match.
class MatchRig {
public:
    explicit MatchRig(int seed = 3);
    ~MatchRig();

    engine::Engine& engine() { return *engine_; }
    engine::ScriptedPointer& pointer() { return *pointer_; }
    arena::SampleSceneManager& director();
    arena::SampleSceneCameraManager& cameras();
    arena::UiManager& ui();
    arena::Character* user();
    std::vector<arena::Character*> liveBots();

    /// Presses and releases the pointer on the centre of `button`'s screen rectangle, going
    /// through the real hit test, and steps until the release has been handled.
    void Click(engine::GameObject* button);
    /// The descendant "ContinueButton" of the open window of `windowClass`; fails the test
    /// when there is none.
    engine::GameObject* ContinueButtonOf(std::type_index windowClass);
    /// Class names of the open windows, bottom first.
    std::vector<std::string> OpenWindowNames();
    /// Name of the rig's live virtual camera (empty when none).
    std::string LiveCameraName();
    /// Names of the level events the catalogue reported, in order, with their "result".
    std::vector<std::string> LevelEvents();
    /// Drops the character below the floor's kill height so it is knocked out on the next step.
    static void DropOut(arena::Character* character);

    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        return testsupport::StepUntil(*engine_, done, maxFrames);
    }

    /// Clicks the main menu's continue button and waits for the start banner.
    void StartMatch();

private:
    TempDir dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedPointer* pointer_ = nullptr;
};

}  // namespace testsupport
