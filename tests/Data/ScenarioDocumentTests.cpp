/*
 * Runs one fixture document with every element kind through reading, writing and conversion, then
 * damages it to see what fails. The round trip compares both the JSON and the structs, and
 * ConvertedDocument converts the fixture afresh for each of its tests. Other tests cut the text
 * short or swap single values, and accept only a clean refusal or a usable result. The last ones
 * read small fragments, to pin down which enum values fall back, which fail, and how catalogue
 * entries are read.
 */
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Support/SourcePath.h"
#include "Data/Content/CourseData.h"
#include "Data/Conversion/ScenarioConverter.h"

#include <gmock/gmock.h>

#include <set>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;
using testing::ThrowsMessage;

std::string EveryElement()
{
    return Files::ReadAll(SourcePath("tests/Data/Fixtures/every-element.json"));
}

/// What was written may add the members that the original leaves out, but must hold all that it has.
void ExpectNothingLost(const JsonValue& original, const JsonValue& written, const std::string& path)
{
    if (original.IsObject()) {
        for (const auto& [key, member] : original.AsObject())
            ExpectNothingLost(member, written[key], path + "." + key);
    } else if (original.IsArray()) {
        // Stops this call on a length mismatch, so that the loop below can't index past the end of
        // the written array. The callers carry on with the other members.
        ASSERT_EQ(written.AsArray().size(), original.AsArray().size()) << path;
        for (std::size_t index = 0; index < original.AsArray().size(); ++index)
            ExpectNothingLost(original[index], written[index], fmt::format("{}[{}]", path, index));
    } else {
        EXPECT_TRUE(written == original) << path << " became " << written.Dump();
    }
}

TEST(ScenarioDocument, EveryElementKindReadsAndWritesBack)
{
    const auto scenario = Json::Read<ScenarioData>(EveryElement());
    std::set<ElementKind> kinds;
    for (const SceneData& scene : scenario.Scenes) {
        for (const ElementData& element : scene.Elements)
            kinds.insert(element.Kind);
    }
    // A set, because kinds repeat in the document. A kind that drops out of the fixture is noticed
    // here, since the other checks would pass without it.
    EXPECT_EQ(kinds.size(), 12u);

    const std::string written = Json::Write(scenario, JsonFormat::Indented);
    // Comparing the structs alone would miss a member that the reader ignores, as both sides would
    // lack it. Comparing with the original text finds it.
    ExpectNothingLost(JsonValue::Parse(EveryElement()), JsonValue::Parse(written), "");
    EXPECT_TRUE(Json::Read<ScenarioData>(written) == scenario);
}

class ConvertedDocument : public testing::Test {
protected:
    // Must stay declared before the two references below, which point into its scenes and are
    // bound in order of declaration.
    const PlaybackScenario _scenario =
        ScenarioConverter::Convert(Json::Read<ScenarioData>(EveryElement()), MediaSize::High, "#FF6B35");
    const PlaybackScene& _hall = _scenario.Scenes.at("hall");
    const PlaybackScene& _board = _scenario.Scenes.at("board");
};

TEST_F(ConvertedDocument, HasItsScenesAndMedia)
{
    EXPECT_THAT(_scenario.SceneOrder, ElementsAre("hall", "board"));
    EXPECT_EQ(_scenario.StartSceneId, "hall");
    EXPECT_EQ(_scenario.Theme.PrimaryColor, "#FF6B35");
    EXPECT_TRUE(_scenario.Testing && _scenario.HideNadir && _scenario.ScoringSystem);
    ASSERT_EQ(_scenario.PdfSlides.size(), 1u);
    EXPECT_EQ(_scenario.PdfSlides[0].Title, "Handbook");
    // FieldsAre goes by position and wants every member, so a member added to one of these structs
    // has to be added to its matcher too.
    EXPECT_THAT(_scenario.PdfSlides[0].PdfPages,
                Optional(FieldsAre("p1", ElementsAre(PdfPageInfo{1, 800, 600}, PdfPageInfo{2, 600, 800}))));

    // The "high" in the path follows from the MediaSize::High that the fixture class asks for.
    EXPECT_THAT(_hall.Media, Optional(FieldsAre(SceneMediaType::Video180, true, 30, "Media/videov1-high.mp4",
                                                ElementsAre(SceneSubtitle{"en", "Media/subtitle-videov1-en.srt"}))));
    EXPECT_EQ(_hall.NorthOffset, 90.f);
    EXPECT_EQ(_hall.VideoLoopTime, 12.5f);

    EXPECT_THAT(_board.FlatBackground,
                Optional(FieldsAre(true, "Media/flat-videob1.mp4", "Media/flat-videob1-thumbnail.jpg",
                                   ElementsAre(SceneSubtitle{"nl", "Media/subtitle-flat-videob1-nl.srt"}))));
    EXPECT_FALSE(_board.NorthOffset);
}

TEST_F(ConvertedDocument, HasEveryElementWithThePartsOfItsType)
{
    // Each element becomes one line with its id, type, action and the parts that it has, so a part
    // too many fails just like a missing one.
    std::vector<std::string> elements;
    for (const PlaybackScene* scene : {&_hall, &_board}) {
        for (const PlaybackGroup& group : scene->Groups) {
            for (const PlaybackElement& each : group.Elements) {
                elements.push_back(fmt::format("{} {} {}{}{}{}{}{}{}", each.Id, each.Type, each.Action.Type,
                                               !each.Label        ? ""
                                               : each.Label->Show ? " label"
                                                                  : " hidden-label",
                                               each.Hotspot ? " hotspot" : "", each.Timer ? " timer" : "",
                                               each.Icon ? " icon" : "", each.FlatMedia ? " media" : "",
                                               each.Audio ? " audio" : ""));
            }
        }
    }
    // Scenes, groups and elements are listed in playing order. Questions and information become
    // tooltips and an answer becomes a button. "left_label" is the caption made for "left", while
    // "door" has its label hidden and gets none. "info_mpb" is the button that opens the panel.
    EXPECT_THAT(elements, testing::ElementsAreArray({
                              "question Tooltip None label",
                              "answer Button GoToScene label",
                              "timer Timer GoToEnding hidden-label timer",
                              "door Hotspot None hidden-label hotspot",
                              "left_label Tooltip None label",
                              "left Direction RandomScene label",
                              "info Tooltip None label",
                              "info_mpb IconButton OpenMediaPanel label icon",
                              "alarm Audio None media audio",
                              "note Tooltip None label media",
                              "go Button None label",
                              "open IconButton OpenMediaPanel label icon",
                              "end Transition GoToEnding label",
                          }));
}

TEST_F(ConvertedDocument, ResolvesWhatTheElementsCarry)
{
    const PlaybackGroup& quiz = _hall.Groups.at(0);
    EXPECT_EQ(quiz.FadeInTime, 3);
    EXPECT_TRUE(quiz.ShowInLookDirection);
    EXPECT_EQ(quiz.Elements.at(0).Position, (SphericalPosition{15, -5}));
    // The members are text, size, whether it shows, and letter.
    EXPECT_EQ(quiz.Elements.at(1).Label, (LabelData{"The stairs", ElementSize::Wide, true, "A"}));
    EXPECT_EQ(quiz.Elements.at(1).Points, 10);
    EXPECT_THAT(quiz.Elements.at(2).Label.value().Text, IsEmpty());
    EXPECT_EQ(quiz.Elements.at(2).Timer, TimerData{125});

    const PlaybackElement& door = _hall.Groups.at(1).Elements.at(0);
    // Compared with a tolerance because this yaw is worked out from the polygon's corners.
    EXPECT_NEAR(door.Position.X, 20, 1e-4);
    EXPECT_THAT(door.Hotspot, Optional(FieldsAre(HotspotSize::Large, HotspotShape::Polygon, 12, 6, 45, true, 4,
                                                 testing::SizeIs(4), "", 0, 0, testing::IsTrue())));

    const PlaybackGroup& panel = _hall.Groups.at(3);
    EXPECT_EQ(panel.FadeInTime, 1.5f);
    EXPECT_TRUE(panel.OpenOnFadeIn);
    EXPECT_EQ(panel.Elements.at(1).Icon, IconData{"f05a"});
    // A slide's title keeps its surrounding spaces, whereas a caption's text is trimmed.
    EXPECT_EQ(panel.Slides.at(0).Title, " Rules ");
    EXPECT_EQ(panel.Slides.at(0).Description, "Walk, never run.");

    const PlaybackElement& alarm = _hall.Groups.at(4).Elements.at(0);
    EXPECT_EQ(alarm.FlatMedia, (FlatMediaData{"a1", FlatMediaType::Audio, 0, 0, 80, {0.1f, 1}}));
    EXPECT_EQ(alarm.Audio, (AudioData{AudioInteraction::Icon, true}));

    EXPECT_FALSE(_board.Groups.at(0).ShowInLookDirection);
    // Members left out of the braces take their defaults, so this also checks that the image
    // carries no other settings than its size.
    EXPECT_EQ(_board.Groups.at(0).Elements.at(0).FlatMedia, (FlatMediaData{"i1", FlatMediaType::Image, 640, 480}));
}

TEST(ScenarioDocument, ATruncatedOneFails)
{
    // Parsing and dumping removes whatever whitespace the file ends with. A cut within that would
    // still leave a whole document, which would read without error.
    const std::string text = JsonValue::Parse(EveryElement()).Dump();
    // Starts at length 0, so empty text has to fail as well.
    for (std::size_t length = 0; length < text.size(); length += 7)
        EXPECT_FALSE(Json::TryRead<ScenarioData>(text.substr(0, length))) << length;
}

void CollectValues(JsonValue& value, std::vector<JsonValue*>& found)
{
    // The parent is added before its children, and the root comes first. The pointers hold only as
    // long as no container is resized or copied.
    found.push_back(&value);
    if (value.IsObject()) {
        for (auto& [key, member] : value.AsObject())
            CollectValues(member, found);
    } else if (value.IsArray()) {
        for (JsonValue& item : value.AsArray())
            CollectValues(item, found);
    }
}

TEST(ScenarioDocument, AnyValueOutOfPlaceFailsCleanlyOrSurvives)
{
    JsonValue document = JsonValue::Parse(EveryElement());
    // One of each JSON type, along with a path that leads out of a folder and numbers at the edge
    // of int and float.
    const JsonArray intruders{nullptr, "", "../x", 2147483647, -3e38, true, JsonArray(), JsonObject()};
    std::vector<JsonValue*> places;
    CollectValues(document, places);

    int refused = 0;
    for (JsonValue* place : places) {
        for (const JsonValue& intruder : intruders) {
            // The original is moved out and moved back below, not copied, because later places
            // point at values inside it.
            JsonValue original = std::exchange(*place, intruder);
            try {
                const auto scenario = Json::FromValue<ScenarioData>(document);
                for (const auto& [id, scene] : ScenarioConverter::Convert(scenario, MediaSize::High, "").Scenes) {
                    // Whatever is accepted must still be playable: a group without elements should
                    // have been left out by the conversion.
                    for (const PlaybackGroup& group : scene.Groups)
                        EXPECT_THAT(group.Elements, testing::Not(IsEmpty()));
                }
            } catch (const JsonError&) {
                // Reading refuses with JsonError and conversion with std::invalid_argument. Any
                // other exception escapes and fails the test.
                ++refused;
            } catch (const std::invalid_argument&) {
                ++refused;
            }
            *place = std::move(original);
        }
    }
    // Without a single refusal the swapped values would not have reached the reader, and the loop
    // would prove nothing.
    EXPECT_GT(refused, 0);
}

TEST(ScenarioDocument, AnUnknownElementKindFailsTheWholeRead)
{
    // Only names are checked this strictly: the number 99 is read as an element kind and
    // converted, as the converter's tests show.
    EXPECT_THAT([] { Json::Read<ScenarioData>(R"({"scenes": [{"elements": [{"kind": "MEDIA_PANEL_BUTTON"}]}]})"); },
                ThrowsMessage<JsonError>(HasSubstr(R"("MEDIA_PANEL_BUTTON" is not a value of ElementKind)")));
}

// Reads each text as a T and compares the string that it is written back as, which shows both the
// value chosen and its spelling.
template <class T>
void ExpectRewritten(std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [read, written] : cases)
        EXPECT_EQ(Json::ToValue(Json::Read<T>(read)).AsString(), written) << read;
}

TEST(ScenarioDocument, FontsKindsAndSizesNeverFail)
{
    // Case and surrounding spaces don't matter, and a number may be quoted. A number without a
    // name is kept, as 9 is, while unknown names and other types become Latin.
    ExpectRewritten<Font>({{R"(" THAI ")", "Thai"},
                           {R"("4")", "Japanese"},
                           {"9", "9"},
                           {R"("")", "Latin"},
                           {R"("Runic")", "Latin"},
                           {"{}", "Latin"}});
    ExpectRewritten<ScenarioKind>(
        {{R"("roleplay")", "ROLEPLAY"}, {R"("1")", "ROLEPLAY"}, {R"("2")", "BRANCHING"}, {R"("QUIZ")", "BRANCHING"}});
    // A single size is expected here, so 6, which combines two, falls back to Normal just as 0
    // does.
    ExpectRewritten<MediaSize>({{R"("veryhigh")", "VeryHigh"}, {"4", "High"}, {"6", "Normal"}, {"0", "Normal"}});

    EXPECT_EQ(Json::Read<ElementData>(R"({"labelFont": null})").LabelFont, Font::Fallback);
    // Writing does split a combination: High is 4, which makes Normal the remaining 2. In 3 the
    // remaining 1 has no name, so the whole number is written.
    EXPECT_EQ(Json::Write(MediaSize{6}), R"("Normal, High")");
    EXPECT_EQ(Json::Write(MediaSize{3}), R"("3")");
}

TEST(Catalogue, ACourseListsBareEntries)
{
    const auto course = Json::Read<CourseData>(
        R"({"id": 3, "client": {"id": "owner"}, "scenarios": [{"id": "501", "draftId": 12, "testing": true}]})");
    EXPECT_EQ(course.Client, ClientRef{"owner"});
    // The numeric draftId becomes text. The comparison covers the whole entry, so members that the
    // JSON leaves out must have their defaults.
    EXPECT_THAT(course.Scenarios, ElementsAre(ScenarioSummary{.Id = "501", .DraftId = "12", .Testing = true}));
}

TEST(Catalogue, AnEntryStandsAloneUnlessOnlyItsCoursesListIt)
{
    EXPECT_TRUE(ScenarioSummary{.DirectlyAccessible = false}.IsStandalone());
    // The extra parentheses are needed because the preprocessor would split the macro's argument
    // at the comma between the braces.
    EXPECT_TRUE((ScenarioSummary{.CourseIds = {"c1"}, .DirectlyAccessible = true}.IsStandalone()));
    EXPECT_FALSE(ScenarioSummary{.CourseIds = {"c1"}}.IsStandalone());
}

} // namespace
} // namespace ViviruZI::Testing
