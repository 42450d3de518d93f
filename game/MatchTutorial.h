#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace arena {

class MatchTutorialStep;
class SampleSceneManager;

/// The tutorial of a new player. At the start of every match while the profile's tutorial is
/// not done (a fresh profile's first match; see DynamicDataContainer::Tutorial) and the
/// MatchMoments asset switches it on, it hands the registry's TutorialManager three steps: steer
/// with the stick, pick up parts, knock out a rival with a smaller stack. The running step's
/// hint shows on the HUD panel "MainMenu.TutorialHint" (its label "Text"), which is shown only
/// while a step runs and takes no pointer, so it never stands in the way of a press. When the last step completes, the profile's tutorial is marked
/// done and the analytics manager sends the tutorial-completed notice, once. A match that ends
/// first drops the steps; the next match starts them again from the first.
/// Sits on the registry's object; the start-up list points it at the director.
class MatchTutorial : public engine::Behaviour {
public:
    static inline const std::string HINT_PANEL_PATH = "MainMenu.TutorialHint";

    const char* TypeName() const override { return "MatchTutorial"; }

    /// Listens to `director`'s matches (replacing an earlier director).
    void Watch(SampleSceneManager& director);
    /// Whether this match runs the tutorial and its last step has not completed yet.
    bool running() const { return _running; }
    /// The running step's hint; empty when no step runs.
    std::string CurrentHint() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Unwatch();
    void OnMatchStarted();
    void End();
    void OnLastStepCompleted();
    void ShowHint(const std::string& text);

    engine::Handle<SampleSceneManager> _director;
    int _startedSubscription = 0;
    int _endedSubscription = 0;
    /// Kept until the next match starts: a step may still be inside its own event when its match ends.
    std::vector<std::shared_ptr<MatchTutorialStep>> _steps;
    engine::Handle<engine::GameObject> _hintPanel;
    engine::Handle<engine::Text> _hint;
    bool _running = false;
};

}  // namespace arena
