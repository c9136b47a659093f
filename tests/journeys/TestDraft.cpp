/*
 * Builds a small scored publication as JSON and writes it beside the one picture that it uses.
 * Draft puts the scenes together from Scene and Button, which only shape values; WriteTestDraft
 * alone touches the disk. Scenes refer to each other by id and to the picture by file name, so a
 * changed id or name has to change everywhere it is used.
 */
#include "journeys/TestDraft.h"

#include "Core/Json/JsonValue.h"
#include "Engine/Graphics/Image.h"

namespace ViviruZI::Testing {
namespace {

JsonValue Scene(const std::string& id, int number, const std::string& name, JsonArray elements)
{
    JsonArray qualities;
    // All three qualities share one file, so it does not matter which of them the player
    // downloads.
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
    // The link's members are appended as they are, so one function serves both kinds of button:
    // to("hall") adds a linkToId, while "Done" passes linkToEnding instead.
    button.insert(button.end(), link.begin(), link.end());
    return button;
}

JsonValue Draft()
{
    const auto to = [](const char* id) { return JsonObject{{"linkToId", id}}; };
    // "Go in" gives 1 point and "Go on" 2, so the straight way through adds up to 3 and just
    // reaches the ending with three stars. "Done" keeps the default of 0, so going directly to the
    // last scene leaves the run at the ending for 0 points.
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

} // namespace

void WriteTestDraft(const TempDirectory& content, Engine::Color32 picture)
{
    content.Write("Draft/scenario.json", Draft().Dump());
    content.Write("Draft/room.png", Engine::Image(256, 128, picture).EncodePng());
}

} // namespace ViviruZI::Testing
