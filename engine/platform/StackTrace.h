#pragma once

#include <string>

namespace engine {

/// The calling thread's stack as text, innermost call first, one frame a line:
/// "function + 0xoffset (module)". Taken with glibc's backtrace(); each address is named through
/// dladdr and demangled, so functions the executable does not export show as their module and
/// offset instead. Empty where no backtrace can be had. `skip` leaves out that many innermost
/// frames besides this function's own.
std::string CurrentStackTrace(int skip = 0);

}  // namespace engine
