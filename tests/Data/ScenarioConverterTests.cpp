/*
 * Checks how scenes read from JSON text become playback scenes, with their groups, elements,
 * slides, actions and media paths. The helpers wrap a fragment of JSON in as much document as it
 * needs, run it through ScenarioConverter::Convert and hand back the one part a test looks at.
 * Most tests are tables of such fragments with the result expected of each, and Outline shortens a
 * group to one line of text for comparing. A fragment that converts to nothing makes the helpers'
 * at() throw, which fails the test.
 */
#include "Core/Json/Json.h"
#include "Data/Conversion/ScenarioConverter.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;

PlaybackScenario ConvertScenes(std::string_view scenes)
{
    return ScenarioConverter::Convert({.Scenes = Json::Read<std::vector<SceneData>>(scenes)}, MediaSize::High, "");
}

PlaybackScene ConvertScene(std::string_view members)
{
    // The members follow the id, so a fragment may bring its own "id" and override "scene".
    // Doubled braces are literal ones to fmt.
    return ConvertScenes(fmt::format(R"([{{"id": "scene", {}}}])", members)).Scenes.at("scene");
}

/// The group that these elements make when they all belong to one.
PlaybackGroup ConvertGroup(std::string_view elements, bool hideHotspots = false)
{
    // Built as a struct rather than as JSON, so that every element can be put in the same group
    // after reading, whatever group its text names.
    SceneData scene{.Id = "scene", .HideHotspots = hideHotspots};
    scene.Elements = Json::Read<std::vector<ElementData>>(fmt::format("[{}]", elements));
    for (ElementData& element : scene.Elements)
        element.GroupUuid = "group";
    return ScenarioConverter::Convert({.Scenes = {scene}}, MediaSize::High, "").Scenes.at("scene").Groups.at(0);
}

PlaybackElement ConvertElement(std::string_view members)
{
    // A caption added to a hotspot comes before it, so the last element is the one that was
    // written. The group must not be empty.
    return ConvertGroup(fmt::format("{{{}}}", members)).Elements.back();
}

std::string Outline(const PlaybackGroup& group)
{
    // Gives the layout and then the ids in playing order, such as "Stacked: h_label h".
    std::string text = EnumName(group.Layout) + ":";
    for (const PlaybackElement& element : group.Elements)
        text += " " + element.Id;
    return text;
}

TEST(ScenarioConverter, ArrangesAGroup)
{
    // Slides never show up as elements. A question or tooltip moves ahead of the answers or
    // buttons, and the unknown kind 99 goes last. A hotspot with a label or an attachment gains an
    // element with "_label" after its id, unless the label is off, its shape is an image or the
    // group is a media panel. A tooltip or question without text is dropped beside audio that has
    // no icon. In a media panel an information element gives way to a "_mpb" button, or stands
    // before it when its label shows.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": "a", "kind": "Answer", "groupKind": "Mpc"}, {"kind": "Slide"})", "Single: a"},
        {R"({"id": "a", "kind": "Answer", "groupKind": "Mpc"}, {"id": "q", "kind": "Question"}, {"id": "b", "kind": "Answer"})",
         "MultipleChoice: q a b"},
        {R"({"id": "odd", "kind": 99}, {"id": "b", "kind": "Button", "groupKind": "Mpc"}, {"id": "t", "kind": "Tooltip"})",
         "Stacked: t b odd"},

        {R"({"id": "h", "kind": "Hotspot", "label": "Door"})", "Stacked: h_label h"},
        {R"({"id": "h", "kind": "Hotspot", "flatAttachment": {}})", "Stacked: h_label h"},
        {R"({"id": "h", "kind": "Hotspot", "label": "Door", "showLabel": false})", "Single: h"},
        {R"({"id": "h", "kind": "Hotspot", "hotspotShape": "Image", "flatAttachment": {}})", "Single: h"},
        {R"({"id": "h", "kind": "Hotspot", "label": "Door", "groupKind": "MediaPanel"})", "Stacked: h"},

        {R"({"id": "t", "kind": "Tooltip"}, {"id": "s", "kind": "Audio"})", "Single: s"},
        {R"({"id": "t", "kind": "Tooltip"}, {"id": "s", "kind": "Audio", "audioInteraction": "Icon"})", "Stacked: t s"},
        {R"({"id": "q", "kind": "Question", "groupKind": "Mpc"}, {"id": "s", "kind": "Audio"})", "MultipleChoice: s"},

        {R"({"id": "i", "kind": "Information", "groupKind": "MediaPanel", "showLabel": true})", "Stacked: i i_mpb"},
        {R"({"id": "i", "kind": "Information", "groupKind": "MediaPanel"}, {"kind": "Button"})", "Stacked: i_mpb"},
        {R"({"kind": "Tooltip"}, {"kind": "Slide", "groupKind": "MediaPanel"})", "Single: group_mpb"},
        {R"({"id": "q", "kind": "Question", "groupKind": "MediaPanel"})", "Stacked: q"},
    };
    for (const auto& [elements, outline] : cases)
        EXPECT_EQ(Outline(ConvertGroup(elements)), outline) << elements;
}

TEST(ScenarioConverter, HiddenHotspotsLoseTheirCaptionsButNotTheirTiming)
{
    const PlaybackGroup group = ConvertGroup(
        R"({"id": "h", "kind": "Hotspot", "label": "Door", "fadeIn": 9}, {"kind": "Tooltip", "fadeIn": 2})", true);
    EXPECT_EQ(Outline(group), "Single: h");
    // The 2 comes from the tooltip, which is itself left out of the group, and not from the
    // hotspot's 9.
    EXPECT_EQ(group.FadeInTime, 2);
    EXPECT_FALSE(group.Elements.at(0).Label.value().Show);
    // The flag changes nothing in a group that has no hotspot.
    EXPECT_EQ(Outline(ConvertGroup(R"({"id": "t", "kind": "Tooltip"}, {"id": "b", "kind": "Button"})", true)),
              "Stacked: t b");
}

TEST(ScenarioConverter, AnAddedCaptionShowsTheHotspotsLabelAndDoesNothing)
{
    const PlaybackElement caption = ConvertGroup(R"({"kind": "Direction", "label": " Door ", "letter": "A", "points": 5,
        "linkToId": "next", "anchorX": 3, "anchorY": 4, "volume": 50, "flatAttachment": {"id": "7"}})")
                                        .Elements.at(0);
    // The text is trimmed and the letter "A" is not carried over. Position, media and volume are,
    // while the link and the points stay with the element itself.
    EXPECT_EQ(caption.Label, (LabelData{.Text = "Door", .Show = true}));
    EXPECT_EQ(caption.Position, (SphericalPosition{3, 4}));
    // An attachment that names no kind counts as video.
    EXPECT_EQ(caption.FlatMedia, (FlatMediaData{.AttachmentId = "7", .Type = FlatMediaType::Video, .Volume = 50}));
    EXPECT_EQ(caption.Action, ElementAction());
    EXPECT_EQ(caption.Points, 0);
}

TEST(ScenarioConverter, OrdersGroupsByTheirLowestNumber)
{
    // A slide's number counts for its group: "nine" has 9 but shares its group with a slide
    // numbered 2, so it goes before "five". Groups without a number follow in document order, and
    // a group of slides alone disappears even though its 1 is the lowest.
    const PlaybackScene scene = ConvertScene(R"("elements": [
        {"id": "five", "number": 5}, {"id": "first-without"}, {"id": "second-without"},
        {"id": "nine", "number": 9, "groupUuid": "g"}, {"kind": "Slide", "number": 2, "groupUuid": "g"},
        {"kind": "Slide", "number": 1, "groupUuid": "only-slides"}])");
    std::vector<std::string> outlines;
    for (const PlaybackGroup& group : scene.Groups)
        outlines.push_back(Outline(group));
    EXPECT_THAT(outlines,
                ElementsAre("Single: nine", "Single: five", "Single: first-without", "Single: second-without"));
    // Elements without a groupUuid must not fall together into one group, so each gets a group id
    // of its own.
    EXPECT_NE(scene.Groups.at(2).GroupId, scene.Groups.at(3).GroupId);
}

TEST(ScenarioConverter, OrdersAndTypesSlides)
{
    // Unlike groups, slides without a number come first, and the two numbered 1 keep their
    // document order. The kind "OTHER" with a duration of "0" gives an image, no kind at all a
    // video, and no attachment text.
    const PlaybackGroup group = ConvertGroup(R"({"kind": "Tooltip"},
        {"kind": "Slide", "number": 3, "description": "unused", "flatAttachment": {"kind": "audio"}},
        {"kind": "Slide", "number": 1, "flatAttachment": {"kind": "OTHER", "duration": "0"}},
        {"kind": "Slide", "number": 1, "flatAttachment": {}},
        {"kind": "Slide", "description": "Words"})");
    std::vector<std::string> slides;
    // The description is appended to each line, so "unused" would show up if a slide with an
    // attachment kept its description.
    for (const PlaybackSlide& slide : group.Slides)
        slides.push_back(fmt::format("{} {}", slide.Type, slide.Attachment ? "attachment" : "") + slide.Description);
    EXPECT_THAT(slides, ElementsAre("Text Words", "Image attachment", "Video attachment", "Audio attachment"));
}

TEST(ScenarioConverter, AnEndingGoesBeforeARandomSceneAndThatBeforeALink)
{
    using enum ElementActionType;
    // Each case leaves the lower choices filled in, to show that they are passed over. An empty
    // list of random scenes falls through to the link, and an empty link to the button's own
    // action of opening the panel.
    const std::pair<const char*, ElementAction> cases[] = {
        {R"("linkToEnding": true, "randomizedLinkToIds": ["a"], "linkToId": "b")", {GoToEnding}},
        {R"("linkToEnding": false, "randomizedLinkToIds": ["a"], "linkToId": "b")", {RandomScene, "", {"a"}}},
        {R"("kind": "MediaPanelButton", "randomizedLinkToIds": [], "linkToId": "b")", {GoToScene, "b"}},
        {R"("kind": "MediaPanelButton", "linkToId": "")", {OpenMediaPanel}},
    };
    for (const auto& [members, action] : cases)
        EXPECT_EQ(ConvertElement(members).Action, action) << members;
}

TEST(ScenarioConverter, OnlyAnAbsentElementIdIsMadeUp)
{
    // Null counts as absent and gets a generated id of 36 characters, but an empty string is an id
    // and stays as it is.
    EXPECT_EQ(ConvertElement(R"("id": null)").Id.size(), 36u);
    EXPECT_EQ(ConvertElement(R"("id": "")").Id, "");
}

TEST(ScenarioConverter, AHugeTimerDoesNotWrapAround)
{
    // 40,000,000 minutes are 2,400,000,000 seconds, more than a 32-bit int holds, so the timer
    // stops at the largest int.
    EXPECT_EQ(ConvertElement(R"("kind": "Timer", "timerMinutes": 40000000)").Timer, TimerData{2147483647});
}

TEST(ScenarioConverter, SizesAndPlacesHotspots)
{
    struct Case {
        const char* Members;
        HotspotShape Shape;
        float Width, Yaw;
    };
    // A yaw of 7 is the element's own anchor, 20 the polygon's centre. Two points make no polygon,
    // so the circle takes the given width of 5. Corners 40 degrees either side of 20 fit one
    // plane. At 76 degrees they pass the limit of 75 and become a circle 90 wide at the same
    // centre. At 86 they can't be projected at all, which leaves the default size at the anchor.
    const Case cases[] = {
        {R"("hotspotSize": "Small")", HotspotShape::Circle, 3.76f, 7},
        {R"("hotspotSize": "Medium")", HotspotShape::Circle, 7.03f, 7},
        {R"("hotspotSize": "Large")", HotspotShape::Circle, 10.29f, 7},
        {R"("hotspotShape": "Polygon", "hotspotWidth": 5, "hotspotPoints": [{"x": 0}, {"x": 9}])", HotspotShape::Circle,
         5, 7},
        {R"("hotspotShape": "Polygon", "hotspotPoints": [{"x": -20}, {"x": 20}, {"x": 60}])", HotspotShape::Polygon,
         3.76f, 20},
        {R"("hotspotShape": "Polygon", "hotspotPoints": [{"x": -56}, {"x": 20}, {"x": 96}])", HotspotShape::Circle, 90,
         20},
        {R"("hotspotShape": "Polygon", "hotspotPoints": [{"x": -66}, {"x": 20}, {"x": 106}])", HotspotShape::Circle,
         3.76f, 7},
    };
    for (const auto& [members, shape, width, yaw] : cases) {
        SCOPED_TRACE(members);
        const PlaybackElement element = ConvertElement(fmt::format(R"("kind": "Hotspot", "anchorX": 7, {})", members));
        EXPECT_EQ(element.Hotspot.value().Shape, shape);
        EXPECT_EQ(element.Hotspot.value().WidthDegrees, width);
        EXPECT_NEAR(element.Position.X, yaw, 1e-3);
    }

    const HotspotData picture = ConvertElement(R"("kind": "Hotspot", "hotspotShape": "Image", "flatAttachment":
        {"id": "7", "variants": [{"kind": "WIDE", "width": 1}, {"kind": "normal", "width": 64, "height": 32}]})")
                                    .Hotspot.value();
    // The size comes from the "normal" variant, although the "WIDE" one is listed first.
    EXPECT_EQ(std::tie(picture.ImageAttachmentId, picture.ImageWidth, picture.ImageHeight), std::tuple("7", 64, 32));
}

TEST(ScenarioConverter, LoopsOnlyAVideoThatNoTransitionWaitsFor)
{
    // The same loop time of 2 is given throughout, so only the members decide. A transition
    // element stops the loop, and a flat background must be a video to have one.
    const std::pair<const char*, bool> cases[] = {
        {R"("videoLoopEnabled": true)", true},
        {R"("videoLoopEnabled": false)", false},
        {R"("videoLoopEnabled": true, "elements": [{"kind": "Transition"}])", false},
        {R"("videoLoopEnabled": true, "projection": "FLAT", "flatBackground": {"kind": "VIDEO"})", true},
        {R"("videoLoopEnabled": true, "projection": "FLAT", "flatBackground": {"kind": "IMAGE"})", false},
    };
    for (const auto& [members, loops] : cases)
        EXPECT_EQ(ConvertScene(fmt::format(R"("videoLoop": 2, {})", members)).VideoLoopTime.has_value(), loops)
            << members;
}

TEST(ScenarioConverter, MakesDoWithMissingMedia)
{
    // The file name says "high", the size asked for, although the document lists only a LOW
    // quality.
    EXPECT_EQ(ConvertScene(R"("video": {"id": 1, "qualities": [{"quality": "LOW", "kind": "IMAGE_180"}]})")
                  .Media.value()
                  .RelativePath,
              "Media/image1-high.jpg");
    // Without any quality there is no media, even though the video has an id.
    EXPECT_FALSE(ConvertScene(R"("video": {"id": 1})").Media);
    for (const char* background :
         {R"({"variants": [{"kind": "wide"}]})", R"({"kind": "audio", "variants": [{"kind": "WIDE"}]})", "null"})
        EXPECT_FALSE(
            ConvertScene(fmt::format(R"("projection": "FLAT", "flatBackground": {})", background)).FlatBackground)
            << background;
}

TEST(ScenarioConverter, ALaterSceneReplacesAnEarlierOneWithItsId)
{
    const PlaybackScenario scenario = ConvertScenes(R"([{"id": "b"}, {"id": "a"}, {"id": "b", "name": "later"}])");
    // The repeated id keeps its first place in the order and is not listed twice, while the
    // content comes from the last scene.
    EXPECT_THAT(scenario.SceneOrder, ElementsAre("b", "a"));
    EXPECT_EQ(scenario.Scenes.at("b").Name, "later");
}

TEST(ScenarioConverter, RefusesASceneWithoutIdAndNamesThatLeadOutOfTheMediaFolder)
{
    // The empty quality is needed, as a video without one yields no file name to refuse. The slide
    // shares its group with a plain element because slides alone make no group. A lookup that
    // fails in ConvertScene throws std::out_of_range, which does not pass for a refusal.
    for (
        const char* members : {
            R"("id": null)",
            R"("video": {"id": "/../x", "qualities": [{}]})",
            R"("video": {"qualities": [{}], "subtitles": [{"language": "../x"}]})",
            R"("elements": [{"kind": "Audio", "flatAttachment": {"id": "a/b"}}])",
            R"("elements": [{"kind": "Hotspot", "hotspotShape": "Image", "flatAttachment": {"id": "a/b"}}])",
            R"("elements": [{"groupUuid": 1}, {"groupUuid": 1, "kind": "Slide", "flatAttachment": {"subtitles": [{"language": "a/b"}]}}])",
        })
        EXPECT_THROW(ConvertScene(members), std::invalid_argument) << members;
}

} // namespace
} // namespace ViviruZI::Testing
