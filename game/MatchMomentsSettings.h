#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"

namespace arena {

/// The switches and values of what a player meets during a match (the asset "MatchMoments"):
/// the slow-motion beat at the end of a decided match, the tutorial of a new player, the haptic
/// pulses of the user's moments, the feedback of the user's moments (the pop of a new part, the
/// screen shakes, the knock-out pop-up, the knock-out burst) and the connectivity log. Every
/// switch is on by default.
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

    /// A part landing on the user's stack pops: its visual grows by this factor and shrinks
    /// back over the seconds (1 or 0 seconds: no pop). The pick-up tone rises with the stack.
    float PickUpPopScale = 1.35f;
    float PickUpPopSeconds = 0.18f;
    /// Screen shakes (the camera only, never what the game sees): world units of the largest
    /// offset and real seconds until it has died away; 0 for either is no shake.
    bool ScreenShake = true;
    float StackLostShakeAmplitude = 0.25f;
    float StackLostShakeSeconds = 0.3f;
    float KnockOutShakeAmplitude = 0.45f;
    float KnockOutShakeSeconds = 0.4f;
    /// The word that rises over a rival the user knocked out, for the seconds given (empty: none).
    std::string KnockOutPopUpText = "KO";
    float KnockOutPopUpSeconds = 0.9f;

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
        v("PickUpPopScale", PickUpPopScale);
        v("PickUpPopSeconds", PickUpPopSeconds);
        v("ScreenShake", ScreenShake);
        v("StackLostShakeAmplitude", StackLostShakeAmplitude);
        v("StackLostShakeSeconds", StackLostShakeSeconds);
        v("KnockOutShakeAmplitude", KnockOutShakeAmplitude);
        v("KnockOutShakeSeconds", KnockOutShakeSeconds);
        v("KnockOutPopUpText", KnockOutPopUpText);
        v("KnockOutPopUpSeconds", KnockOutPopUpSeconds);
    }

    /// The values out of their range (a negative or non-finite length, fewer than one part), each
    /// as "<file>: <field> is <value>, not <what it must be>". With `useDefaults` each of them is
    /// also replaced by its default, and the line says so.
    std::vector<std::string> CheckRanges(bool useDefaults);

    /// Makes the type nameable in asset files. Idempotent.
    static void RegisterAssetType();
    /// The loaded asset. Without one (said once) or with one that cannot be read (logged naming
    /// the file), the defaults; a value out of its range (a negative or non-finite length, fewer than
    /// one part, a pop below 1) is logged naming the file, field and value and replaced by its default.
    static std::shared_ptr<const MatchMomentsSettings> Get();
};

}  // namespace arena
