/*
 * Checks a JSON serializer that walks records through their templated Reflect method, so that one
 * member list serves both writing and reading. A record with members of many kinds is written to
 * compact text, partly overwritten from hand-written JSON, and sent through a full cycle of
 * writing, reading and writing again. Further tests cover the shortest float text, non-finite
 * numbers and the field path that an error message must carry. Tests build their own records, so
 * the defaults in the declarations are the starting state that the expectations rest on.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "../object/EngineTestKit.h"
#include "engine/object/Event.h"
#include "engine/reflect/JsonReader.h"

namespace engine {
namespace {

// Enums travel as their number, not their name or position: Second is written as 1, and reading 5
// gives Fifth although it is the third enumerator.
enum class Kind { First = 0, Second = 1, Fifth = 5 };

// The defaults, 1 and "none", let a test tell a freshly built element from one that kept older
// values.
struct Item {
    int count = 1;
    std::string label = "none";
    template <class V>
    void Reflect(V& v) {
        // The string is the JSON key, and the order of these calls is the order of the written
        // members.
        v("count", count);
        v("label", label);
    }
};

struct BaseRecord {
    int baseValue = 7;
    template <class V>
    void Reflect(V& v) {
        v("baseValue", baseValue);
    }
};

struct Record : BaseRecord {
    std::string name = "rec";
    float speed = 0.1f;
    double precise = 0.25;
    bool flag = true;
    // Holds -128 to 127; a JSON value of 200 must be refused, not wrapped round to -56.
    int8_t small = -3;
    uint16_t port = 80;
    int64_t big = 1;
    Kind kind = Kind::Second;
    Vector2 v2{1, 2};
    Vector3 v3{0.1f, 0.2f, 0.3f};
    // Written as Euler angles in degrees, so this value appears as three numbers, [0.0,90.0,0.0],
    // and not as four quaternion components.
    Quaternion rotation = Quaternion::Euler(0, 90, 0);
    Color color{1, 0.5f, 0, 1};
    Rect rect{0.1f, 0, 2, 3};
    std::vector<int> numbers{1, 2};
    std::vector<Item> items{Item{}};
    Item nested;
    // Empty by default and written as null; reading an object into it creates an Item, and reading
    // null empties it again.
    std::shared_ptr<Item> owned;
    Event<> Changed;  // events are not fields
    // Absent from Reflect, so it is neither written nor changed by reading.
    int notListed = 42;

    template <class V>
    void Reflect(V& v) {
        // The base call comes first, which puts baseValue ahead of name in the text.
        BaseRecord::Reflect(v);
        v("name", name);
        v("speed", speed);
        v("precise", precise);
        v("flag", flag);
        v("small", small);
        v("port", port);
        v("big", big);
        v("kind", kind);
        v("v2", v2);
        v("v3", v3);
        v("rotation", rotation);
        v("color", color);
        v("rect", rect);
        v("numbers", numbers);
        v("items", items);
        v("nested", nested);
        v("owned", owned);
    }
};

TEST(JsonSerializer, WritesCompactMembersInDeclarationOrderBaseFirst) {
    Record r;
    // Comparing the whole string fixes spacing, member order and number form at once. Whole floats
    // keep a decimal point (2.0) while integers have none.
    EXPECT_EQ(
        JsonSerializer::ToJson(r),
        R"({"baseValue":7,"name":"rec","speed":0.1,"precise":0.25,"flag":true,"small":-3,"port":80,)"
        R"("big":1,"kind":1,"v2":[1.0,2.0],"v3":[0.1,0.2,0.3],"rotation":[0.0,90.0,0.0],)"
        R"("color":[1.0,0.5,0.0,1.0],"rect":[0.1,0.0,2.0,3.0],"numbers":[1,2],)"
        R"("items":[{"count":1,"label":"none"}],"nested":{"count":1,"label":"none"},"owned":null})");
}

TEST(JsonSerializer, OverwriteReplacesPresentMembersAndKeepsTheRest) {
    Record r;
    r.name = "kept";
    r.nested.count = 5;
    // Three old elements with counts other than the default 1, so a leftover or reused element
    // would show once the one-element list is read.
    r.items = {Item{9, "a"}, Item{8, "b"}, Item{7, "c"}};
    JsonSerializer::FromJsonOverwrite(
        R"({"speed":2.5,"unknownMember":{"x":1},"kind":5,"nested":{"label":"inner"},)"
        R"("items":[{"label":"only"}],"numbers":[],"owned":{"count":3},"rotation":[0,0,90]})",
        r);
    EXPECT_EQ(r.name, "kept");
    EXPECT_FLOAT_EQ(r.speed, 2.5f);
    EXPECT_EQ(r.kind, Kind::Fifth);
    EXPECT_EQ(r.nested.count, 5);  // nested records are overwritten in place
    EXPECT_EQ(r.nested.label, "inner");
    ASSERT_EQ(r.items.size(), 1u);   // lists are replaced whole
    EXPECT_EQ(r.items[0].count, 1);  // new elements start from their defaults, not the old ones
    EXPECT_EQ(r.items[0].label, "only");
    EXPECT_TRUE(r.numbers.empty());
    ASSERT_TRUE(r.owned);
    EXPECT_EQ(r.owned->count, 3);
    EXPECT_EQ(r.owned->label, "none");
    EXPECT_TRUE(r.rotation == Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(r.notListed, 42);

    // owned already holds an Item here, so the object is read into it and count stays 3; a new
    // Item would have brought count back to 1.
    JsonSerializer::FromJsonOverwrite(R"({"owned":{"label":"more"}})", r);
    EXPECT_EQ(r.owned->count, 3);
    JsonSerializer::FromJsonOverwrite(R"({"owned":null})", r);
    EXPECT_FALSE(r.owned);
}

TEST(JsonSerializer, ReadingAWrittenDocumentGivesTheSameRecord) {
    Record a;
    a.baseValue = -12;
    // The quote and the backslash need escaping in JSON, and the last two bytes form a single
    // UTF-8 character; all must come back unchanged.
    a.name = "quote \" and \\ and \xC3\xA9";
    a.speed = 1.0f / 3.0f;
    a.precise = 1.0 / 7.0;
    a.small = -128;
    a.port = 65535;
    a.big = std::numeric_limits<int64_t>::min();
    a.kind = Kind::First;
    a.v3 = {1e-7f, -3.4e38f, 123456.79f};
    a.color = {0.1f, 0.2f, 0.3f, 0.4f};
    a.rect = {0.3f, 0.7f, 1.1f, 2.2f};
    a.items = {Item{2, "x"}, Item{3, "y"}};
    a.owned = std::make_shared<Item>(Item{4, "z"});
    std::string text = JsonSerializer::ToJson(a);
    Record b;
    // The default list holds one Item; emptying it means the elements compared later can only come
    // from the text.
    b.items.clear();
    JsonSerializer::FromJsonOverwrite(text, b);
    // Equal text covers the reflected members together; the checks after it confirm a few values
    // exactly, without a tolerance.
    EXPECT_EQ(JsonSerializer::ToJson(b), text);
    EXPECT_EQ(b.speed, a.speed);
    EXPECT_EQ(b.v3.y, a.v3.y);
    EXPECT_EQ(b.rect.width, a.rect.width);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.big, a.big);
}

TEST(JsonSerializer, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means the fewest digits that still read back as the same float. One third needs
    // eight, 0.33333334, and the smallest float, about 1.4e-45, is already identified by 1e-45.
    const Case cases[] = {{0.1f, "0.1"},
                          {1.0f / 3.0f, "0.33333334"},
                          {100.0f, "100.0"},
                          {1e-7f, "1e-07"},
                          {123456.79f, "123456.79"},
                          {-2.5f, "-2.5"},
                          {FLT_MAX, "3.4028235e+38"},
                          {FLT_TRUE_MIN, "1e-45"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record r;
        r.speed = c.value;
        r.v2 = {c.value, 0};
        r.color = {c.value, 0, 0, 0};
        r.rect = {c.value, 0, 0, 0};
        // Each number is parsed and dumped again, so surplus digits in the written text would show
        // here as a longer string.
        Json j = Json::parse(JsonSerializer::ToJson(r));
        EXPECT_EQ(j["speed"].dump(), c.text);
        EXPECT_EQ(j["v2"][0].dump(), c.text);
        EXPECT_EQ(j["color"][0].dump(), c.text);
        EXPECT_EQ(j["rect"][0].dump(), c.text);
        Record back;
        JsonSerializer::FromJsonOverwrite(j.dump(), back);
        EXPECT_EQ(back.speed, c.value);
        EXPECT_EQ(back.rect.x, c.value);
    }
}

TEST(JsonSerializer, NonFiniteNumbersAreNeverWritten) {
    test::LogCapture log;
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float f : bad) {
        SCOPED_TRACE(f);
        Record r;
        r.speed = f;
        r.precise = static_cast<double>(f);
        r.v2 = {f, 1};
        r.v3 = {1, f, 1};
        r.color = {1, 1, 1, f};
        r.rect = {f, f, 1, 1};
        std::string text = JsonSerializer::ToJson(r);
        // "null" alone would match the empty owned member, which is legitimately null. As the last
        // member it is followed by a closing brace, so "null," and "null]" catch only a null
        // standing in for a number.
        for (const char* word : {"nan", "NaN", "inf", "Infinity", "null,", "null]"})
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << text;
        Record back;
        EXPECT_NO_THROW(JsonSerializer::FromJsonOverwrite(text, back)) << text;
        EXPECT_TRUE(std::isfinite(back.speed));
        EXPECT_TRUE(std::isfinite(back.v3.y));
        // The default y is 2, so 1 proves that the finite neighbour of a bad component was still
        // written and read.
        EXPECT_FLOAT_EQ(back.v2.y, 1.0f);
    }
}

TEST(JsonSerializer, MismatchesThrowNamingTheFieldPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // The quotes belong to the expected text, so a bare 'count' would not satisfy
    // 'items[1].count'; indexes start at zero. The later cases have the right JSON type but do not
    // fit the field: 3000000000 exceeds 2147483647, and 1e300 fits a double but not a float.
    const Case cases[] = {
        {R"({"speed":"fast"})", "'speed'"},
        {R"({"flag":1})", "'flag'"},
        {R"({"name":5})", "'name'"},
        {R"({"small":1.5})", "'small'"},
        {R"({"kind":"Second"})", "'kind'"},
        {R"({"v3":[1,2]})", "'v3'"},
        {R"({"v3":[1,"2",3]})", "'v3'"},
        {R"({"color":[1,2,3,4,5]})", "'color'"},
        {R"({"numbers":{"0":1}})", "'numbers'"},
        {R"({"numbers":[1,2,"three"]})", "'numbers[2]'"},
        {R"({"items":[{"count":1},{"count":true}]})", "'items[1].count'"},
        {R"({"nested":{"label":["x"]}})", "'nested.label'"},
        {R"({"nested":[]})", "'nested'"},
        {R"({"owned":{"count":"x"}})", "'owned.count'"},
        {R"({"small":200})", "'small'"},
        {R"({"small":-129})", "'small'"},
        {R"({"port":-1})", "'port'"},
        {R"({"port":70000})", "'port'"},
        {R"({"baseValue":3000000000})", "'baseValue'"},
        {R"({"big":18446744073709551615})", "'big'"},
        {R"({"speed":1e300})", "'speed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Record r;
        try {
            JsonSerializer::FromJsonOverwrite(c.json, r);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
    Record r;
    // Broken text and a root that is not an object must both surface as SerializationError, so
    // callers need to catch just one type.
    EXPECT_THROW(JsonSerializer::FromJsonOverwrite("{\"speed\":", r), SerializationError);
    EXPECT_THROW(JsonSerializer::FromJsonOverwrite("[1,2]", r), SerializationError);
    // the boundary values themselves fit
    JsonSerializer::FromJsonOverwrite(
        R"({"small":-128,"port":65535,"baseValue":-2147483648,"speed":3.4e38})", r);
    EXPECT_EQ(r.small, -128);
    EXPECT_EQ(r.port, 65535);
    EXPECT_EQ(r.baseValue, std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace engine
