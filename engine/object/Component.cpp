#include "engine/object/Component.h"

#include "engine/object/Behaviour.h"
#include "engine/object/ComponentPool.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

namespace {

// Under the address sanitizer components come from the ordinary heap, so its reports of use
// after free and of leaks keep covering them; the pool's own tests exercise the pool directly.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* Component::operator new(std::size_t size) {
    return kPooled ? ComponentPool::Shared().Allocate(size) : ::operator new(size);
}

void Component::operator delete(void* block, std::size_t size) noexcept {
    if (kPooled)
        ComponentPool::Shared().Free(block, size);
    else
        ::operator delete(block);
}

Component::~Component() = default;

void Component::SetEnabledState(bool value) {
    enabledState_ = value;
    if (isBehaviour_)
        if (World* world = World::CurrentOrNull()) world->steps().Refresh(static_cast<Behaviour*>(this));
}

// Null until the component is attached, which is when gameObject_ gets its value.
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::set_name(const std::string& value) { gameObject_->set_name(value); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(const std::string& value) const { return gameObject_->CompareTag(value); }

}  // namespace engine
