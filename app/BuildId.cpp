/*
 * Returns the build identifier fixed at compile time, or "unknown" without one.
 */
#include "app/BuildId.h"

#ifndef STACKARENA_BUILD_ID
#define STACKARENA_BUILD_ID "unknown"
#endif

namespace arena {

const std::string& BuildId() {
    static const std::string id = STACKARENA_BUILD_ID;
    return id;
}

}  // namespace arena
