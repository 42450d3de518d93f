#pragma once

#include <string>

namespace arena {

/// Names the build this program came from (source revision and build type), so a record
/// made by one build can say so when another build plays it.
const std::string& BuildId();

}  // namespace arena
