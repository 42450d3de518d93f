/*
 * Turns CSV text into one record per data row, keyed by the names in the first line. Read loads a
 * text resource and passes it to Parse, which cuts the text into lines and the lines into fields,
 * then types each field as int, float or string. Splitting comes before trimming, so the quotes
 * are still present when the commas are judged.
 */
#include "core/CSVReader.h"

#include <charconv>
#include <regex>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/FloatUtils.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace arena {

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// [white space][+|-]digits[white space], within the 32-bit range
bool TryParseInt(std::string_view text, int& out) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    std::string_view s = text.substr(begin, end - begin);
    bool negative = false;
    // std::from_chars accepts a minus but no plus, so the sign is taken off here; a second sign,
    // as in "+-5", then fails the digit check.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // the minus is read with the digits so that INT_MIN is in range
    const char* from = negative ? s.data() - 1 : s.data();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(from, s.data() + s.size(), value);
    // An out-of-range number such as 2147483648 fails here, and ParseField goes on to try it as a
    // float.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::vector<std::string> CSVReader::SplitLines(const std::string& text) {
    static const std::regex lineBreak(LINE_SPLIT_RE, std::regex::ECMAScript);
    std::vector<std::string> lines;
    auto pieceStart = text.cbegin();
    for (std::sregex_iterator it(text.cbegin(), text.cend(), lineBreak), end; it != end; ++it) {
        lines.emplace_back(pieceStart, (*it)[0].first);
        pieceStart = (*it)[0].second;
    }
    lines.emplace_back(pieceStart, text.cend());
    return lines;
}

std::vector<std::string> CSVReader::SplitFields(const std::string& line) {
    // Equivalent to splitting at SPLIT_RE matches, but one backward pass: the regex engine's
    // backtracking recursion grows with the line and overflows the stack on long lines.
    std::vector<bool> splitsAt(line.size(), false);
    // A comma splits only if an even number of quotes follows it. In a,"b,c",d the commas have 2,
    // 1 and 0 quotes after them, so the middle one stays inside its field.
    bool evenQuotesAfter = true;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"')
            evenQuotesAfter = !evenQuotesAfter;
        else if (line[i] == ',' && evenQuotesAfter)
            splitsAt[i] = true;
    }
    std::vector<std::string> fields;
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!splitsAt[i]) continue;
        fields.push_back(line.substr(pieceStart, i - pieceStart));
        pieceStart = i + 1;
    }
    fields.push_back(line.substr(pieceStart));
    return fields;
}

CsvValue CSVReader::ParseField(const std::string& field) {
    std::size_t begin = 0, end = field.size();
    while (begin < end && field[begin] == TRIM_CHARS) ++begin;
    while (end > begin && field[end - 1] == TRIM_CHARS) --end;
    std::string value;
    value.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        if (field[i] != '\\') value.push_back(field[i]);

    int asInt = 0;
    // The int test skips surrounding white space without changing value, so text that ends up as a
    // string keeps it.
    if (TryParseInt(value, asInt)) return asInt;
    if (const auto asFloat = FloatUtils::TryParse(value)) return *asFloat;
    return value;
}

std::vector<CsvRecord> CSVReader::Read(const std::string& file) {
    const auto asset = engine::Resources::Load<engine::TextAsset>(file);
    if (!asset) throw std::runtime_error("CSVReader: no text resource \"" + file + "\"");
    return Parse(asset->text);
}

std::vector<CsvRecord> CSVReader::Parse(const std::string& text) {
    std::vector<CsvRecord> records;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) return records;

    const std::vector<std::string> header = SplitFields(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i]);
        // A blank line splits into one empty field, so this drops blank lines, and also rows with
        // an empty first column, such as ",5".
        if (fields.empty() || fields[0].empty()) continue;
        CsvRecord record;
        // A short row gets no entry for its missing columns, and fields beyond the header are
        // dropped. If a header name repeats, the rightmost column present in the row wins.
        for (std::size_t j = 0; j < header.size() && j < fields.size(); ++j)
            record.insert_or_assign(header[j], ParseField(fields[j]));
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace arena
