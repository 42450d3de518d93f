// The CSV reader: any text splits into lines and fields without loss and reads into records
// keyed by the header's columns.
#include <set>
#include <string>
#include <variant>

#include "FuzzTarget.h"
#include "core/CSVReader.h"

using arena::CSVReader;

// Checks properties that must hold for whatever bytes arrive, rather than expected results. The
// first Check also guards lines.front() further down.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzing::Text(data, size);
    const auto lines = CSVReader::SplitLines(text);
    fuzzing::Check(!lines.empty(), "no lines at all");
    std::size_t kept = 0;
    for (const auto& line : lines) {
        fuzzing::Check(line.find_first_of("\r\n") == std::string::npos, "a line break inside a line");
        kept += line.size();
        const auto fields = CSVReader::SplitFields(line);
        std::string joined;
        // Rejoining must restore empty fields too: "a,,b" has to split into "a", "" and "b".
        for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
        fuzzing::Check(joined == line, "splitting a line at its commas lost or added text");
    }
    // Line breaks are dropped, so the sum may be smaller: "a\nb" keeps 2 of 3 characters.
    fuzzing::Check(kept <= text.size(), "the lines hold more text than the input");

    const auto records = CSVReader::Parse(text);
    // The added 1 is the header line: three lines allow at most two records.
    fuzzing::Check(records.size() + 1 <= lines.size() || records.empty(), "more records than data lines");
    const auto header = CSVReader::SplitFields(lines.front());
    // Duplicate header names collapse in the set; a record may lack columns but not invent them.
    const std::set<std::string> columns(header.begin(), header.end());
    for (const auto& record : records) {
        for (const auto& [column, value] : record) {
            fuzzing::Check(columns.count(column) == 1, "a record holds a column the header does not name");
            // Values holding another alternative of the variant are skipped.
            if (const auto* s = std::get_if<std::string>(&value))
                fuzzing::Check(s->find('\\') == std::string::npos, "a backslash survived in a text field");
        }
    }
    return 0;
}
