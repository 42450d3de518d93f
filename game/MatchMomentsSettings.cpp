/*
 * Loads the match-moments asset and hands callers settings whose checked numbers are in range. Get
 * registers the asset type before loading; a load that throws or finds nothing yields a fresh
 * default object, so callers never receive null. A loaded asset goes through the range checks,
 * which write defaults over bad values in the shared object itself before it is returned as const.
 */
#include "game/MatchMomentsSettings.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace arena {

using namespace engine;

namespace {

// Names the source for log lines: the asset's file path, or the resource name when the settings
// carry no file.
std::string Where(const MatchMomentsSettings& settings) {
    return settings.file().empty() ? MatchMomentsSettings::RESOURCE : settings.file().string();
}

// Zero passes, since it means "none" for these values; negatives, NaN and infinities are replaced.
// A SlowMotionHoldSeconds of -0.5, for example, is logged and becomes 0.75. `unit` only changes
// the message, which lets the shake amplitudes share the check.
void CheckSeconds(MatchMomentsSettings& settings, float& value, float fallback, const char* field,
                  const char* unit = "seconds") {
    if (std::isfinite(value) && value >= 0.0f) return;
    Log::Error(Where(settings) + ": " + field + " is " + std::to_string(value) + ", not a length of 0 " + unit +
               " or more; using " + std::to_string(fallback));
    value = fallback;
}

}  // namespace

void MatchMomentsSettings::RegisterAssetType() { DataAsset::Register<MatchMomentsSettings>("MatchMomentsSettings"); }

std::shared_ptr<const MatchMomentsSettings> MatchMomentsSettings::Get() {
    RegisterAssetType();
    std::shared_ptr<MatchMomentsSettings> settings;
    try {
        settings = Resources::Load<MatchMomentsSettings>(RESOURCE);
    } catch (const std::exception& e) {
        // Unlike the missing-asset warning below, this has no once-only guard: each call whose
        // load throws logs again.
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
    const MatchMomentsSettings defaults;
    CheckSeconds(*settings, settings->SlowMotionEaseInSeconds, defaults.SlowMotionEaseInSeconds,
                 "SlowMotionEaseInSeconds");
    CheckSeconds(*settings, settings->SlowMotionHoldSeconds, defaults.SlowMotionHoldSeconds, "SlowMotionHoldSeconds");
    CheckSeconds(*settings, settings->SlowMotionEaseOutSeconds, defaults.SlowMotionEaseOutSeconds,
                 "SlowMotionEaseOutSeconds");
    CheckSeconds(*settings, settings->PickUpPopSeconds, defaults.PickUpPopSeconds, "PickUpPopSeconds");
    CheckSeconds(*settings, settings->StackLostShakeAmplitude, defaults.StackLostShakeAmplitude,
                 "StackLostShakeAmplitude", "world units");
    CheckSeconds(*settings, settings->StackLostShakeSeconds, defaults.StackLostShakeSeconds, "StackLostShakeSeconds");
    CheckSeconds(*settings, settings->KnockOutShakeAmplitude, defaults.KnockOutShakeAmplitude,
                 "KnockOutShakeAmplitude", "world units");
    CheckSeconds(*settings, settings->KnockOutShakeSeconds, defaults.KnockOutShakeSeconds, "KnockOutShakeSeconds");
    CheckSeconds(*settings, settings->KnockOutPopUpSeconds, defaults.KnockOutPopUpSeconds, "KnockOutPopUpSeconds");
    // The lower bound is 1, not 0, because the value is a growth factor: 1 means no pop, while 0.8
    // would shrink the part and is replaced by 1.35.
    if (!std::isfinite(settings->PickUpPopScale) || settings->PickUpPopScale < 1.0f) {
        Log::Error(Where(*settings) + ": PickUpPopScale is " + std::to_string(settings->PickUpPopScale) +
                   ", not a factor of 1 or more; using " + std::to_string(defaults.PickUpPopScale));
        settings->PickUpPopScale = defaults.PickUpPopScale;
    }
    // A count of 0 or less would leave the pick-up step nothing to ask for, so it becomes 2.
    if (settings->TutorialPartsToPickUp < 1) {
        Log::Error(Where(*settings) + ": TutorialPartsToPickUp is " + std::to_string(settings->TutorialPartsToPickUp) +
                   ", not 1 or more; using " + std::to_string(defaults.TutorialPartsToPickUp));
        settings->TutorialPartsToPickUp = defaults.TutorialPartsToPickUp;
    }
    return settings;
}

}  // namespace arena
