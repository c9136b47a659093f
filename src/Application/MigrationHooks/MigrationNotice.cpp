/*
 * Places the overlay's root directly in the menu on a phone or tablet, and on a headset builds two
 * layers at the menu's node, a dim one and one with the cards.
 */
#include "Application/MigrationHooks/MigrationNotice.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Overlays/MigrationCards.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Core/Log.h"
#include "Utils/DeviceDetect.h"
#include "XR/Cursor/VRCursor.h"

namespace ViviruZI::Application {
namespace {

// The overlay has the higher value in both fields, 0.3 over 0.25 and 30 over 25, which keeps the
// cards in front of the dim.
constexpr LayerPlace DimPlace{.ForwardOffset = 0.25f, .SortingOrder = 25};
constexpr LayerPlace OverlayPlace{.ForwardOffset = 0.3f, .SortingOrder = 30};

} // namespace

MigrationNotice::MigrationNotice(MenuSurface& menu, std::shared_ptr<MigrationCards> overlay)
    : _overlay(std::move(overlay))
{
    // Both layers stay empty in this case.
    if (!Utils::DeviceDetect::IsVR()) {
        menu.Root()->Add(_overlay->Root());
        return;
    }

    _dim.emplace("MigrationDim", menu.GetNode(), DimPlace);
    _dim->Root()->Add().WithName("vr-migration-dim-gradient").WithClass("vr-popup-gradient").Unpickable();
    _layer.emplace("MigrationOverlay", menu.GetNode(), OverlayPlace);
    _layer->Root()->Add(_overlay->Root());
    // Attached to the layer with the cards, not to the dim, because only the cards have something
    // to press.
    XR::VRCursor::Attach(_layer->Root());
    Log::Info(Logs::Migration, "VR 'connect to continue' overlay spawned.");
}

} // namespace ViviruZI::Application
