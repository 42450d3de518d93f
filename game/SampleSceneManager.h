#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/BaseSceneManager.h"
#include "engine/math/Vector3.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "game/IBotArena.h"
#include "game/MatchOutcome.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace arena {

class Character;
class LevelStaticData;

/// Runs one match in "SampleScene": Init builds the arena for the saved level index (scenery,
/// sky, floor and walls sized from the match parameters), names the user "You", drops 20 parts,
/// copies the bot template BotsCount times with their controllers off, aims the cameras at the
/// user and opens the main menu. StartLevel lets everyone move; knock-outs are counted until one
/// character is left; a user win advances the saved level index; RestartLevel reloads the scene.
/// The end of the match for the user is announced once, by OnMatchEnded, after the knock-out's
/// own steps (windows, publisher events, cameras, the count label) have run; whoever else needs
/// the outcome listens there instead of watching windows or characters.
class SampleSceneManager : public BaseSceneManager, public IBotArena {
public:
    static inline const std::string SAMPLE_SCENE = "SampleScene";
    static constexpr int PARTS_COUNT = 20;

    const char* TypeName() const override { return "SampleSceneManager"; }

    /// Raised once per match when StartLevel has let everyone move.
    engine::Event<> OnMatchStarted;
    /// Raised once per match, at the user's win or knock-out, after that knock-out's steps.
    engine::Event<const MatchOutcome&> OnMatchEnded;

    /// Starts the prepared match (the main menu's continue button).
    void StartLevel();
    /// Reloads the scene, which prepares the next match (the win and fail screens' button).
    void RestartLevel();
    /// A random arena point: x, then z, uniformly within half the level size; y = 0.
    engine::Vector3 GetRandomPos() override;

    /// The bots of this match in creation order (destroyed ones read as none).
    const std::vector<engine::Handle<engine::GameObject>>& bots() const { return _bots; }
    engine::GameObject* userCharacter() const { return _userCharacter.get(); }
    /// Contestants still in the match (the user counts while active).
    int GetCharactersCount() const;
    /// Knock-outs of this match so far, the user's included.
    int KnockOuts() const { return _knockOuts; }

protected:
    std::string GetSceneName() override { return SAMPLE_SCENE; }
    void Init() override;
    void Release() override;

private:
    LevelStaticData& GetCurrentLevelStaticData() const;
    void PrepareLevel();
    void PrepareUser();
    /// Subscribes OnCharacterDied to the character's knock-out.
    void WatchKnockOut(Character& character);
    void GenerateParts();
    void GenerateBots();
    void GenerateBot();
    void ActivateBots();
    engine::GameObject* GetBestBot() const;
    void UpdateCharactersCount();
    void ActivateObserverCamera();
    void OnCharacterDied(Character* character);
    void Win();
    void Fail();
    /// Raises OnMatchEnded with the outcome Win or Fail noted, if any.
    void AnnounceOutcome();
    int CurrentLevelIndex() const;

    engine::Handle<engine::GameObject> _levelContainer;
    engine::Handle<engine::GameObject> _userCharacter;
    std::vector<engine::Handle<engine::GameObject>> _bots;
    /// The names given to this match's characters, so no two share one.
    std::set<std::string> _names;
    engine::Handle<engine::GameObject> _botCharacter;
    int _knockOuts = 0;
    /// Noted by Win or Fail, announced once the knock-out's steps are done.
    std::optional<MatchOutcome> _outcome;
};

}  // namespace arena
