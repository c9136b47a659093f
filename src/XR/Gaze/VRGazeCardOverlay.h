#pragma once

#include "Toolkit/Elements/Element.h"

#include <string_view>

/// A glance at a card must not open it, so the card under the gaze is covered by a button that does.
/// One card has it at a time.
namespace ViviruZI::XR::VRGazeCardOverlay {

inline constexpr std::string_view OverlayClass = "gaze-card-overlay";
inline constexpr std::string_view CtaClass = "gaze-card-cta";

void Show(const Toolkit::Ref<>& card);
void Hide(const Toolkit::Ref<>& card);
void HideAll();

} // namespace ViviruZI::XR::VRGazeCardOverlay
