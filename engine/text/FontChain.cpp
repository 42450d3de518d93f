/*
 * Finds the installed font files, opens each one once per process through SDL_ttf, and tells which
 * font of a fallback list can draw a code point. A FontChain keeps pointers into one shared table
 * of open fonts, so a font's size is a shared setting that is set again whenever a chain hands the
 * font out. SDL_ttf must be loaded and started before other font calls, so both the constructor
 * and OpenInstalled begin with StartTtf.
 */
#include "engine/text/FontChain.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/text/detail/TtfLibrary.h"

namespace engine {

namespace {

const char* kPrimary[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/local/share/fonts/DejaVuSans.ttf"};
const char* kPrimaryBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* kHan[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                      "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf"};
const char* kEmoji[] = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                        "/usr/share/fonts/truetype/symbola/Symbola.ttf",
                        "/usr/share/fonts/truetype/twemoji/TwitterColorEmoji-SVGinOT.ttf",
                        "/usr/share/fonts/truetype/emoji/EmojiOneColor.otf"};

// Adds at most one path, the first candidate that is a regular file. The error_code overload makes
// a path that cannot be examined count as absent instead of throwing.
template <size_t N>
void AddFirst(const char* (&candidates)[N], std::vector<std::filesystem::path>& out) {
    std::error_code ec;
    for (const char* c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) {
            out.emplace_back(c);
            return;
        }
}

using detail::Ttf;

bool StartTtf() {
    std::string why;
    const detail::TtfLibrary* ttf = detail::TtfLibrary::Load(why);
    if (!ttf) {
        // said once: every later call fails the same way
        static bool said = false;
        if (!said) Log::Error("text: SDL_ttf cannot be loaded (" + why + "); no text is drawn");
        said = true;
        return false;
    }
    // SDL_ttf counts its initialisations, so a library that is already running is not initialised
    // again for each chain.
    if (ttf->wasInit() > 0) return true;
    if (ttf->init() != 0) {
        Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the number of continuation bytes. 9 marks a byte
        // that cannot start a sequence, such as a stray 0x80, and fails the length test below.
        const size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 9;
        if (extra == 0) {
            out.push_back(b);
            ++i;
            continue;
        }
        bool ok = extra <= 3 && i + extra < s.size();
        // Keeps the lead byte's payload bits; each continuation byte then adds six more. For E2 82
        // AC: 0xE2 & 0x0F is 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
        char32_t c = ok ? static_cast<char32_t>(b & (0x3F >> extra)) : 0;
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            ok = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Steps over one byte only, so a valid character right after a broken sequence is
            // still decoded. A text ending in E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::vector<std::filesystem::path> FontChain::InstalledFiles(bool bold) {
    std::vector<std::filesystem::path> files;
    if (bold) AddFirst(kPrimaryBold, files);
    // Also the fallback for bold: with no bold file found the list is still empty, and the regular
    // face takes its place.
    if (files.empty()) AddFirst(kPrimary, files);
    AddFirst(kHan, files);
    AddFirst(kEmoji, files);
    return files;
}

namespace {

// one face per font file for the whole process: a face of the Han font holds megabytes of
// tables, so sizes share it and switch with TTF_SetFontSize
TTF_Font* SharedFont(const std::filesystem::path& file) {
    // never destroyed: the faces stay open until the process ends
    static auto& fonts = *new std::map<std::string, TTF_Font*>();
    auto it = fonts.find(file.string());
    if (it != fonts.end()) return it->second;
    TTF_Font* f = Ttf().openFont(file.c_str(), 16);
    if (!f)
        Log::Warning("text: cannot open font " + file.string() + ": " + TTF_GetError());
    else
        Ttf().setFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so the file is neither tried nor warned about again.
    fonts.emplace(file.string(), f);
    return f;
}

// The size belongs to the shared face and holds only until another chain sizes that face.
TTF_Font* Sized(void* font, int size) {
    auto* f = static_cast<TTF_Font*>(font);
    Ttf().setFontSize(f, size);
    return f;
}

}  // namespace

void FontChain::OpenInstalled() {
    if (!StartTtf()) return;
    for (bool bold : {false, true})
        for (const auto& file : InstalledFiles(bold)) SharedFont(file);
}

FontChain::FontChain(int pixelSize, bool bold) : pixelSize_(std::max(1, pixelSize)) {
    if (!StartTtf()) return;
    for (const auto& file : InstalledFiles(bold))
        if (TTF_Font* f = SharedFont(file)) fonts_.push_back(f);
    if (!fonts_.empty()) {
        TTF_Font* first = Sized(fonts_[0], pixelSize_);
        // Read once and kept, because another chain may resize the shared face later. With no font
        // both metrics stay 0.
        ascent_ = Ttf().fontAscent(first);
        lineHeight_ = Ttf().fontLineSkip(first);
    }
}

FontChain::~FontChain() = default;

// at() throws std::out_of_range for a bad index, including the -1 FontFor returns when no font has
// the glyph.
void* FontChain::font(int i) const { return Sized(fonts_.at(static_cast<size_t>(i)), pixelSize_); }

int FontChain::FontFor(char32_t c) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (Ttf().glyphIsProvided32(static_cast<TTF_Font*>(fonts_[i]), static_cast<Uint32>(c))) return static_cast<int>(i);
    return -1;
}

int FontChain::ascent() const { return ascent_; }
int FontChain::lineHeight() const { return lineHeight_; }

std::vector<char32_t> FontChain::UncoveredCodePoints(const std::vector<std::string>& texts) {
    FontChain chain(16);
    std::vector<char32_t> missing;
    std::unordered_set<char32_t> seen;
    for (const std::string& t : texts)
        for (char32_t c : DecodeUtf8(t)) {
            // Skips code points that need no glyph of their own: controls, the space, the
            // zero-width joiner and the variation selectors.
            if (c < 0x21 || (c >= 0x7F && c < 0xA0) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) continue;
            if (!seen.insert(c).second) continue;
            if (chain.FontFor(c) < 0) missing.push_back(c);
        }
    return missing;
}

}  // namespace engine
