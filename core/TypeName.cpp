/*
 * Turns the compiler's type names into readable ones through the C++ ABI's demangler, falling back
 * to the raw name on failure.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace arena {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

std::string DemangledName(const std::type_info& type) { return Demangle(type.name()); }

std::string DemangledName(std::type_index type) { return Demangle(type.name()); }

}  // namespace arena
