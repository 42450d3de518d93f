/*
 * Tests text from decoding to layout: UTF-8 becomes code points, a font chain picks a font for
 * each one, and the text system turns them into measured, wrapped lines. Tests that depend on
 * fonts skip themselves when those are not installed, and a null render device stands in for a
 * real one. Missing glyphs are detected by comparing pixels with the font's own box, and measuring
 * is held to the same results as a full layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/text/FontChain.h"
#include "engine/render/TextSystem.h"

namespace engine {
namespace {

// a code point no font of the chain has: every font answers it with its own box
constexpr char32_t kNoSuchGlyph = 0x10FFFD;

struct Sample {
    const char* script;
    const char* name;
};
const Sample kSamples[] = {
    {"Latin", "Alexander_99"},   {"Cyrillic", "Дмитрий Ёжиков"}, {"Ukrainian", "Олексій Їжак"},
    {"Han", "王小明 龍"},        {"Hiragana", "さくら ゆうき"},  {"Katakana", "ユウキ・タナカ"},
};

TEST(FontFallback, EveryScriptsSampleNameDrawsWithoutMissingGlyphBoxes) {
    FontChain chain(24);
    if (chain.empty()) GTEST_SKIP() << "no fonts installed";
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.script);
        for (char32_t c : DecodeUtf8(s.name)) {
            // A space draws nothing, so its empty coverage would fail the check below without a
            // glyph being missing.
            if (c == U' ') continue;
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c));
            const int font = chain.FontFor(c);
            // A negative index means no font covers the code point. The assertion stops here
            // because the index is used to render next.
            ASSERT_GE(font, 0);
            int w = 0, h = 0, bw = 0, bh = 0;
            const auto glyph = TextSystem::RenderGlyphCoverage(chain, font, c, &w, &h);
            // Boxes differ from font to font, so the comparison uses the same font that was chosen
            // for the character. Equal size and equal pixels together mean the box was drawn.
            const auto box = TextSystem::RenderGlyphCoverage(chain, font, kNoSuchGlyph, &bw, &bh);
            EXPECT_FALSE(glyph.empty());
            EXPECT_FALSE(w == bw && h == bh && glyph == box) << "drawn as the font's missing-glyph box";
        }
        auto device = RenderDevice::CreateNull();
        TextSystem text(*device);
        EXPECT_EQ(text.Layout(s.name, 24).missingGlyphs, 0);
    }
}

TEST(FontFallback, HanAndKanaComeFromTheSecondFont) {
    FontChain chain(20);
    // The Han font is the chain's second entry, so with fewer than two fonts index 1 cannot be
    // expected.
    if (chain.fontCount() < 2) GTEST_SKIP() << "the Han fallback font is not installed";
    EXPECT_EQ(chain.FontFor(U'A'), 0);
    EXPECT_EQ(chain.FontFor(U'Ж'), 0);
    EXPECT_EQ(chain.FontFor(U'王'), 1);
    EXPECT_EQ(chain.FontFor(U'さ'), 1);
}

TEST(FontFallback, UncoveredCodePointsAreListedOnceInFirstSeenOrder) {
    if (FontChain::InstalledFiles().empty()) GTEST_SKIP() << "no fonts installed";
    const std::string odd = "\xF4\x8F\xBF\xBD";  // U+10FFFD
    const std::string odd2 = "\xF3\xB0\x80\x80";  // U+F0000
    // U+10FFFD occurs in the first and second strings but is reported once. It comes before
    // U+F0000 because it was met first, although its value is higher.
    const auto missing = FontChain::UncoveredCodePoints({"Anna " + odd, "王" + odd2 + odd, "ユウキ"});
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0], kNoSuchGlyph);
    EXPECT_EQ(missing[1], static_cast<char32_t>(0xF0000));
}

TEST(TextLayout, InvalidUtf8BecomesReplacementCharacters) {
    // Seven bytes give five code points. C3 opens a two-byte sequence, but "(" cannot continue it,
    // so C3 alone is replaced and "(" is kept; E2 82 AC is a complete euro sign, and FF is not
    // valid anywhere in UTF-8.
    const auto cps = DecodeUtf8("a\xC3(\xE2\x82\xAC\xFF");
    ASSERT_EQ(cps.size(), 5u);
    EXPECT_EQ(cps[0], U'a');
    EXPECT_EQ(cps[1], U'\uFFFD');
    EXPECT_EQ(cps[2], U'(');
    EXPECT_EQ(cps[3], U'€');
    EXPECT_EQ(cps[4], U'\uFFFD');
}

TEST(TextLayout, LinesWrapAtSpacesAndAlignWithinTheWidestLine) {
    auto device = RenderDevice::CreateNull();
    TextSystem text(*device);
    if (!text.hasFonts()) GTEST_SKIP() << "no fonts installed";
    const TextLayoutResult one = text.Layout("Play again now", 20);
    // Limiting the line to 80% of its natural width forces exactly one break, whatever font is
    // installed; hence the expected height of two lines.
    const TextLayoutResult wrapped = text.Layout("Play again now", 20, 0.5f, false, one.width * 0.8f);
    EXPECT_FLOAT_EQ(one.height, one.lineHeight);
    EXPECT_FLOAT_EQ(wrapped.height, 2 * wrapped.lineHeight);
    EXPECT_LE(wrapped.width, one.width * 0.8f + 0.5f);
    EXPECT_EQ(wrapped.quads.size(), one.quads.size()) << "no glyph is lost to the wrap";
    // a word wider than the line breaks between characters instead of overflowing
    const TextLayoutResult narrow = text.Layout("王小明龍", 20, 0, false, 30);
    EXPECT_GE(narrow.height, 2 * narrow.lineHeight);
}

TEST(TextLayout, MeasureGivesTheLayoutsSizeWithoutTouchingTheAtlas) {
    auto device = RenderDevice::CreateNull();
    TextSystem text(*device);
    if (!text.hasFonts()) GTEST_SKIP() << "no fonts installed";
    struct Case {
        const char* text;
        float size;
        float maxWidth;
    };
    // Every case has a different size, so earlier cases have not laid out its glyphs at that size
    // before Measure runs. Between them they cover wrapping at spaces, breaking inside a word and
    // an explicit newline.
    const Case cases[] = {{"STACK ARENA", 96, 0},        {"Play again now", 20, 120}, {"王小明龍", 30, 50},
                          {"Grab parts, grow your stack", 37, 200}, {"Longwordwithoutspaces", 24, 60}, {"a\nb", 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A copy, since a reference would follow the atlas and compare equal to itself. Measure
        // has to run before Layout, which is the call that may add glyphs.
        const std::vector<uint8_t> before = text.atlasPixels();
        const TextLayoutResult m = text.Measure(c.text, c.size, true, c.maxWidth);
        EXPECT_EQ(text.atlasPixels(), before) << "measuring rasterised glyphs";
        EXPECT_TRUE(m.quads.empty());
        const TextLayoutResult l = text.Layout(c.text, c.size, 0.5f, true, c.maxWidth);
        EXPECT_FLOAT_EQ(m.width, l.width);
        EXPECT_FLOAT_EQ(m.height, l.height);
        EXPECT_FLOAT_EQ(m.ascent, l.ascent);
        // Wrapping decisions must agree too, not just the sizes: a caller can learn from Measure
        // that a word would be split.
        EXPECT_EQ(m.brokeWords, l.brokeWords);
        EXPECT_EQ(m.missingGlyphs, l.missingGlyphs);
        // measured again once the glyphs are in the atlas: the same answer
        EXPECT_FLOAT_EQ(text.Measure(c.text, c.size, true, c.maxWidth).width, l.width);
    }
}

}  // namespace
}  // namespace engine
