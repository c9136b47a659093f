#include "Core/Json/Json.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

enum class Finish { Matt, HighGloss };

EnumTable DescribeEnum(Finish)
{
    using enum Finish;
    return {"Finish", {{Matt, "Matt"}, {HighGloss, "HighGloss", "HIGH_GLOSS"}}};
}

struct Coat {
    Finish Kind = Finish::Matt;
    std::optional<Finish> Under;

    static JsonMembers<Coat> JsonTable() { return {{"kind", &Coat::Kind}, {"under", &Coat::Under}}; }
};

struct Wall {
    std::string Name;
    std::optional<std::string> Note;
    int Height = 3;
    std::int64_t Bricks = 0;
    float Lean = 0;
    bool Bearing = false;
    std::optional<DateTime> Built;
    std::vector<Coat> Coats;
    std::vector<int> Doors;

    static JsonMembers<Wall> JsonTable()
    {
        return {
            {"name", &Wall::Name},
            {"note", &Wall::Note},
            {"height", &Wall::Height},
            {"bricks", &Wall::Bricks},
            {"lean", &Wall::Lean},
            {"bearing", &Wall::Bearing},
            {"built", &Wall::Built},
            {"coats", &Wall::Coats},
            {"doors", &Wall::Doors, JsonKeepEmpty<std::vector<int>>()},
        };
    }
};

TEST(JsonRecord, WritesEveryMemberInTableOrderAndReadsItBack)
{
    EXPECT_EQ(Json::Write(Wall()), R"({"name":null,"note":null,"height":3,"bricks":0,"lean":0.0,"bearing":false,)"
                                   R"("built":null,"coats":null,"doors":[]})");

    const std::string full = R"({"name":"é \"east\"","note":"","height":-1,"bricks":9007199254740993,"lean":0.1,)"
                             R"("bearing":true,"built":"0001-01-01T00:00:00.5Z",)"
                             R"("coats":[{"kind":"HIGH_GLOSS","under":"Matt"}],"doors":[2,1]})";
    EXPECT_EQ(Json::Write(Json::Read<Wall>(full)), full);
    EXPECT_EQ(Json::Write(Coat(), JsonFormat::Indented), "{\n  \"kind\": \"Matt\",\n  \"under\": null\n}");
}

TEST(JsonRecord, ReadsLeniently)
{
    const auto wall = Json::Read<Wall>("\xEF\xBB\xBF"
                                       R"({"name": 12, "NAME": "other", "NOTE": 1.5, "height": null, "bricks": 2.5,
                                           "built": "", "doors": [1, null, 2], "unknown": {"height": 9}})");
    EXPECT_EQ(wall.Name, "12");
    EXPECT_EQ(wall.Note, "1.5");
    EXPECT_EQ(wall.Height, 3);
    EXPECT_EQ(wall.Bricks, 2);
    EXPECT_FALSE(wall.Built);
    EXPECT_THAT(wall.Doors, ElementsAre(1, 2));
    EXPECT_FALSE(Json::Read<std::optional<Wall>>("null"));
}

TEST(JsonRecord, AMisfitNamesItsPlaceButNotItsValue)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "Expected an object but found an array"},
        {"null", "Expected an object but found null"},
        {R"({"height": "secret"})", "Expected a number but found a string at 'height'"},
        {R"({"height": 2147483648})", "The number does not fit a 32-bit integer at 'height'"},
        {R"({"bricks": 9223372036854775808})", "The number does not fit a 64-bit integer at 'bricks'"},
        {R"({"lean": 1e39})", "The number does not fit a 32-bit float at 'lean'"},
        {R"({"name": ["secret"]})", "Expected a string but found an array at 'name'"},
        {R"({"built": "secret"})", "Expected a date and time at 'built'"},
        {R"({"coats": [{}, {"kind": "SATIN"}]})", R"("SATIN" is not a value of Finish at 'coats[1].kind')"},
        {R"({"coats": [{"kind": ""}]})", R"("" is not a value of Finish at 'coats[0].kind')"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { Json::Read<Wall>(text); }, ThrowsMessage<JsonError>(StrEq(message))) << text;
}

TEST(JsonRecord, MapsHaveFreeKeys)
{
    using Scores = std::map<std::string, int>;
    EXPECT_EQ(Json::Write(Json::Read<Scores>(R"({"b": 1, "B": 2, "a": null, "b": 3})")), R"({"B":2,"b":3})");
}

TEST(JsonEnum, ReadsWireNamesMemberNamesAndNumbers)
{
    for (const char* text : {R"("HIGH_GLOSS")", R"("high_gloss")", R"("HighGloss")", R"("highgloss")", R"("1")", "1"})
        EXPECT_EQ(Json::Read<Finish>(text), Finish::HighGloss) << text;
    EXPECT_EQ(Json::Write(Json::Read<Finish>("7")), "7");
    EXPECT_FALSE(Json::Read<Coat>(R"({"under": ""})").Under);
}

TEST(JsonEnum, PlainTextUsesMemberNames)
{
    EXPECT_EQ(fmt::format("{} {}", Finish::HighGloss, Finish{7}), "HighGloss 7");
    EXPECT_EQ(ParseEnum<Finish>(" highGLOSS "), Finish::HighGloss);
    EXPECT_EQ(ParseEnum<Finish>("-3"), Finish{-3});
    EXPECT_FALSE(ParseEnum<Finish>("HIGH_GLOSS"));
    EXPECT_FALSE(ParseEnum<Finish>(" "));
}

TEST(JsonValue, SyntaxErrorsGiveThePlaceAndNeverTheText)
{
    using namespace std::string_view_literals;
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "Invalid JSON: the text ends unexpectedly"},
        {R"({"token": "secret)", "Invalid JSON: the text ends unexpectedly"},
        {"{\n \"token\": secret}", "Invalid JSON at line 2, column 11"},
        {"{} {}", "Invalid JSON at line 1, column 4"},
        {"{}\0secret"sv, "Invalid JSON at line 1, column 3"},
        {"\"\xFF\"", "Invalid JSON at line 1, column 2"},
        {"[1e999]", "Invalid JSON at line 1, column 6"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { JsonValue::Parse(text); }, ThrowsMessage<JsonError>(StrEq(message))) << text;
}

TEST(JsonValue, RefusesAbsurdNesting)
{
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonValue::TryParse(nested(JsonValue::MaxDepth)));
    EXPECT_FALSE(JsonValue::TryParse(nested(JsonValue::MaxDepth + 1)));
    EXPECT_FALSE(JsonValue::TryParse(nested(1'000'000)));

    std::string objects;
    for (int level = 0; level < 100'000; ++level)
        objects += R"({"a":)";
    EXPECT_FALSE(JsonValue::TryParse(objects));
}

TEST(JsonValue, IsBuiltEditedAndWalkedByHand)
{
    JsonValue value = JsonObject{{"z", JsonArray{1, "two", true}}, {"gone", 0}, {"a", std::optional<int>()}};
    value.Set("z", JsonArray{JsonObject{{"id", 7}}, ""});
    value.Set("new", 2.5);
    value.Remove("gone");
    EXPECT_EQ(value.Dump(), R"({"z":[{"id":7},""],"a":null,"new":2.5})");
    EXPECT_EQ(value["z"][0]["id"].ToText(), "7");
    EXPECT_TRUE(value["z"][5]["id"]["deeper"].IsNull());
    EXPECT_TRUE(value.Contains("a"));

    value = value["z"][0];
    EXPECT_EQ(value, JsonValue::Parse(R"({"id": 7.0})"));
}

TEST(JsonValue, AlwaysWritesValidJson)
{
    EXPECT_EQ(JsonValue(JsonArray{"a\xFF", NAN, INFINITY}).Dump(), "[\"a\uFFFD\",null,null]");
}

} // namespace
} // namespace ViviruZI::Testing
