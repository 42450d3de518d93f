#include "engine/platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

namespace engine {

namespace {

std::string Demangled(const char* symbol) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

}  // namespace

std::string CurrentStackTrace(int skip) {
#if defined(__GLIBC__)
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::string out;
    for (int i = 1 + skip; i < count; ++i) {
        Dl_info info{};
        char line[64];
        if (dladdr(frames[i], &info) && info.dli_sname) {
            const auto offset = reinterpret_cast<const char*>(frames[i]) - static_cast<const char*>(info.dli_saddr);
            out += Demangled(info.dli_sname);
            std::snprintf(line, sizeof line, " + 0x%tx", offset);
            out += line;
        } else if (info.dli_fbase) {
            const auto offset = reinterpret_cast<const char*>(frames[i]) - static_cast<const char*>(info.dli_fbase);
            std::snprintf(line, sizeof line, "0x%tx", offset);
            out += line;
        } else {
            std::snprintf(line, sizeof line, "%p", frames[i]);
            out += line;
        }
        if (info.dli_fname) out.append(" (").append(info.dli_fname).append(")");
        out += '\n';
    }
    return out;
#else
    (void)skip;
    return {};
#endif
}

}  // namespace engine
