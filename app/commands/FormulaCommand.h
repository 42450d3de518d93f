#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// `stackarena formula EXPR [NAME=VALUE ...]`: evaluates a weight formula with the given
/// parameter values and prints the value (shortest round-trip form) to `out`. Returns 0, or 2
/// after printing to `err` for a missing EXPR, a parse error or a malformed assignment; an
/// assignment to a name the formula does not use only warns.
int RunFormulaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace arena
