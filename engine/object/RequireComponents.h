#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
struct RequiredComponent;
using RequirementList = std::vector<RequiredComponent>;

/// One sibling type that a component type needs on its own object.
struct RequiredComponent {
    std::string typeName;                       ///< short type name, for messages
    bool (*isA)(const Component& component);    ///< the component is of the type or derived from it
    Component* (*create)();                     ///< a new one; null when the type cannot be added
    const RequirementList* (*requirements)();   ///< what the type itself requires (may be null)
};

/// Raised when a required sibling is missing and cannot be added (an abstract type such as
/// Collider, or a new one that destroyed itself at once).
class MissingComponentError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// "Rigidbody" for engine::Rigidbody: the unqualified class name.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const RequirementList* RequirementsOf();

/// Declares the siblings a component type needs, as a member alias:
///
///     class Part : public Behaviour {
///     public:
///         using Requires = RequireComponents<Rigidbody, Collider>;
///
/// The contract, wherever a component is created:
/// - GameObject::AddComponent<T> first adds every required type the object lacks (each with
///   its own requirements, creation steps running as for any added component), then T. A
///   missing type that cannot be added (abstract, or gone at once) throws MissingComponentError
///   naming the object, T and that type, and nothing of T is added.
/// - Scene and template loading adds the missing addable ones (with default fields, placed
///   just before the component that needs them) before any creation step runs; a missing type
///   that cannot be added fails the load naming the file, the object and the type.
/// - A required sibling cannot be destroyed on its own while a component needing it lives (the
///   attempt is logged and ignored, as for a Transform); destroying the object takes all.
/// So a component may use the result of GetComponent<R>() for a declared R without a check.
/// A derived type inherits its base's Requires unless it declares its own list (which then
/// has to name the base's types too).
template <class... Ts>
struct RequireComponents {
    static const RequirementList& List() {
        static const RequirementList list = {Make<Ts>()...};
        return list;
    }

private:
    template <class R>
    static RequiredComponent Make() {
        static_assert(std::is_base_of_v<Component, R>, "only components can be required");
        RequiredComponent r{ShortTypeName(typeid(R)), [](const Component& c) { return dynamic_cast<const R*>(&c) != nullptr; },
                            nullptr, &RequirementsOf<R>};
        if constexpr (!std::is_abstract_v<R> && std::is_default_constructible_v<R>)
            r.create = []() -> Component* { return new R(); };
        return r;
    }
};

/// The requirement list a component type declares (through `Requires`), or null.
template <class T>
const RequirementList* RequirementsOf() {
    if constexpr (requires { typename T::Requires; })
        return &T::Requires::List();
    else
        return nullptr;
}

}  // namespace engine
