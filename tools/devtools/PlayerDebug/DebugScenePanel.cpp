/*
 * Builds the debug scene's control column and turns each input into one of the panel's public
 * events. The constructor adds the controls from top to bottom with the help of the Add methods,
 * and no playback state is kept here; whoever subscribes does the work.
 */
#include "DebugScenePanel.h"

#include "Toolkit/Controls/Dropdown.h"
#include "Toolkit/Controls/Slider.h"
#include "Toolkit/Controls/Toggle.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::DevTools {

using namespace Toolkit;

DebugScenePanel::DebugScenePanel(std::vector<std::string> sceneNames) : _root(Make().WithClass("debug-panel"))
{
    _root->AddStyleSheet(StyleSheet::Load("styles/devtools/player-debug.css"));
    _root->Add<Label>("Debug Controls").WithClass("debug-panel__title");
    AddField("Scene")->Add<Dropdown>(std::move(sceneNames)).WithName("scene")->OnIndexChanged([this](int index) {
        OnSceneSelected.Raise(index);
    });
    AddField("Time")->Add<Slider>(0.0f, 30.0f).WithName("time")->OnValueChanged([this](float seconds) {
        OnTimeChanged.Raise(seconds);
    });

    const auto transport = _root->Add().WithClass("debug-panel__transport");
    transport->Add<Button>("Play")->OnClick([this] { OnPlay.Raise(); });
    transport->Add<Button>("Pause")->OnClick([this] { OnPause.Raise(); });
    transport->Add<Button>("Step")->OnClick([this] { OnStep.Raise(); });

    AddSeparator();
    // The handler is attached after the toggle has its starting value, so that value raises no
    // event. Subscribers have to start out the same way: the four overlays on and wide mode off.
    AddToggle("Bounding Boxes", true, OnShowBoundingBoxes);
    AddToggle("Pivot Points", true, OnShowPivotPoints);
    AddToggle("Anchor Lines", true, OnShowAnchorLines);
    AddToggle("Element Info", true, OnShowElementInfo);
    AddToggle("Wide Mode", false, OnWideMode);
    AddSeparator();
    _root->Add<Button>("Load JSON...").WithClass("debug-panel__load")->OnClick([this] { OnLoadJson.Raise(); });
}

Ref<> DebugScenePanel::AddField(std::string label)
{
    const auto field = _root->Add().WithClass("debug-panel__field");
    field->Add<Label>(std::move(label)).WithClass("debug-panel__caption");
    return field;
}

void DebugScenePanel::AddSeparator()
{
    _root->Add().WithClass("debug-panel__separator");
}

void DebugScenePanel::AddToggle(std::string label, bool defaultValue, Event<bool>& changed)
{
    // Captures the event by reference, so it has to be a member that outlives the toggle, not a
    // temporary.
    _root->Add<Toggle>(std::move(label), defaultValue)->OnValueChanged([&changed](bool on) { changed.Raise(on); });
}

} // namespace ViviruZI::DevTools
