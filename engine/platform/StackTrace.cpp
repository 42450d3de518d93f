/*
 * Writes the calling thread's stack as text in a way fixed at compile time: with libbacktrace,
 * else with glibc's backtrace, else as an empty string. libbacktrace hands frames one by one to
 * AddFrame, which tries debug information, then the symbol table, then the dynamic linker. The
 * glibc way asks the dynamic linker alone. A name that cannot be found costs detail in its line,
 * not the line itself.
 */
#include "engine/platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(STACKARENA_HAVE_LIBBACKTRACE) && __has_include(<backtrace.h>)
#include <backtrace.h>
#define STACKARENA_USE_LIBBACKTRACE 1
#elif defined(__GLIBC__)
#include <execinfo.h>
#endif

namespace engine {

namespace {

std::string Demangled(const char* symbol) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; when it reports
    // failure the symbol is kept as given.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

// "function + 0xoffset (module)" as the dynamic linker knows the address, else the module's
// offset, else the bare address
[[maybe_unused]] std::string DynamicName(const void* address) {
    Dl_info info{};
    char text[64];
    std::string out;
    // info starts zeroed, so an address dladdr cannot place falls through to the bare form. An
    // address 0x1024 in a function that starts at 0x1000 gives + 0x24.
    if (dladdr(address, &info) && info.dli_sname) {
        std::snprintf(text, sizeof text, " + 0x%tx",
                      static_cast<const char*>(address) - static_cast<const char*>(info.dli_saddr));
        out = Demangled(info.dli_sname) + text;
    } else if (info.dli_fbase) {
        std::snprintf(text, sizeof text, "0x%tx",
                      static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase));
        out = text;
    } else {
        std::snprintf(text, sizeof text, "%p", address);
        out = text;
    }
    if (info.dli_fname) out.append(" (").append(info.dli_fname).append(")");
    return out;
}

#if defined(STACKARENA_USE_LIBBACKTRACE)

// problems (a module without debug information) are not reported: the log would come back here
void Quiet(void*, const char*, int) {}

backtrace_state* State() {
    // One state serves all traces, since libbacktrace has no way to free one; the 1 asks for a
    // state that several threads may use.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, Quiet, nullptr);
    return state;
}

int AddFrame(void* data, uintptr_t pc, const char* file, int line, const char* function) {
    auto& out = *static_cast<std::string*>(data);
    if (pc == static_cast<uintptr_t>(-1)) return 0;  // the unwinder's end marker
    std::string name;
    if (function) {
        name = Demangled(function);
    } else {
        // no debug information: the symbol table may still name it
        backtrace_syminfo(
            State(), pc,
            [](void* d, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
                if (symbol) *static_cast<std::string*>(d) = Demangled(symbol);
            },
            Quiet, &name);
    }
    if (name.empty()) {
        out += DynamicName(reinterpret_cast<const void*>(pc));
    } else {
        out += name;
        if (file) out.append(" (").append(file).append(":").append(std::to_string(line)).append(")");
    }
    out += '\n';
    // Zero tells libbacktrace to go on to the next frame; another value would end the walk.
    return 0;
}

#endif

}  // namespace

std::string CurrentStackTrace(int skip) {
#if defined(STACKARENA_USE_LIBBACKTRACE)
    std::string out;
    // The extra 1 leaves out this function: a skip of 2 passes 3.
    if (backtrace_state* state = State()) backtrace_full(state, skip + 1, AddFrame, Quiet, &out);
    return out;
#elif defined(__GLIBC__)
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::string out;
    // frames[0] is this function, so a skip of 2 starts at frames[3].
    for (int i = 1 + skip; i < count; ++i) out += DynamicName(frames[i]) + "\n";
    return out;
#else
    (void)skip;
    return {};
#endif
}

}  // namespace engine
