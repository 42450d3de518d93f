#pragma once

#include <string>

namespace arena {

/// A named input of a parsed formula; the caller sets Value before reading the formula's value.
struct Parameter {
    std::string Name;
    double Value = 0;
};

}  // namespace arena
