#pragma once

#include <string>
#include <typeinfo>

namespace arena {

/// The readable, namespace-qualified name of a type ("arena::SoundManager").
std::string DemangledName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}

}  // namespace arena
