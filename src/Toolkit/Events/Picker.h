#pragma once

#include "Toolkit/Events/PointerInput.h"

#include <optional>

namespace ViviruZI::Toolkit {

/// The topmost pickable element of a tree under a ray in panel coordinates.
std::optional<PickHit> PickElement(Element& root, const Ray& aim);

/// Where a ray in panel coordinates meets the plane of an element, inside its box or not.
std::optional<PickHit> ProjectOnto(Element& element, const Ray& aim);

} // namespace ViviruZI::Toolkit
