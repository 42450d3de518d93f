/*
 * Checks how CSV text becomes records: breaking it into lines, splitting fields around quotes,
 * typing the values and pairing them with the header. The fixture writes each text into a
 * temporary assets folder and reads it back through the engine's resources. The split tests need
 * no engine; they call SplitFields directly and compare it with a plain regex splitter.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CSVReader.h"
#include "engine/Engine.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

class CsvFiles : public ::testing::Test {
protected:
    // Must be declared before the engine, whose options take the folder's path during
    // construction. It also outlives the engine, as members are destroyed in reverse order.
    testsupport::TempDir dir;
    engine::Engine engine{Options(dir)};

    static engine::EngineOptions Options(const testsupport::TempDir& d) {
        engine::EngineOptions options;
        options.assetsRoot = d.path();
        return options;
    }
    // each text under its own resource path, since loaded resources are cached
    std::vector<CsvRecord> ReadText(const std::string& text) {
        // The counter gives Tables/T0, Tables/T1 and so on. The file gets the .csv ending, but the
        // resource path is passed without it.
        const std::string path = "Tables/T" + std::to_string(next_++);
        dir.Write(path + ".csv", text);
        return CSVReader::Read(path);
    }

private:
    int next_ = 0;
};

// Reference splitter: keeps the text between matches of the pattern. The piece after the last
// match is added at the end, so n separators give n + 1 fields and a line without any gives one.
std::vector<std::string> RegexSplit(const std::string& line) {
    static const std::regex re(CSVReader::SPLIT_RE, std::regex::ECMAScript);
    std::vector<std::string> out;
    auto start = line.cbegin();
    for (std::sregex_iterator it(line.cbegin(), line.cend(), re), end; it != end; ++it) {
        out.emplace_back(start, (*it)[0].first);
        start = (*it)[0].second;
    }
    out.emplace_back(start, line.cend());
    return out;
}

}  // namespace

TEST_F(CsvFiles, FewerThanTwoUsefulLinesGiveNoRecords) {
    for (const std::string text :
         {"", "name,count", "name,count\n", "name,count\r\n\r\n", "name,count\n,3\n"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_TRUE(ReadText(text).empty());
    }
}

TEST_F(CsvFiles, FieldsBecomeIntsThenFloatsThenText) {
    const auto records = ReadText(
        "v\n"
        "3\n-7\n007\n 12 \n2147483647\n-2147483648\n"
        "0.5\n1e3\n-2.5E-1\n1.0\n2147483648\n"
        "Sword\n5x\n1.2.3\n+-1\ninf\n");
    // One entry per data row, in the same order. A whole number written as 1.0 stays a float,
    // while 007 and a padded 12 are still ints.
    const std::vector<CsvValue> expected = {
        3,
        -7,
        7,
        12,
        2147483647,
        -2147483647 - 1,
        0.5f,
        1000.0f,
        -0.25f,
        1.0f,
        2147483648.0f,  // beyond the int range: a float
        std::string("Sword"),
        std::string("5x"),
        std::string("1.2.3"),
        std::string("+-1"),
        std::string("inf"),
    };
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].at("v"), expected[i]);
    }
}

TEST_F(CsvFiles, QuotesProtectCommasAndAreStrippedWithBackslashes) {
    // Without the C++ escapes, the third row reads C:\\dir\\file,1\2 and loses every backslash. In
    // the second row one quote goes from the front and three from the back, which leaves the inner
    // pair before hi.
    const auto records = ReadText(
        "text,n\n"
        "\"Hello, world\",2\n"
        "\"say \"\"hi\"\"\",\"4\"\n"
        "C:\\\\dir\\\\file,1\\2\n"
        "\"\"\"x,y\"\"\",\" 5 \"\n");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].at("text"), CsvValue(std::string("Hello, world")));
    EXPECT_EQ(records[0].at("n"), CsvValue(2));
    EXPECT_EQ(records[1].at("text"),
              CsvValue(std::string("say \"\"hi")));  // only the ends lose quotes
    EXPECT_EQ(records[1].at("n"), CsvValue(4)) << "a quoted number is still a number";
    EXPECT_EQ(records[2].at("text"), CsvValue(std::string("C:dirfile")));
    EXPECT_EQ(records[2].at("n"), CsvValue(12)) << "backslashes go before the value is typed";
    EXPECT_EQ(records[3].at("text"), CsvValue(std::string("x,y")));
    EXPECT_EQ(records[3].at("n"), CsvValue(5));
}

TEST_F(CsvFiles, EveryKindOfLineBreakSeparatesRecords) {
    for (const std::string br : {"\r\n", "\n", "\r", "\n\r"}) {
        SCOPED_TRACE(::testing::PrintToString(br));
        // The doubled break makes an empty line between the records, which must not become a
        // record itself.
        const auto records = ReadText("id,name" + br + "1,a" + br + br + "2,b" + br);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].at("id"), CsvValue(1));
        EXPECT_EQ(records[0].at("name"), CsvValue(std::string("a")));
        EXPECT_EQ(records[1].at("id"), CsvValue(2));
        EXPECT_EQ(records[1].at("name"), CsvValue(std::string("b")));
    }
    // the longest break is taken first: CR LF CR LF is two breaks, LF CR LF one and a half
    EXPECT_EQ(CSVReader::SplitLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(CSVReader::SplitLines("a\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    // A break at the very end leaves an empty last line here; Read is what skips it.
    EXPECT_EQ(CSVReader::SplitLines("a\r\rb\n"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST_F(CsvFiles, RecordsTakeTheFieldsTheHeaderNames) {
    const auto records = ReadText(
        "a,b,c\n"
        "1\n"          // missing trailing fields leave their columns out
        "1,2,3,4,5\n"  // extra fields are ignored
        ",2,3\n"       // an empty first field skips the line
        "x,,\n");      // empty fields inside a line are empty strings
    ASSERT_EQ(records.size(), 3u);
    // A column the line never reached has no key at all, unlike the empty strings in the last
    // record. Callers using at() on a short line would get an exception.
    EXPECT_EQ(records[0], (CsvRecord{{"a", 1}}));
    EXPECT_EQ(records[1], (CsvRecord{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(records[2],
              (CsvRecord{{"a", std::string("x")}, {"b", std::string()}, {"c", std::string()}}));
}

TEST_F(CsvFiles, HeaderNamesAreTakenAsSplitAndALaterDuplicateWins) {
    const auto records = ReadText(
        "x, padded ,\"q\",x\n"
        "1,2,3,4\n"
        "5,6\n");
    ASSERT_EQ(records.size(), 2u);
    // Header names keep their spaces and quotes, unlike values, so lookups must spell them the
    // same way. The second x column overwrites 1 with 4.
    EXPECT_EQ(records[0], (CsvRecord{{"x", 4}, {" padded ", 2}, {"\"q\"", 3}}));
    // This line ends before the second x column, so the first one's 5 stays.
    EXPECT_EQ(records[1], (CsvRecord{{"x", 5}, {" padded ", 6}}));
}

TEST_F(CsvFiles, AMissingResourceIsAnErrorNamingIt) {
    try {
        (void)CSVReader::Read("Tables/Nowhere");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Tables/Nowhere"), std::string::npos) << e.what();
    }
}

TEST(CsvSplit, FieldSplitAgreesWithTheQuoteAwarePattern) {
    std::vector<std::string> lines = {
        "",        ",",       "a,b",      "\"a,b\",c", "a,\"b,c\"", "\"\",\"\"", "\"a\"\"b,c\",d",
        "a,\"b,c", "a\",b,c", ",,\",\",", "x,\"y\",z", "\"\"\"",    "a,b,",      ",a",
    };
    std::mt19937 gen(2024);
    // With only four characters, commas and quotes collide often, including unbalanced quotes. The
    // fixed seed repeats the same 400 lines, of 0 to 11 characters, on every run.
    const char alphabet[] = {'a', ',', '"', ' '};
    for (int n = 0; n < 400; ++n) {
        std::string line;
        const int length = static_cast<int>(gen() % 12);
        for (int i = 0; i < length; ++i) line.push_back(alphabet[gen() % 4]);
        lines.push_back(line);
    }
    for (const auto& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        EXPECT_EQ(CSVReader::SplitFields(line), RegexSplit(line));
    }
}

TEST(CsvSplit, LongLinesSplitWithoutExhaustingTheStack) {
    std::string line;
    // Every piece ends with a comma, so 50000 pieces give 50001 fields, the last one empty.
    // RegexSplit is not used for comparison, since std::regex may recurse deeply on input this
    // long.
    for (int i = 0; i < 50000; ++i) line += (i % 2 ? "\"q,q\"," : "plain,");
    const auto fields = CSVReader::SplitFields(line);
    ASSERT_EQ(fields.size(), 50001u);
    EXPECT_EQ(fields[0], "plain");
    EXPECT_EQ(fields[1], "\"q,q\"");
    EXPECT_EQ(fields.back(), "");
}
