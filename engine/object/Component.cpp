#include "engine/object/Component.h"

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabledState(bool value) {
    enabledState_ = value;
    if (isBehaviour_)
        if (World* world = World::CurrentOrNull()) world->steps().Refresh(static_cast<Behaviour*>(this));
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::set_name(const std::string& value) { gameObject_->set_name(value); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(const std::string& value) const { return gameObject_->CompareTag(value); }

}  // namespace engine
