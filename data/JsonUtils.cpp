/*
 * Lays out JSON text in one pass over its characters, without parsing or validating it. The state
 * is the nesting level and the quote character of the string being read, if there is one. Inside a
 * string everything is copied unchanged; outside, whitespace is dropped and structural characters
 * bring their own breaks and indentation.
 */
#include "data/JsonUtils.h"

#include <algorithm>

namespace arena {

namespace {

bool IsJsonWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string JsonUtils::FormatJson(const std::string& input) {
    const std::string lineBreak = "\n";
    std::string output;
    // Only a guess to save reallocations; deeply nested input may still outgrow it.
    output.reserve(input.size() * 2);
    int level = 0;
    // the quote character that opened the current string; 0 outside strings
    char openQuote = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        if (c == '"' || c == '\'') {
            output += c;
            if (openQuote == 0) {
                openQuote = c;
            } else if (c == openQuote && !IsEscaped(input, static_cast<int>(i))) {
                // only the opening kind closes: "it's" must not end a double-quoted string
                openQuote = 0;
            }
            continue;
        }
        if (openQuote != 0) {
            output += c;
            continue;
        }
        if (IsJsonWhitespace(c)) continue;
        switch (c) {
            case ',':
                output += ',';
                output += lineBreak + Repeat(Indent, level);
                break;
            case ':':
                output += " : ";
                break;
            case '[':
            case '{':
                output += c;
                ++level;
                output += lineBreak + Repeat(Indent, level);
                break;
            case ']':
            case '}':
                output += lineBreak;
                // Lowered before indenting, so the closing bracket lines up with the line that
                // opened it. Surplus closing brackets make the level negative, which Repeat turns
                // into no indentation.
                --level;
                output += Repeat(Indent, level);
                output += c;
                break;
            default:
                output += c;
                break;
        }
    }
    return output;
}

std::string JsonUtils::Repeat(const std::string& str, int count) {
    std::string result;
    if (count <= 0) return result;
    result.reserve(str.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) result += str;
    return result;
}

bool JsonUtils::IsEscaped(std::string_view str, int index) {
    if (index <= 0) return false;
    // Clamped so that the loop never reads past the end of the text.
    size_t position = std::min(static_cast<size_t>(index), str.size());
    size_t backslashes = 0;
    while (position > 0 && str[position - 1] == '\\') {
        ++backslashes;
        --position;
    }
    // Backslashes pair up: one before a quote escapes it, while two are an escaped backslash and
    // leave the quote free to close the string.
    return backslashes % 2 == 1;
}

}  // namespace arena
