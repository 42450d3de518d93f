#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace arena {

class SoundManager;

/// The handle of one requested sound. It stays usable after the manager removed the sound;
/// its operations then no longer touch any source. Setters return the handle for chaining.
class SMSound {
public:
    std::string Name;
    engine::Handle<engine::AudioSource> Source;
    bool IsLoading = false;
    engine::RoutineHandle LoadingRoutine;
    bool IsPossessedLoading = false;
    float SelfVolume = 1.0f;
    bool IsAttachedToTransform = false;
    engine::Handle<engine::GameObject> Attach;
    bool IsValid = false;

    float GetVolume() const { return SelfVolume; }
    /// Records the factor; a valid sound's source plays at the corrected sound volume × it.
    SMSound& SetVolume(float volume);
    SMSound& SetLooped(bool looped);
    /// The source ignores the global pause exactly when not pausable.
    SMSound& SetPausable(bool pausable);
    SMSound& Set3D(bool is3D);
    /// Follows `object` from now on (after every frame's updates) and moves there now.
    SMSound& AttachToObject(engine::GameObject* object);
    SMSound& SetPosition(engine::Vector3 position);
    /// Asks the manager that made the sound to stop it.
    void Stop();

private:
    friend class SoundManager;
    engine::Handle<SoundManager> _manager;
};

}  // namespace arena
