#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"

namespace arena {

/// The switches and values of what a player meets during a match (the asset "MatchMoments"):
/// the slow-motion beat at the end of a decided match, the tutorial of a new player, the haptic
/// pulses of the user's moments and the connectivity log. Every switch is on by default.
class MatchMomentsSettings : public engine::DataAsset {
public:
    static inline const std::string RESOURCE = "MatchMoments";

    bool SlowMotion = true;
    /// Real seconds of the ease into slow motion, of the hold at its slowest, of the ease back.
    float SlowMotionEaseInSeconds = 0.25f;
    float SlowMotionHoldSeconds = 0.75f;
    float SlowMotionEaseOutSeconds = 0.5f;
    bool Tutorial = true;
    /// Parts the tutorial's pick-up step asks for (at least 1).
    int TutorialPartsToPickUp = 2;
    bool Haptics = true;
    bool Connectivity = true;

    template <class V>
    void Reflect(V& v) {
        v("SlowMotion", SlowMotion);
        v("SlowMotionEaseInSeconds", SlowMotionEaseInSeconds);
        v("SlowMotionHoldSeconds", SlowMotionHoldSeconds);
        v("SlowMotionEaseOutSeconds", SlowMotionEaseOutSeconds);
        v("Tutorial", Tutorial);
        v("TutorialPartsToPickUp", TutorialPartsToPickUp);
        v("Haptics", Haptics);
        v("Connectivity", Connectivity);
    }

    /// The values out of their range (a negative or non-finite length, fewer than one part), each
    /// as "<file>: <field> is <value>, not <what it must be>". With `useDefaults` each of them is
    /// also replaced by its default, and the line says so.
    std::vector<std::string> CheckRanges(bool useDefaults);

    /// Makes the type nameable in asset files. Idempotent.
    static void RegisterAssetType();
    /// The loaded asset. Without one (said once) or with one that cannot be read (logged naming
    /// the file), the defaults; a value out of its range (a negative or non-finite length, fewer than
    /// one part) is logged naming the file, field and value and replaced by its default.
    static std::shared_ptr<const MatchMomentsSettings> Get();
};

}  // namespace arena
