#include "game/Part.h"

#include "behaviours/Rotator.h"
#include "core/GameObjectUtils.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "game/Layers.h"

namespace arena {

using namespace engine;

void Part::OnEnable() {
    _rigidbody = GetComponent<Rigidbody>();
    _collider = GetComponent<Collider>();
    _renderer = GetComponentInChildren<Renderer>();
    _spin = GetComponentInChildren<Rotator>(true);
}

void Part::Attach() {
    _rigidbody->set_isKinematic(true);
    _rigidbody->set_detectCollisions(false);
    _collider->set_enabled(false);
    if (_spin) _spin->set_enabled(false);
    GameObjectUtils::MoveToLayer(gameObject(), Layers::IGNORE_ALL);
}

void Part::Deattach() {
    _rigidbody->set_isKinematic(false);
    _rigidbody->set_detectCollisions(true);
    _collider->set_enabled(true);
    GameObjectUtils::MoveToLayer(gameObject(), Layers::PART);
    // the spin of the carried visual ends with the carrying: a loose part is drawn upright on
    // its upright collider rather than at whatever angle the last step left it
    if (_renderer) _renderer->transform()->set_localRotation(Quaternion::identity());
    if (_spin) _spin->set_enabled(true);
    // two independent draws, x first; the push is horizontal only
    float x = Random::Range(-DeattachForce, DeattachForce);
    float z = Random::Range(-DeattachForce, DeattachForce);
    _rigidbody->AddForce(Vector3(x, 0.0f, z), ForceMode::Impulse);
}

void Part::Rotate(float delta) {
    if (_renderer) _renderer->transform()->Rotate(Vector3(delta, 0.0f, 0.0f), Space::Self);
}

}  // namespace arena
