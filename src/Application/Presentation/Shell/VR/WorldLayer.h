#pragma once

#include "Application/Presentation/OwnedDocument.h"

namespace ViviruZI::Application {

/// Of the menu and of every panel stacked in front of it.
inline constexpr float VRPanelScale = 0.5f;

/// Where a layer floats: metres in front of its anchor, and its turn in drawing and picking.
struct LayerPlace {
    float ForwardOffset;
    int SortingOrder;
};

/// A themed panel in front of the headset's menu, or of another layer, that moves with it.
class WorldLayer : public OwnedDocument {
public:
    WorldLayer(std::string name, Engine::Node& anchor, LayerPlace place);
};

/// Darkens what lies behind a layer, and keeps the pointer off `covered`, for as long as it lives.
class DimLayer {
public:
    DimLayer(const std::string& name, const Toolkit::Ref<>& covered, Engine::Node& anchor, LayerPlace place);

private:
    Toolkit::Owned<> _blocker;
    WorldLayer _shade;
};

/// An invisible element over the whole of `parent` that takes every pointer.
Toolkit::Ref<> AddInputBlocker(const Toolkit::Ref<>& parent, std::string_view name);

} // namespace ViviruZI::Application
