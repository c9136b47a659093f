/*
 * Builds one page from a layout file and fills it with what the file cannot hold: painted shapes,
 * a changing texture, list rows and handlers. BuildPage looks the elements up by their ids, so the
 * layout has to contain those ids with matching control types. Start then puts the page either on
 * the screen or on a panel in the world. From then on the page runs on its own timers and on
 * input.
 */
#include "Tool.h"

#include "Core/Log.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Headset.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"
#include "LogCategories.h"
#include "Toolkit/Controls/ProgressBar.h"
#include "Toolkit/Controls/Slider.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"

#include <array>

namespace ViviruZI::DevTools {

namespace {

using namespace Toolkit;

const Vec2 PageSize(1280, 538);
constexpr Color Blue{0.23f, 0.42f, 0.94f, 1};
constexpr Color Orange{0.94f, 0.5f, 0.23f, 1};

void DrawStrokes(Painter& painter)
{
    // The faint full circle lies beneath an arc from -90 to 160 degrees, which covers 250 of 360
    // degrees, or about 69 percent of it.
    painter.BeginPath().Arc({42, 45}, 32, 0, 360).ClosePath().Stroke({Blue.WithAlpha(0.2f), 10});
    painter.BeginPath().Arc({42, 45}, 32, -90, 160).Stroke({Blue, 10, LineCap::Round});
    // The same angle is drawn twice, first with the default caps and joins and then with round
    // ones, so that the two can be compared side by side.
    painter.BeginPath().MoveTo({100, 75}).LineTo({120, 20}).LineTo({140, 75}).Stroke({Orange, 10});
    painter.BeginPath().MoveTo({160, 75}).LineTo({180, 20}).LineTo({200, 75});
    painter.Stroke({Orange.WithAlpha(0.5f), 10, LineCap::Round, LineJoin::Round});
    painter.BeginPath().MoveTo({215, 80}).BezierTo({300, 80}, {200, 10}, {280, 10}).Stroke({Blue, 2});
}

void DrawFills(Painter& painter)
{
    // The star's middle is wound twice and stays filled; the ring's is wound back and stays open.
    painter.BeginPath();
    // Steps of 144 degrees are two fifths of a turn, so the corners are visited in the order 0,
    // 144, 288, 72 and 216 degrees, and the lines cross into a star. The first corner is (42,
    // 110), straight above the centre, as y grows downwards.
    for (int point = 0; point < 5; ++point) {
        const float angle = glm::radians(144.0f * static_cast<float>(point));
        painter.LineTo(Vec2(42, 150) + 40.0f * Vec2(std::sin(angle), -std::cos(angle)));
    }
    painter.ClosePath().Fill(Orange.WithAlpha(0.7f));
    // Both circles belong to one path, as no new one is begun between them. Within radius 18 the
    // windings 1 and -1 add up to 0; between 18 and 36 the sum stays 1.
    painter.BeginPath().Arc({135, 147}, 36, 0, 360).ClosePath();
    painter.Arc({135, 147}, 18, 0, 360, ArcDirection::CounterClockwise).ClosePath().Fill(Blue);

    const std::array<ColoredVertex, 3> corners{
        {{{190, 183}, {1, 0, 0, 1}}, {{235, 110}, {0, 1, 0, 1}}, {{280, 183}, {0, 0, 1, 1}}}};
    painter.DrawMesh(corners, std::array<std::uint32_t, 3>{0, 1, 2});
}

/// A texture whose pixels keep changing under the element, as those of a video do.
void ShowLivePicture(const Ref<>& element)
{
    constexpr int Side = 64;
    const auto texture = std::make_shared<Engine::Texture>(Side, Side);
    element->Style().SetBackgroundImage(texture);
    // The timer's function shares ownership of the texture with the element's style, and keeps its
    // frame count from one call to the next.
    element->Every(100ms, [texture, frame = 0]() mutable {
        Engine::Image image(Side, Side);
        for (int y = 0; y < Side; ++y) {
            // The red value wraps at 256, so the ramp repeats after 32 steps: a sum of 31 gives
            // 248 and 32 gives 0 again. Each frame shifts the pattern by one pixel, and it recurs
            // after 32 frames, about 3.2 seconds.
            for (int x = 0; x < Side; ++x)
                image.At(x, y) = {static_cast<std::uint8_t>((x + y + frame) * 8), 110, 220, 255};
        }
        ++frame;
        texture->Upload(image);
        // The upload changes the texture's pixels but no property of the element, so the redraw is
        // requested explicitly.
        Engine::RequestRedraw();
    });
}

Ref<> BuildPage()
{
    const auto page = Template::Load("layouts/devtools/specimen.xml")->Instantiate();
    page->Get("#canvas")->AddDrawing(DrawStrokes);
    page->Get("#canvas")->AddDrawing(DrawFills);
    ShowLivePicture(page->Get("#live"));
    for (int row = 1; row <= 20; ++row)
        page->Get("#list")->Add<Label>(fmt::format("Row {}", row));

    const auto race = page->Get("#race");
    race->Every(1500ms, [race] { race->SetClass("running", !race->HasClass("running")); });
    // The value is passed on unscaled, so the slider and the bar need the same range in the
    // layout.
    page->Get<Slider>("#slider")->OnValueChanged(
        [bar = page->Get<ProgressBar>("#progress")](float value) { bar->SetValue(value); });
    page->Get<Button>("#button")->OnClick([] { Log::Info(Logs::Specimen, "button clicked"); });
    page->Get<Label>("#link")->OnLinkClicked(
        [](const std::string& link) { Log::Info(Logs::Specimen, "link {}", link); });
    return page;
}

/// Every feature of the toolkit on one page.
class Specimen : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddFlag("--world", _isInWorld, "Shows the page on a slanted panel, as a headset always does");
        commandLine.Drop({"--settings", "--server", "--internal-root", "--microphone", "LINK"});
    }

    void Start(const Script::LaunchOptions&) override
    {
        auto& node = Engine::Node::Create("Specimen");
        auto settings = PanelSettings::ScaledScreen(PageSize, 0);
        if (_isInWorld || Engine::Headset::Current()) {
            // At 400 pixels per unit the page of 1280 by 538 becomes 3.2 units wide and about 1.35
            // high.
            settings = PanelSettings::World(400, PageSize);
            // The offset is added along the world's axes, whichever way the camera is turned at
            // the start.
            node.SetPosition(Engine::Camera::Main()->GetNode().Position() + Vec3(-0.25f, 0, 2.1f));
            node.SetRotation(Engine::Euler(0, 20));
        }
        node.Add<Document>(settings).Root()->Add(BuildPage());
    }

private:
    bool _isInWorld = false;
};

const RegisterTool<Specimen> registration("specimen", "Shows every feature of the UI toolkit on one page");

} // namespace

} // namespace ViviruZI::DevTools
