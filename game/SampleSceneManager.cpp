/*
 * Runs one match from building the level to announcing its result. Init finds the scene's roots
 * and PrepareLevel sets up walls, user, parts and bots with the controllers switched off;
 * StartLevel switches them on. From then on the characters' Died events drive the match through
 * OnCharacterDied, which counts who is still active and lets Fail or Win store an outcome for
 * AnnounceOutcome to send. Characters are held by handles, because they can be gone by the time a
 * later step looks at them.
 */
#include "game/SampleSceneManager.h"

#include <limits>
#include <stdexcept>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "core/ScenesManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectCopy.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/BotController.h"
#include "game/Character.h"
#include "game/FailWindow.h"
#include "game/FakeUserData.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"
#include "game/MainMenuWindow.h"
#include "game/SampleSceneCameraManager.h"
#include "game/StartWindow.h"
#include "game/UserController.h"
#include "game/WinWindow.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "services/gif/GifManager.h"
#include "ui/UiManager.h"

namespace arena {

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace {

const std::string kPartTemplate = "Prefabs/Parts/BasePart";
const std::string kCountLabelPath = "MainMenu.CharactersCountPanel.CharactersCount";
const std::string kSkinName = "base";
constexpr float kObserverDelaySeconds = 1.0f;
constexpr int kPartMinHeight = 5;
// The upper bound is left out of the draw, so parts start at whole heights from 5 to 9.
constexpr int kPartMaxHeightExclusive = 10;

constexpr const char* kCaller = "SampleSceneManager";

// Throws instead of returning null, so callers use the result without a test. FindBelow keeps the
// same rule.
GameObject* FindRoot(const std::string& name) {
    Transform* t = GameObjectUtils::FindDescendentTransformByPathOnRootTransform(name);
    if (!t) throw std::runtime_error("SampleSceneManager: the scene has no object \"" + name + "\"");
    return t->gameObject();
}

Transform* FindBelow(GameObject* parent, const std::string& name) {
    Transform* t = GameObjectUtils::FindDescendentTransformByPath(parent->transform(), name);
    if (!t) throw std::runtime_error("SampleSceneManager: \"" + parent->name() + "\" has no object \"" + name + "\"");
    return t;
}

// An empty handle and an inactive object both count as out of the match; the character count and
// the choice of the best bot rest on this.
bool Alive(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

// The three roots must be found before PrepareLevel, which places objects under the container,
// sets up the user and copies the bot.
void SampleSceneManager::Init() {
    _levelContainer = FindRoot("LevelContainer");
    _userCharacter = FindRoot("UserCharacter");
    _botCharacter = FindRoot("BotCharacter");
    _knockOuts = 0;
    _outcome.reset();
    PrepareLevel();
}

void SampleSceneManager::Release() {
    // everything built here belongs to the scene and goes with it
}

int SampleSceneManager::CurrentLevelIndex() const {
    return RequireManager<GameDynamicDataContainer>(kCaller).God().CurrentLevelIndex();
}

LevelStaticData& SampleSceneManager::GetCurrentLevelStaticData() const {
    auto level = RequireManager<GameStaticDataContainer>(kCaller).GetLevelByIndex(CurrentLevelIndex());
    if (!level) throw std::runtime_error("SampleSceneManager: no level for the current index");
    return *level;
}

Vector3 SampleSceneManager::GetRandomPos() {
    return RequireManager<GameStaticDataContainer>(kCaller).GetRandomPos();
}

// The order matters: the user is prepared before the bots so that its name is already taken when
// theirs are chosen, and the camera gets its target once the characters exist. The menu opens
// last, over a finished level whose characters do not act until StartLevel.
void SampleSceneManager::PrepareLevel() {
    auto& staticData = RequireManager<GameStaticDataContainer>(kCaller);
    LevelStaticData& level = GetCurrentLevelStaticData();
    // Scenery, parts and bots all become children of the level container. PartRefill counts loose
    // parts among the children of its own parent, so parts placed elsewhere would escape its
    // count.
    if (auto scenery = level.Prefab()) engine::Instantiate(*scenery, _levelContainer->transform());
    engine::RenderSettings::set_skybox(level.SkyboxMaterial);

    const float w = staticData.GameParams.LevelSize.x;
    const float d = staticData.GameParams.LevelSize.y;
    FindBelow(_levelContainer.get(), "Floor")->set_localScale(Vector3(w / 10.0f, 1.0f, d / 10.0f));
    struct Wall {
        const char* name;
        Vector3 position;
        Vector3 scale;
    };
    // Each wall is centred on an edge of the level and scaled one more than that edge, which
    // closes the corners. For a level of 40 x 60, TopBorder sits at z = 30 with x scale 41, and
    // LeftBorder at x = -20 with z scale 61.
    const Wall walls[] = {
        {"TopBorder", {0, 0, d / 2}, {w + 1, 1, 1}},
        {"BottomBorder", {0, 0, -d / 2}, {w + 1, 1, 1}},
        {"LeftBorder", {-w / 2, 0, 0}, {1, 1, d + 1}},
        {"RightBorder", {w / 2, 0, 0}, {1, 1, d + 1}},
    };
    for (const Wall& wall : walls) {
        Transform* t = FindBelow(_levelContainer.get(), wall.name);
        t->set_localPosition(wall.position);
        t->set_localScale(wall.scale);
    }

    PrepareUser();
    GenerateParts();
    GenerateBots();
    RequireManager<SampleSceneCameraManager>(kCaller).set_CameraTarget(_userCharacter.get());
    RequireManager<UiManager>(kCaller).OpenWindow<MainMenuWindow>();
}

void SampleSceneManager::PrepareUser() {
    auto* character = _userCharacter->GetComponent<Character>();
    if (!character) throw std::runtime_error("SampleSceneManager: \"UserCharacter\" has no Character");
    character->set_Name("You");
    _names.insert(character->Name());
    WatchKnockOut(*character);
    // Stays off while the main menu is open; StartLevel turns it on. PartRefill also reads this
    // flag to tell whether the match is being played.
    if (auto* controller = _userCharacter->GetComponent<UserController>()) controller->set_enabled(false);
}

// Call this once per character: a second subscription would run OnCharacterDied twice for one
// knock-out and count it twice.
void SampleSceneManager::WatchKnockOut(Character& character) {
    // a handle: the director may be gone before the character is knocked out
    Handle<SampleSceneManager> self(this);
    character.Died.Subscribe([self](Character* c) {
        if (self) self->OnCharacterDied(c);
    });
}

void SampleSceneManager::GenerateParts() {
    auto part = engine::Resources::Load<engine::Prefab>(kPartTemplate);
    if (!part) throw std::runtime_error("SampleSceneManager: the template \"" + kPartTemplate + "\" is missing");
    for (int i = 0; i < PARTS_COUNT; ++i) {
        GameObject* copy = engine::Instantiate(*part, _levelContainer->transform());
        // Position first, then height, both taken before the copy is tested, so a failed copy does
        // not change the values the following parts get.
        Vector3 p = GetRandomPos();
        const int h = engine::Random::Range(kPartMinHeight, kPartMaxHeightExclusive);
        if (copy) copy->transform()->set_position(Vector3(p.x, static_cast<float>(h), p.z));
    }
}

void SampleSceneManager::GenerateBots() {
    _bots.clear();
    const uint32_t count = RequireManager<GameStaticDataContainer>(kCaller).GameParams.BotsCount;
    for (uint32_t i = 0; i < count; ++i) GenerateBot();
    // Done after the loop, so the label shows the full number, the user included.
    UpdateCharactersCount();
}

// Copies the scene's bot object and finishes its set-up before activating it: name, disabled
// controller and knock-out handler are in place by then. It joins _bots last, so a bot that could
// not be made is never counted.
void SampleSceneManager::GenerateBot() {
    GameObject* bot = engine::Instantiate(*_botCharacter, _levelContainer->transform());
    if (!bot) return;
    bot->transform()->set_position(GetRandomPos());
    auto* character = bot->GetComponent<Character>();
    if (!character) throw std::runtime_error("SampleSceneManager: \"BotCharacter\" has no Character");
    // two characters of one match never share a name (the next free one of the same list is
    // taken, with no further draws, so play is unchanged)
    const std::string name = FakeUserData::FreeName(FakeUserData::GetRandom(),
                                                    [this](const std::string& n) { return _names.count(n) != 0; });
    _names.insert(name);
    character->set_Name(name);
    if (auto* controller = bot->GetComponent<BotController>()) controller->set_enabled(false);
    WatchKnockOut(*character);
    bot->SetActive(true);
    _bots.emplace_back(bot);
}

// Controllers go on first, then the window, camera and analytics follow, so handlers of
// OnMatchStarted find the match already running.
void SampleSceneManager::StartLevel() {
    if (_userCharacter)
        if (auto* controller = _userCharacter->GetComponent<UserController>()) controller->set_enabled(true);
    ActivateBots();
    RequireManager<UiManager>(kCaller).OpenWindow<StartWindow>();
    RequireManager<SampleSceneCameraManager>(kCaller).ActivateGameCamera();
    RequireManager<TolmIntegrationManager>(kCaller).LevelStart(CurrentLevelIndex());
    OnMatchStarted.Invoke();
    // every match is recorded, so its end can be saved from the win or fail screen
    if (auto* gif = FindManager<GifManager>()) gif->StartGif();
}

void SampleSceneManager::RestartLevel() { RequireManager<ScenesManager>(kCaller).SwitchToScene(SAMPLE_SCENE, true); }

void SampleSceneManager::ActivateBots() {
    for (const auto& bot : _bots)
        if (bot)
            if (auto* controller = bot->GetComponent<BotController>()) controller->set_enabled(true);
}

// Counted afresh on each call instead of being kept in a field, so it cannot drift from the real
// state of the objects.
int SampleSceneManager::GetCharactersCount() const {
    int count = Alive(_userCharacter) ? 1 : 0;
    for (const auto& bot : _bots)
        if (Alive(bot)) ++count;
    return count;
}

void SampleSceneManager::UpdateCharactersCount() {
    Transform* label = GameObjectUtils::FindDescendentTransformByPathOnRootTransform(kCountLabelPath);
    if (!label) throw std::runtime_error("SampleSceneManager: the scene has no label \"" + kCountLabelPath + "\"");
    if (auto* text = label->GetComponent<engine::Text>()) text->set_text(std::to_string(GetCharactersCount()));
}

GameObject* SampleSceneManager::GetBestBot() const {
    GameObject* best = nullptr;
    // Starting below zero lets a bot with power 0, or one without a Character, still be chosen
    // over none.
    int bestPower = -1;
    for (const auto& bot : _bots) {
        if (!Alive(bot)) continue;
        auto* character = bot->GetComponent<Character>();
        const int power = character ? character->Power() : 0;
        // strictly greater: on equal power the earlier bot stays
        if (power > bestPower) {
            best = bot.get();
            bestPower = power;
        }
    }
    return best;
}

// Relies on the fallen character being inactive or gone when Died fires, since the count goes by
// activity; otherwise the last knock-out would still count 2 and nobody would win. If the user
// falls with one bot left, both halves run: Fail stores the outcome, then the bot dances before
// the win camera. With more bots left, only the failure is handled and the observer camera follows
// after the delay.
void SampleSceneManager::OnCharacterDied(Character* character) {
    ++_knockOuts;
    auto& cameras = RequireManager<SampleSceneCameraManager>(kCaller);
    const bool isUser = character && character->gameObject() == _userCharacter.get();
    // the user's knock-out, or any later one once the user is gone, moves the observer on
    if (isUser || !_userCharacter)
        Invoke("ActivateObserverCamera", kObserverDelaySeconds, [this] { ActivateObserverCamera(); });
    if (isUser) Fail();

    // One active character left decides the match, whether that is the user or a bot.
    if (GetCharactersCount() == 1) {
        if (Alive(_userCharacter)) {
            Win();
            if (auto* user = _userCharacter->GetComponent<Character>()) user->StartDance();
            if (auto* controller = _userCharacter->GetComponent<UserController>()) controller->set_enabled(false);
            cameras.set_CameraTarget(_userCharacter.get());
        } else if (GameObject* winner = GetBestBot()) {
            if (auto* bot = winner->GetComponent<Character>()) bot->StartDance();
            if (auto* controller = winner->GetComponent<BotController>()) controller->set_enabled(false);
            cameras.set_CameraTarget(winner);
        }
        // The match is decided, so an observer switch queued above or by an earlier knock-out is
        // withdrawn before the win camera takes over.
        CancelInvoke("ActivateObserverCamera");
        cameras.ActivateWinCamera();
    }
    UpdateCharactersCount();
    // Comes last, so handlers of OnMatchEnded see the final cameras, windows and count.
    AnnounceOutcome();
}

// Sends a stored outcome once. If the user falls while three bots remain, the failure goes out at
// once without a winner, and the later knock-outs among bots find _outcome empty and return here.
void SampleSceneManager::AnnounceOutcome() {
    if (!_outcome) return;
    MatchOutcome outcome = *_outcome;
    // Cleared before the handlers run, so a knock-out caused by one of them cannot announce the
    // same outcome again.
    _outcome.reset();
    // a fail that left one bot is also that bot's win
    if (outcome.Result == MatchOutcome::Kind::Fail && GetCharactersCount() == 1) outcome.Winner = GetBestBot();
    // the recording ends on the deciding moment, not on the screens after it
    if (auto* gif = FindManager<GifManager>()) gif->StopGif();
    OnMatchEnded.Invoke(outcome);
}

void SampleSceneManager::ActivateObserverCamera() {
    auto& cameras = RequireManager<SampleSceneCameraManager>(kCaller);
    // A target that still exists is kept. Once the followed object has been destroyed its handle
    // reads as null, and the strongest remaining bot takes its place.
    if (cameras.CameraTarget()) return;
    cameras.set_CameraTarget(GetBestBot());
    cameras.ActivateObserverCamera();
}

// Leaves the stored level index alone, so the same level is played again. The outcome is only
// stored here, because whether a bot has won at the same moment is settled later in
// AnnounceOutcome.
void SampleSceneManager::Fail() {
    auto& ui = RequireManager<UiManager>(kCaller);
    ui.CloseWindow<StartWindow>();
    ui.OpenWindow<FailWindow>();
    RequireManager<TolmIntegrationManager>(kCaller).LevelFail(CurrentLevelIndex(), kSkinName);
    _outcome = MatchOutcome{MatchOutcome::Kind::Fail, nullptr, CurrentLevelIndex()};
}

void SampleSceneManager::Win() {
    auto& ui = RequireManager<UiManager>(kCaller);
    ui.CloseWindow<StartWindow>();
    ui.OpenWindow<WinWindow>();
    // Read once, before the stored index moves on, so analytics and outcome both name the level
    // just won: winning level 4 reports 4 and stores 5. A call to CurrentLevelIndex after this
    // method already gives the next level.
    const int index = CurrentLevelIndex();
    RequireManager<TolmIntegrationManager>(kCaller).LevelComplete(index, kSkinName);
    _outcome = MatchOutcome{MatchOutcome::Kind::Win, _userCharacter.get(), index};
    // the stored index saturates at the top of its range instead of wrapping to a negative one
    const int next = index == std::numeric_limits<int32_t>::max() ? index : index + 1;
    RequireManager<GameDynamicDataContainer>(kCaller).God().set_CurrentLevelIndex(next);
}

}  // namespace arena
