#include "game/MatchMomentsSettings.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace arena {

using namespace engine;

namespace {

std::string Where(const MatchMomentsSettings& settings) {
    return settings.file().empty() ? MatchMomentsSettings::RESOURCE : settings.file().string();
}

void CheckSeconds(const std::string& where, float& value, float fallback, const char* field, bool useDefaults,
                  std::vector<std::string>& problems, const char* unit = "seconds") {
    if (std::isfinite(value) && value >= 0.0f) return;
    std::string line = where + ": " + field + " is " + std::to_string(value) + ", not a length of 0 " + unit + " or more";
    if (useDefaults) {
        line += "; using " + std::to_string(fallback);
        value = fallback;
    }
    problems.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> MatchMomentsSettings::CheckRanges(bool useDefaults) {
    const MatchMomentsSettings defaults;
    const std::string where = Where(*this);
    std::vector<std::string> problems;
    CheckSeconds(where, SlowMotionEaseInSeconds, defaults.SlowMotionEaseInSeconds, "SlowMotionEaseInSeconds",
                 useDefaults, problems);
    CheckSeconds(where, SlowMotionHoldSeconds, defaults.SlowMotionHoldSeconds, "SlowMotionHoldSeconds", useDefaults,
                 problems);
    CheckSeconds(where, SlowMotionEaseOutSeconds, defaults.SlowMotionEaseOutSeconds, "SlowMotionEaseOutSeconds",
                 useDefaults, problems);
    CheckSeconds(where, PickUpPopSeconds, defaults.PickUpPopSeconds, "PickUpPopSeconds", useDefaults, problems);
    CheckSeconds(where, StackLostShakeAmplitude, defaults.StackLostShakeAmplitude, "StackLostShakeAmplitude",
                 useDefaults, problems, "world units");
    CheckSeconds(where, StackLostShakeSeconds, defaults.StackLostShakeSeconds, "StackLostShakeSeconds", useDefaults,
                 problems);
    CheckSeconds(where, KnockOutShakeAmplitude, defaults.KnockOutShakeAmplitude, "KnockOutShakeAmplitude",
                 useDefaults, problems, "world units");
    CheckSeconds(where, KnockOutShakeSeconds, defaults.KnockOutShakeSeconds, "KnockOutShakeSeconds", useDefaults,
                 problems);
    CheckSeconds(where, KnockOutPopUpSeconds, defaults.KnockOutPopUpSeconds, "KnockOutPopUpSeconds", useDefaults,
                 problems);
    if (!std::isfinite(PickUpPopScale) || PickUpPopScale < 1.0f) {
        std::string line = where + ": PickUpPopScale is " + std::to_string(PickUpPopScale) + ", not a factor of 1 or more";
        if (useDefaults) {
            line += "; using " + std::to_string(defaults.PickUpPopScale);
            PickUpPopScale = defaults.PickUpPopScale;
        }
        problems.push_back(std::move(line));
    }
    if (TutorialPartsToPickUp < 1) {
        std::string line = where + ": TutorialPartsToPickUp is " + std::to_string(TutorialPartsToPickUp) + ", not 1 or more";
        if (useDefaults) {
            line += "; using " + std::to_string(defaults.TutorialPartsToPickUp);
            TutorialPartsToPickUp = defaults.TutorialPartsToPickUp;
        }
        problems.push_back(std::move(line));
    }
    return problems;
}

void MatchMomentsSettings::RegisterAssetType() { DataAsset::Register<MatchMomentsSettings>("MatchMomentsSettings"); }

std::shared_ptr<const MatchMomentsSettings> MatchMomentsSettings::Get() {
    RegisterAssetType();
    std::shared_ptr<MatchMomentsSettings> settings;
    try {
        settings = Resources::Load<MatchMomentsSettings>(RESOURCE);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; the match moments use their defaults");
        return std::make_shared<MatchMomentsSettings>();
    }
    if (!settings) {
        // asked at every moment: said once
        static bool warned = false;
        if (!warned) Log::Warning("The asset \"" + RESOURCE + "\" is missing; the match moments use their defaults");
        warned = true;
        return std::make_shared<MatchMomentsSettings>();
    }
    // the cached asset is checked in place, so each bad value is reported once
    for (const std::string& problem : settings->CheckRanges(true)) Log::Error(problem);
    return settings;
}

}  // namespace arena
