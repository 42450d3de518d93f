#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace arena {

/// One list of made-up player names, stored as "<path>.txt": UTF-8 text, one name per line, in
/// the order the name draws index them. Reading is strict, so a list that loads can be drawn
/// from: a name is never empty and has no white space at its start or end, every line is valid
/// UTF-8 (a carriage return before the line break is allowed), and the list holds at least one
/// name. The first fault throws engine::SerializationError naming the file and line.
/// A name listed twice is allowed (it is drawn twice as often); Repeats() names each one.
class NickList : public engine::Asset {
public:
    std::vector<std::string> names;

    static std::vector<std::string> Extensions() { return {".txt"}; }
    static std::shared_ptr<NickList> LoadFile(const std::filesystem::path& file);
    /// Reads a list from `text`; `label` names it in errors.
    static std::shared_ptr<NickList> Read(const std::string& text, const std::string& label);

    /// One line per name that occurs again: "<label>: line 296: 'Alex' repeats line 51".
    std::vector<std::string> Repeats() const;

private:
    std::string label_;
};

}  // namespace arena
