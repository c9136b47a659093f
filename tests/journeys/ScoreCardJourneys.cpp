#include "journeys/Journey.h"

#include "Engine/Graphics/Image.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

/// "Plain": one scene whose "Finish" ends it, with no scoring and an ending that says nothing.
void WritePlain(const TempDirectory& content)
{
    content.Write("Plain/scenario.json", R"({"id": "801", "draftId": "8", "name": "Plain", "imageUrl": "room.png",
        "directlyAccessible": true, "startSceneId": "only",
        "scenes": [{"id": "only", "name": "only", "video": {"id": "only", "qualities": [
            {"quality": "LOW", "kind": "IMAGE_360", "url": "room.png"},
            {"quality": "MEDIUM", "kind": "IMAGE_360", "url": "room.png"},
            {"quality": "HIGH", "kind": "IMAGE_360", "url": "room.png"}]},
            "elements": [{"id": "finish", "kind": "BUTTON", "label": "Finish", "showLabel": true, "linkToEnding": true,
                "anchorX": 0, "anchorY": -15}]}]})");
    content.Write("Plain/room.png", Engine::Image(256, 128, {200, 190, 170, 255}).EncodePng());
}

class ScoreCard : public Journey, public ::testing::WithParamInterface<const char*> {
protected:
    ScoreCard() : Journey(WritePlain) {}
    explicit ScoreCard(const std::function<void(const TempDirectory&)>& content) : Journey(content) {}

    bool IsHeadset() const { return std::string_view(GetParam()) == "quest"; }

    /// The first element named `name` or of the class `name`, as the tree gives it.
    JsonValue Find(const std::string& name)
    {
        std::optional<JsonValue> found;
        const std::function<void(const JsonValue&)> visit = [&](const JsonValue& node) {
            const auto& classes = node["classes"].AsArray();
            if (!found && (node["name"].ToText() == name ||
                           std::ranges::any_of(classes, [&](const JsonValue& c) { return c.ToText() == name; })))
                found = node;
            for (const auto& child : node["children"].AsArray())
                visit(child);
        };
        const auto tree = Tree();
        for (const auto& root : tree.AsArray())
            visit(root);
        EXPECT_TRUE(found) << "nothing is named " << name;
        return found.value_or(
            JsonValue::Parse(R"({"shown": false, "rect": {"x": 0, "y": 0, "width": 0, "height": 0}})"));
    }

    static float Top(const JsonValue& node) { return std::stof(node["rect"]["y"].ToText()); }
    static float Bottom(const JsonValue& node) { return Top(node) + std::stof(node["rect"]["height"].ToText()); }
};

// A run whose ending says nothing leaves a card as tall as the scenario's name and the buttons, on every device, and
// on a headset the details stand alone in front of Home.
TEST_P(ScoreCard, WithNothingToSayTheCardIsAsTallAsWhatItShows)
{
    Start(GetParam());
    SignIn();
    Do("click text=Scenarios\n click text=Plain");
    Download();
    if (IsHeadset())
        for (const char* home : {"tab-scenarios", "vr-top-bar"})
            EXPECT_FALSE(Find(home)["shown"].AsBool()) << home << " of Home shows round the details";
    Do("click text=Start scenario\n click text=Finish\n wait #score-close\n sleep 1");
    const auto card = Find("score-panel__card"), name = Find("score-panel__right-label");
    const float height = Bottom(card) - Top(card);
    const float gap = Top(Find("score-play-again")) - Bottom(name);
    // It was 40 % of the card.
    EXPECT_LT(gap, height * 0.15f) << "between the scenario's name and the buttons";
    EXPECT_GT(gap, 0);
}

INSTANTIATE_TEST_SUITE_P(Device, ScoreCard, ::testing::Values("tablet", "phone", "quest"));

/// Two role-plays that end by themselves with words of two lengths: "Brief", whose service ends the session after a
/// second as though nobody spoke, and "Short", whose eight seconds run out.
void WriteEndingRoleplays(const TempDirectory& content)
{
    const auto face = Engine::Image(192, 128, {90, 70, 60, 255}).EncodePng();
    const auto write = [&](const char* name, const char* id, int seconds, const char* conversation) {
        content.Write(fmt::format("{}/face.png", name), face);
        content.Write(fmt::format("{}/scenario.json", name), fmt::format(R"({{
            "id": "{0}01", "draftId": "{0}", "name": "{1}", "kind": "ROLEPLAY", "imageUrl": "face.png",
            "primaryLocale": "EN", "locales": ["EN"], "directlyAccessible": true, "scenes": [],
            "roleplay": {{"personaName": "Dana", "briefing": "Dana's pallets are late.",
                          "maxDurationSeconds": {2}, "conversation": {3}}}
        }})",
                                                                         id, name, seconds, conversation));
    };
    write("Brief", "21", 180, R"({"hangUp": false, "waitForTraineeSeconds": 600, "endSessionAfterSeconds": 1})");
    write("Short", "22", 8, R"({"hangUp": false, "waitForTraineeSeconds": 600})");
}

class RoleplayEndCard : public ScoreCard {
protected:
    RoleplayEndCard() : ScoreCard(WriteEndingRoleplays) { ExpectErrorsAbout("[Anam] reason=roleplay-audio"); }
};

// On a headset the words of why a role-play ended stand the same small gap above its card, whether they take one line
// or two: a line less had left a band of its height between them.
TEST_F(RoleplayEndCard, WhyItEndedStandsJustAboveTheCard)
{
    Start("quest");
    SignIn();
    std::vector<float> gaps;
    for (const char* name : {"Brief", "Short"}) {
        Do(fmt::format("click text=Scenarios\n click text={}\n click text=Start scenario", name));
        // Asked once; the answer holds for the next start.
        if (gaps.empty())
            Do("click text=Allow microphone");
        Do("click #roleplay-start\n wait-log [roleplay] verdict for\n sleep 1");
        gaps.push_back(Top(Find("score-panel__card")) - Bottom(Find("roleplay-ended-text")));
        Do("click #score-close\n click #close-button\n wait-gone #scenario-details-root");
    }
    EXPECT_GT(gaps[0], 0);
    EXPECT_NEAR(gaps[0], gaps[1], 2) << "two lines, then one";
}

} // namespace
} // namespace ViviruZI::Testing
