#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace arena {

/// A CSV field: an int when it reads as a 32-bit integer, else a float when it reads as one
/// (see FloatUtils for the number culture), else the text.
using CsvValue = std::variant<int, float, std::string>;
/// One data line: column name → value; columns beyond the line's last field are absent.
using CsvRecord = std::map<std::string, CsvValue>;

/// Reads small comma-separated tables from text resources.
class CSVReader {
public:
    CSVReader() = delete;

    /// A comma outside double-quoted text: one followed by an even number of double quotes up
    /// to the end of the line.
    static constexpr const char* SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    /// One line break: CR LF, LF CR, LF or CR, longest forms first.
    static constexpr const char* LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    /// Stripped from both ends of every field.
    static constexpr char TRIM_CHARS = '"';

    /// Reads the text resource at `file`: the first line names the columns (taken exactly as
    /// split), each further line whose first field is not empty becomes a record in order. A field
    /// loses its surrounding double quotes and every backslash before it is typed; extra fields are
    /// ignored and a repeated column name keeps the later field. Fewer than two lines give no
    /// records. Throws std::runtime_error naming `file` when there is no such text resource, and
    /// passes the loader's SerializationError up for one that cannot be read.
    static std::vector<CsvRecord> Read(const std::string& file);
    /// The records of CSV `text`, read as Read reads a resource's text.
    static std::vector<CsvRecord> Parse(const std::string& text);

    /// `text` split at every LINE_SPLIT_RE match; always at least one (maybe empty) line.
    static std::vector<std::string> SplitLines(const std::string& text);
    /// `line` split at every SPLIT_RE match, quotes kept; always at least one (maybe empty) field.
    static std::vector<std::string> SplitFields(const std::string& line);
    /// The typed value of one raw field (quotes stripped, backslashes removed, then int, float or
    /// text).
    static CsvValue ParseField(const std::string& field);
};

}  // namespace arena
