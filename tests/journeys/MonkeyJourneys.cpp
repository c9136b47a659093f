/*
 * Plays random input at the player on each of three devices, then checks that it can still reach a
 * scenario and has logged no defect. Every fifth round reads the element tree into `_targets`, and
 * the actions up to the next reading aim at those points, even if the screen has changed since.
 * Actions come back as script text for `Do`, while faults are posted straight to the platform.
 */
#include "journeys/Ordeal.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

using Point = std::pair<int, int>;

/// Errors of the platform are the monkey's own doing; these are the program's.
constexpr const char* Defects[] = {"Unhandled error", "a handler failed", "runtime error:", "Sanitizer"};

class Monkey : public Ordeal, public ::testing::WithParamInterface<const char*> {
protected:
    /// Most of a screen is empty, so the monkey aims at what it last saw written on it.
    void LookAround()
    {
        _targets.clear();
        const auto panels = Tree();
        for (const auto& panel : panels.AsArray())
            CollectTargets(panel);
    }

    std::string NextAction()
    {
        // The empty list is tested first because `Roll(0)` would divide by zero. With targets at
        // hand, one roll in eight still picks a random point, 0 to 639 each way.
        const auto [x, y] =
            _targets.empty() || Roll(8) == 0 ? Point{Roll(640), Roll(640)} : _targets[Roll(std::ssize(_targets))];
        // Of 400 rolls, 2 open a link, 2 go offline and 16 go online, so a spell offline tends to
        // be short. The 345 rolls from 55 up are taps.
        const int kind = Roll(400);
        if (kind < 2)
            return "link " + NewLink();
        if (kind < 4)
            return "offline";
        if (kind < 20)
            return "online";
        if (kind < 24)
            return "pause\n resume";
        if (kind < 30)
            return "type 123456";
        // There is no return here: rolls 30 to 33 order a fault and then go on to the drag below,
        // so the caller still gets an action.
        if (kind < 34)
            OrderFault();
        if (kind < 55)
            return fmt::format("drag {} {} {} {}", x, y, x + Roll(300) - 150, y + Roll(300) - 150);
        return fmt::format("tap {} {}", x, y);
    }

    std::string NewLink()
    {
        constexpr const char* Sessions[] = {"{}", R"({"scenarioIds": ["101"]})", R"({"courseIds": ["1"]})",
                                            R"({"type": "LMS", "scenarioIds": ["201"]})", R"({"type": "ANONYMOUS"})"};
        return NewSession(Sessions[Roll(std::ssize(Sessions))])["link"].ToText();
    }

private:
    void CollectTargets(const JsonValue& element)
    {
        const auto& rect = element["rect"];
        const bool standsOut = !element["text"].ToText().empty() || element["type"].ToText() == "Button";
        // Only elements with a rectangle can be aimed at. The children are visited even when their
        // parent is hidden or plain.
        if (standsOut && element["shown"].AsBool() && rect.IsObject())
            _targets.emplace_back(rect["x"].AsInt() + rect["width"].AsInt() / 2,
                                  rect["y"].AsInt() + rect["height"].AsInt() / 2);
        for (const auto& child : element["children"].AsArray())
            CollectTargets(child);
    }

    void OrderFault()
    {
        constexpr const char* Types[] = {"status", "error", "empty", "delay", "truncate", "drop", "drop-answer"};
        const JsonValue fault = JsonObject{{Roll(3) == 0 ? "file" : "operation", "*"},
                                           {"type", Types[Roll(std::ssize(Types))]},
                                           {"count", 1 + Roll(2)}};
        _platform.Post("faults", fault.Dump());
    }

    std::vector<Point> _targets;
};

TEST_P(Monkey, BreaksNothing)
{
    const std::string device = GetParam();
    // The first letter gives each device its own dice: "phone" seeds with 112, or with 3112 under
    // NUVARO_SEED=3.
    Seed(static_cast<unsigned>(device.front()));
    ExpectErrorsAbout("[ViviruZI][ERROR]");
    Start(device, {"--size", device == "phone" ? "270x585" : "640x400",
                   NewSession(R"({"scenarioIds": ["101"]})")["link"].ToText()});
    Download();

    for (int action = 0; action < Rounds(150, 20'000); ++action) {
        if (action % 5 == 0)
            LookAround();
        Do(NextAction());
    }

    // Wherever the monkey has got to, the player must still find its way to a scenario.
    _platform.Delete("faults");
    // The monkey may have left the player offline, and the link below needs the network.
    Do("online\n sleep 5");
    Do("link " + NewSession(R"({"scenarioIds": ["201"]})")["link"].ToText());
    Do("wait #download-btn");
    for (const auto& line : _player->Complaints())
        for (const char* defect : Defects)
            EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr(defect)));
}

INSTANTIATE_TEST_SUITE_P(On, Monkey, ::testing::Values("phone", "tablet", "quest"),
                         [](const auto& info) { return info.param; });

} // namespace

} // namespace ViviruZI::Testing
