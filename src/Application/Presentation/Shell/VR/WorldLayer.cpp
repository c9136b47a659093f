/*
 * Builds the panels that float before the headset's menu and the shade behind them. A layer takes
 * its pose from the anchor through FollowTargetTransform, so its owner never has to move it.
 */
#include "Application/Presentation/Shell/VR/WorldLayer.h"

#include "Application/Presentation/Shell/VR/FollowTargetTransform.h"
#include "Toolkit/Toolkit.h"
#include "UI/Utils/ScreenMetrics.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::Application {

using namespace Toolkit;

WorldLayer::WorldLayer(std::string name, Engine::Node& anchor, LayerPlace place)
    : OwnedDocument(std::move(name),
                    PanelSettings::World(UI::ScreenMetrics::VRPixelsPerUnit, UI::ScreenMetrics::VRLayer),
                    place.SortingOrder)
{
    GetNode().SetLocalScale(VRPanelScale);
    GetNode().Add<FollowTargetTransform>(anchor, place.ForwardOffset);
    UI::Theme::Apply(Root());
}

// Two parts do the work: the blocker sits inside the covered panel and takes its input, while the
// shade is a panel of its own that shows the gradient.
DimLayer::DimLayer(const std::string& name, const Ref<>& covered, Engine::Node& anchor, LayerPlace place)
    : _blocker(AddInputBlocker(covered, name)), _shade(name, anchor, place)
{
    _shade.Root()->Add().WithName("vr-dim-gradient").WithClass("vr-popup-gradient").Unpickable();
}

Ref<> AddInputBlocker(const Ref<>& parent, std::string_view name)
{
    return parent->Add().WithName(name).WithStyle("position: absolute; inset: 0");
}

} // namespace ViviruZI::Application
