#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// One warning per code point of `names` that no font of the text fallback chain draws
/// ("bot names: U+XXXX 'c' (in "name") has no glyph in any installed font"); empty when every
/// name can be drawn.
std::vector<std::string> BotNameGlyphWarnings(const std::vector<std::string>& names);
/// The same for every list of FakeUserNicks.
std::vector<std::string> BotNameGlyphWarnings();
/// Writes the warnings for `names`, one "warning: ..." line each; the data check calls it.
void WriteBotNameGlyphWarnings(std::ostream& out, const std::vector<std::string>& names);

}  // namespace arena
