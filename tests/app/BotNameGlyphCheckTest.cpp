/*
 * Expects no glyph warnings for the shipped bot names, and skips when fewer than two font files
 * are installed.
 */
#include <gtest/gtest.h>

#include "app/BotNameGlyphCheck.h"
#include "engine/text/FontChain.h"

namespace arena {
namespace {

TEST(BotNameGlyphs, EveryShippedBotNameCanBeDrawn) {
    if (engine::FontChain::InstalledFiles().size() < 2) GTEST_SKIP() << "the font packages are not installed";
    const auto warnings = BotNameGlyphWarnings();
    // front() is evaluated only on failure, when the list is not empty.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace arena
