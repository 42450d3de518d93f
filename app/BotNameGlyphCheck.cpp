/*
 * Asks the font fallback chain which code points of the given names it cannot draw and builds one
 * warning for each, while the other entry points only gather the names or print the result.
 */
#include "app/BotNameGlyphCheck.h"

#include <cstdio>

#include "engine/text/FontChain.h"
#include "game/FakeUserNicks.h"

namespace arena {

namespace {

// Encodes one code point as one to four UTF-8 bytes, the lead byte marking the length: U+20AC
// gives E2 82 AC.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

std::vector<std::string> BotNameGlyphWarnings(const std::vector<std::string>& names) {
    std::vector<std::string> warnings;
    for (char32_t c : engine::FontChain::UncoveredCodePoints(names)) {
        std::string example;
        // A byte search is enough, since in UTF-8 one character's bytes cannot match inside
        // another's; the first name in list order becomes the example.
        for (const std::string& n : names)
            if (n.find(Utf8(c)) != std::string::npos) {
                example = n;
                break;
            }
        // Room for "U+", up to eight hex digits and the terminator.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        warnings.push_back(std::string("bot names: ") + code + " '" + Utf8(c) + "' (in \"" + example +
                           "\") has no glyph in any installed font");
    }
    return warnings;
}

std::vector<std::string> BotNameGlyphWarnings() {
    std::vector<std::string> names;
    for (const auto& [language, list] : FakeUserNicks::ALL_LISTS()) names.insert(names.end(), list->begin(), list->end());
    return BotNameGlyphWarnings(names);
}

void WriteBotNameGlyphWarnings(std::ostream& out, const std::vector<std::string>& names) {
    for (const std::string& w : BotNameGlyphWarnings(names)) out << "warning: " << w << "\n";
}

}  // namespace arena
