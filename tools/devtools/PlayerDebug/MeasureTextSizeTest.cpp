/*
 * Lays sample texts out at given widths in a document placed out of sight and logs how high they
 * become. Start builds the boxes of every group first and then listens for the root's change of
 * geometry; the sizes are read in that handler, because none exist while the boxes are being
 * added. The groups in _groups link the two phases: AddGroup stores the elements it creates in
 * them, and Report reads those back. The report ends with the panel size that the player's own
 * PanelSizeFor gives for the measured content.
 */
#include "../Tool.h"

#include "../LogCategories.h"
#include "Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Player/PlayerSceneController.h"
#include "Player/Rendering/ElementSizes.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::DevTools {

namespace {

using namespace Toolkit;

// Label, Width and Text are the input; MeasureBox stays null until AddGroup fills it. Label is
// more than a caption for the log, since the value "button" also selects the wider padding.
struct TestElement {
    std::string Label;
    float Width;
    std::string Text;
    Ref<> MeasureBox = nullptr;
};

struct TestGroup {
    std::string Name;
    std::vector<TestElement> Elements;
    Ref<> MeasureContainer = nullptr;
};

std::vector<TestGroup> SampleGroups()
{
    return {
        {"single-short", {{"tooltip", 180, "Hello world"}}},
        {"single-long", {{"tooltip", 180, "A customer walks in looking a bit flustered. They're clearly in a rush."}}},
        {"stacked-info",
         {{"tooltip", 180, "Click the button below to continue with the scenario"},
          {"button", 260, "Approach the customer"}}},
        {"stacked-wide",
         {{"tooltip", 360, "You notice a customer approaching. They seem confused and are carrying multiple items."},
          {"button", 520, "Approach the customer and ask if they need help"}}},
        {"mpc",
         {{"tooltip", 180, "What do you do?"},
          {"button", 260, "Option A: Greet them warmly"},
          {"button", 260, "Option B: Wait for them to approach"},
          {"button", 260, "Option C: Call a colleague for backup assistance"}}},
        {"single-verylong",
         {{"tooltip", 180,
           "You notice a customer approaching the help desk. They seem confused and are carrying multiple items. What "
           "should you do first? Take a moment to assess the situation before acting."}}},
    };
}

void LogSeparator()
{
    Log::Info(Logs::MeasureTest, "{:═<43}", "");
}

/// Lays sample texts out in a hidden document and logs the sizes that they take.
class MeasureTextSizeTest : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.Drop({"--settings", "--server", "--internal-root", "--microphone", "LINK"});
    }

    void Start(const Script::LaunchOptions&) override
    {
        auto& node = Engine::Node::Create("MeasureDoc_Hidden");
        // The document is moved 100 units down rather than switched off, as it has to be laid out
        // for its sizes to exist.
        node.SetPosition({0, -100, 0});
        // The panel's pixels per world unit follow from the player's sphere: a focal length of
        // 1000 pixels at a radius of 10 units, for instance, would give 100.
        const float pixelsPerUnit = Player::SphereFocalLength / Player::PlayerSceneController::SphereRadius;
        const auto root = node.Add<Document>(PanelSettings::World(pixelsPerUnit, Vec2(1144, 644))).Root();

        LogSeparator();
        Log::Info(Logs::MeasureTest, "Phase 1: Adding measurement elements to hidden doc");
        for (auto& group : _groups)
            AddGroup(group, root);
        _geometry = root->Listen<GeometryChangedEvent>([this] { OnMeasurementReady(); });
    }

private:
    static void AddGroup(TestGroup& group, const Ref<>& root)
    {
        group.MeasureContainer = root->Add();
        // Without a shrink of 0, groups that together exceed the page's height of 644 could be
        // squeezed, and the heights read later would be too small. The gap of 8 counts towards a
        // group's height, while the bottom margin of 20 lies outside it.
        group.MeasureContainer->Style().SetAlignItems(Align::Center).SetGap(8).SetMarginBottom(20).SetFlexShrink(0);
        for (auto& element : group.Elements) {
            element.MeasureBox = group.MeasureContainer->Add();
            // The width is fixed, so the wrapped text decides the height alone.
            element.MeasureBox->Style().SetWidth(element.Width);
            element.MeasureBox->Add<Label>(element.Text)
                ->Style()
                .SetFontSize(11)
                .SetColor(Engine::Colors::White)
                .SetTextAlign(TextAlign::Center)
                .SetVerticalAlign(VerticalAlign::Middle)
                .SetPadding(3, element.Label == "button" ? 8 : 6);
        }
    }

    void OnMeasurementReady() const
    {
        LogSeparator();
        Log::Info(Logs::MeasureTest, "Phase 2: Reading measurements (1 frame after creation)");
        LogSeparator();
        for (const auto& group : _groups)
            Report(group);
        LogSeparator();
        Log::Info(Logs::MeasureTest, "Done. Measurement doc can be destroyed.");
        LogSeparator();
    }

    static void Report(const TestGroup& group)
    {
        // The height comes from the container, gaps included, but the width starts at 0 and is
        // raised to the widest box by the loop. For "mpc", with boxes of 180, 260, 260 and 260, it
        // ends at 260.
        Vec2 content(0, group.MeasureContainer->Height());
        Log::Info(Logs::MeasureTest, "Group '{}': totalHeight={:.1f}", group.Name, content.y);
        for (const auto& element : group.Elements) {
            const Vec2 box = element.MeasureBox->Layout().Size();
            content.x = std::max(content.x, box.x);
            Log::Info(Logs::MeasureTest, "  {} w={}: measuredBox={:.1f}x{:.1f}", element.Label, element.Width, box.x,
                      box.y);
        }
        const Vec2 panel = Player::PanelSizeFor(content);
        Log::Info(Logs::MeasureTest, "  → contentSize={:.0f}x{:.0f}, panelSize={:.0f}x{:.0f}", content.x, content.y,
                  panel.x, panel.y);
    }

    std::vector<TestGroup> _groups = SampleGroups();
    Subscription _geometry;
};

const RegisterTool<MeasureTextSizeTest> registration("measure-text", "Logs the sizes that sample element texts take");

} // namespace

} // namespace ViviruZI::DevTools
