#pragma once

#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/PointerInput.h"

#include <vector>

namespace ViviruZI::Toolkit {
class Document;
}

namespace ViviruZI::XR {

/// The world document whose root this is; null for any other element.
Toolkit::Document* DocumentOfRoot(const Toolkit::Ref<>& root);

/// Whether a point in an element's pixels is in its box, and at least `margin` from every edge.
bool IsInsideBox(const Toolkit::Element& element, Engine::Vec2 point, float margin = 0);

/// Where a ray passes through the boxes of the registered roots, the nearest first and equals in registration order.
std::vector<Toolkit::PickHit> HitsOnRoots(const Engine::Ray& ray, float reach);

/// The scenario or course card that holds an element, or is it.
Toolkit::Ref<> CardOf(const Toolkit::Ref<>& element);

/// Takes a class from the element that `marked` remembers, and gives it to `next`. Either may be empty.
void MoveClass(std::string_view name, Toolkit::Ref<>& marked, const Toolkit::Ref<>& next);

} // namespace ViviruZI::XR
