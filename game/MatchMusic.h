#pragma once

#include <string>

#include "engine/object/Behaviour.h"
#include "services/sound/MusicType.h"

namespace arena {

/// Placed beside the registry: starts the looping music track `Music` through the registry's
/// SoundManager before its first frame (nothing while no sound manager is registered).
class MatchMusic : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MatchMusic"; }

    std::string Music = MusicType::MatchLoop;

    template <class V>
    void Reflect(V& v) {
        v("Music", Music);
    }

protected:
    void Start() override;
};

}  // namespace arena
