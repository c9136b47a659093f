#include "journeys/Journey.h"

#include "Engine/Graphics/Image.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

JsonValue Scene(const std::string& id, int number, const std::string& name, JsonArray elements)
{
    JsonArray qualities;
    for (const std::string quality : {"LOW", "MEDIUM", "HIGH"})
        qualities.push_back(JsonObject{{"quality", quality}, {"kind", "IMAGE_360"}, {"url", "room.png"}});
    return JsonObject{{"id", id},
                      {"number", number},
                      {"name", name},
                      {"video", JsonObject{{"id", id}, {"qualities", qualities}}},
                      {"elements", elements}};
}

JsonValue Button(const std::string& id, const std::string& label, JsonObject link, int points = 0)
{
    JsonObject button{{"id", id},         {"kind", "BUTTON"}, {"label", label}, {"showLabel", true},
                      {"points", points}, {"anchorX", 0},     {"anchorY", -10}};
    button.insert(button.end(), link.begin(), link.end());
    return button;
}

/// A test publication of four scenes: the start leads to the hall, the hall to the doctor's room, which ends it.
JsonValue Draft()
{
    const auto to = [](const char* id) { return JsonObject{{"linkToId", id}}; };
    return JsonObject{{"id", "901"},
                      {"draftId", "9"},
                      {"name", "Draft"},
                      {"imageUrl", "room.png"},
                      {"directlyAccessible", true},
                      {"testing", true},
                      {"startSceneId", "start"},
                      {"scoringSystem", JsonValue::Parse(R"({"kind": "ADD", "endingSettings": [
            {"points": 0, "stars": 1, "description": "Try again."}, {"points": 3, "stars": 3, "description": "Well done."}]})")},
                      {"scenes", JsonArray{Scene("start", 1, "Entrance", {Button("in", "Go in", to("hall"), 1)}),
                                           Scene("hall", 3, "Main Hall", {Button("on", "Go on", to("doctor"), 2)}),
                                           Scene("doctor", 13, "ÄRZTLICHE Prüfung",
                                                 {Button("done", "Done", {{"linkToEnding", true}})}),
                                           Scene("yard", 30, "Yard", {Button("back", "Back in", to("start"))})}}};
}

class TestMode : public Journey, public ::testing::WithParamInterface<const char*> {
protected:
    TestMode()
        : Journey([](const TempDirectory& content) {
              content.Write("Draft/scenario.json", Draft().Dump());
              content.Write("Draft/room.png", Engine::Image(256, 128, {90, 110, 140, 255}).EncodePng());
          })
    {
    }

    bool IsHeadset() const { return std::string_view(GetParam()) == "quest"; }
};

// Search by name, in any case, back, home and a jump on the map, and the run's result still arrives.
TEST_P(TestMode, TheToolsJumpAroundTheDraftAndItsResultArrives)
{
    Start(GetParam());
    SignIn();
    Do("click text=Test\n click text=Draft");
    Download();
    Do("click text=Start scenario\n wait text=Go in");
    if (IsHeadset()) {
        Do("wait #test-panel-vr\n click #test-search\n click text=ÄRZTLICHE Prüfung\n wait "
           ".test-panel-vr__scene-title");
    } else {
        Do("wait #test-pill\n click #test-search\n wait #scene-search-field\n sleep 0.4\n type ärztliche\n sleep 0.3");
        Do("click text=ÄRZTLICHE Prüfung\n wait-gone #scene-search");
    }
    Do("wait text=Done\n click #test-back\n wait text=Go in\n click #test-graph\n wait #node-hall\n sleep 0.6");
    Do("click #node-hall\n wait-gone #scene-graph\n wait text=Go on\n click #test-home\n wait text=Go in");
    Do("click text=Go in\n click text=Go on\n click text=Done\n wait #score-close");
    const auto attempts = WaitForAttempts();
    const auto events = attempts[0]["events"].Dump();
    for (const char* answer : {"in", "on", "done"})
        EXPECT_THAT(events, ::testing::HasSubstr(fmt::format(R"("{}")", answer)));
}

INSTANTIATE_TEST_SUITE_P(Device, TestMode, ::testing::Values("tablet", "quest"));

} // namespace
} // namespace ViviruZI::Testing
