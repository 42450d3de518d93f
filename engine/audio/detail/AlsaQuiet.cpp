#include "engine/audio/detail/AlsaQuiet.h"

#include <string>

#include "engine/platform/RuntimeLibrary.h"

namespace engine::detail {

namespace {

// the library's own declarations, so that building needs none of its headers
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void DropLine(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    // kept open for the process: SDL loads the same file, and the handler must stay in place
    // for as long as either holds it
    static RuntimeLibrary library("libasound.so.2");
    std::string why;
    SetErrorHandler set = nullptr;
    if (library.Open(why) && library.Take("snd_lib_error_set_handler", set, why)) set(&DropLine);
}

}  // namespace engine::detail
