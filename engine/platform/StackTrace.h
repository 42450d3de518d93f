#pragma once

#include <string>

namespace engine {

/// The calling thread's stack as text, innermost call first, one frame a line. Where the
/// compiler ships libbacktrace (GCC does; the build links it when found) the frames are read
/// from the program's debug information: "function (file:line)", or the symbol table's name
/// without it. Otherwise glibc's backtrace() with the dynamic linker's names:
/// "function + 0xoffset (module)", or the module and offset for functions the executable does
/// not export. Empty where no backtrace can be had. `skip` leaves out that many innermost
/// frames besides this function's own. Never logs.
std::string CurrentStackTrace(int skip = 0);

}  // namespace engine
