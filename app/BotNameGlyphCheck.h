#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// One warning per code point of the built-in bot names that no font of the text fallback chain
/// draws ("bot names: U+XXXX 'c' (in "name") has no glyph in any installed font"); empty when
/// every name can be drawn.
std::vector<std::string> BotNameGlyphWarnings();
/// Writes the warnings, one "warning: ..." line each; the data check calls it.
void WriteBotNameGlyphWarnings(std::ostream& out);

}  // namespace arena
