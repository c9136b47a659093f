#pragma once

#include "Engine/Math/Color.h"
#include "Toolkit/Elements/Element.h"

#include <vector>

/// The panels that the controller's cursor and the gaze work on. An element counts only while it is on a panel.
namespace ViviruZI::XR::VRCursor {

inline constexpr Engine::Color NormalColor{1, 1, 1, 0.5f};
inline constexpr Engine::Color BorderColor{0.6f, 0.6f, 0.6f, 0.4f};
inline constexpr float BaseSizePx = 32;
inline constexpr float BorderWidth = 1;
inline constexpr float PressScale = 0.85f;

/// Registers the root of a world document. Does nothing on a phone or a tablet.
void Attach(const Toolkit::Ref<>& root);
/// Registers an element that its style turns out of its panel's plane.
void AttachTiltedRegion(const Toolkit::Ref<>& region);

/// Those that are on a panel now, in the order of their registration.
std::vector<Toolkit::Ref<>> Roots();
std::vector<Toolkit::Ref<>> TiltedRegions();

/// The gaze reaches nothing but the topmost modal root.
void PushModal(const Toolkit::Ref<>& root);
void PopModal(const Toolkit::Ref<>& root);
Toolkit::Ref<> ActiveModal();

Engine::Color PressColor();
/// The alpha is ignored.
void SetPressColor(Engine::Color color);

} // namespace ViviruZI::XR::VRCursor
