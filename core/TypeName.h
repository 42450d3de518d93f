#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace arena {

/// The readable, namespace-qualified name of a type ("arena::SoundManager").
std::string DemangledName(const std::type_info& type);
std::string DemangledName(std::type_index type);

template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}

}  // namespace arena
