#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/SerializationError.h"

namespace arena {

/// Static data that reads but does not hold together (unknown references, cycles, bad level
/// exclusions, formulas that do not parse). what() lists every problem, one per line.
class StaticDataError : public engine::SerializationError {
public:
    explicit StaticDataError(std::vector<std::string> problems)
        : engine::SerializationError(Join(problems)), Problems(std::move(problems)) {}

    /// Each problem names the entry and the field: "<file>: ChestsStatic[3] (Ident 'box'): ...".
    std::vector<std::string> Problems;

private:
    static std::string Join(const std::vector<std::string>& problems) {
        std::string text;
        for (const auto& p : problems) text += (text.empty() ? "" : "\n") + p;
        return text;
    }
};

}  // namespace arena
