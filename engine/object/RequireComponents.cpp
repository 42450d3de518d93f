/*
 * Turns a compiler type name into the short class name used in requirement messages.
 */
#include "engine/object/RequireComponents.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // the last name outside any template argument list
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        // For "engine::Box<engine::Part>" the cut stops at 8, because the inner "::" sits at depth
        // 1, giving "Box<engine::Part>".
        if (ch == '<') ++depth;
        else if (ch == '>') --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace engine
