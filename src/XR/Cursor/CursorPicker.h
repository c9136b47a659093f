#pragma once

#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/PointerInput.h"

#include <optional>

/// Decides where a ray's cursor goes. It is more generous than `VRGazeManager::ManualPick`, which decides clicks:
/// it heeds neither clipping nor visibility, so that the dot stays on a panel wherever the panel has anything.
namespace ViviruZI::XR::CursorPicker {

inline constexpr std::string_view CursorHostName = "vr-cursor-container";

/// The registered root, and the point on it: the nearest with content under the ray. The root itself is no content.
std::optional<Toolkit::PickHit> PickPanel(const Engine::Ray& ray);
/// The first tilted region that the ray meets, which wins over every panel.
std::optional<Toolkit::PickHit> PickTiltedRegion(const Engine::Ray& ray);
Toolkit::Ref<> FindCardAt(const Toolkit::Ref<>& root, Engine::Vec2 point);

/// In the pixels of the element's document, such that the dot looks the same size at any distance.
float ComputeSize(const Toolkit::Ref<>& element);

} // namespace ViviruZI::XR::CursorPicker
