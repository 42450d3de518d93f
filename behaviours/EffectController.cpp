/*
 * Starts an object's sound and particles and schedules its removal by the particle duration alone,
 * so a longer sound does not extend its life.
 */
#include "behaviours/EffectController.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"

namespace arena {

using namespace engine;

void EffectController::Start() {
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    ParticleSystem* particles = GetComponent<ParticleSystem>();
    // Children are searched only when the object has no system of its own.
    if (!particles) particles = GetComponentInChildren<ParticleSystem>();
    if (!particles) {
        Log::Warning("EffectController on '" + gameObject()->name() + "' has no particle system; destroying it now");
        Object::Destroy(gameObject());
        // Without this return the null pointer would be used below.
        return;
    }
    particles->Play();
    Object::Destroy(gameObject(), particles->duration);
}

}  // namespace arena
