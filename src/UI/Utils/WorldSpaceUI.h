#pragma once

#include "Toolkit/Panels/Document.h"
#include "UI/ViewTypes.h"

/// Between the pixels of an unrotated world panel and the world's x and y.
namespace ViviruZI::UI::WorldSpaceUI {

/// World units to a pixel; 0 until the document is laid out.
float GetScale(const Toolkit::Document& document);

Vec2 RootCSSToWorld(const Toolkit::Document& document, Vec2 point);
/// The origin until the document is laid out.
Vec2 WorldToRootCSS(const Toolkit::Document& document, Vec2 world);
Vec2 LocalToWorld(const Ref<>& element, const Toolkit::Document& document, Vec2 local);

/// Calls back once, as soon as the document has a size.
void WhenLayoutReady(const Toolkit::Document& document, Action callback, std::chrono::milliseconds retryInterval);

} // namespace ViviruZI::UI::WorldSpaceUI
