/*
 * Converts points between a panel's pixels and world x and y, and puts off work until the panel
 * has a size. World z is dropped and one scale serves both axes.
 */
#include "UI/Utils/WorldSpaceUI.h"

namespace ViviruZI::UI::WorldSpaceUI {

float GetScale(const Toolkit::Document& document)
{
    return document.Root()->Height() > 0 ? glm::length(Engine::TransformVector(document.PanelToWorld(), {0, 1, 0})) : 0;
}

Vec2 RootCSSToWorld(const Toolkit::Document& document, Vec2 point)
{
    return LocalToWorld(document.Root(), document, point);
}

Vec2 WorldToRootCSS(const Toolkit::Document& document, Vec2 world)
{
    const float scale = GetScale(document);
    // Pixels count downwards but world y upwards, hence the negative scale. With the origin at (1,
    // 2) and a scale of 0.01, world (1.5, 1) is pixel (50, 100).
    return scale > 0 ? (world - RootCSSToWorld(document, {0, 0})) / Vec2(scale, -scale) : Vec2(0);
}

Vec2 LocalToWorld(const Ref<>& element, const Toolkit::Document& document, Vec2 local)
{
    return Vec2(document.LocalToWorld(element, local));
}

void WhenLayoutReady(const Toolkit::Document& document, Action callback, std::chrono::milliseconds retryInterval)
{
    document.Root()->Every(retryInterval, [root = document.Root(), callback = std::move(callback)] {
        // True keeps the timer going; false ends it after the one call.
        if (root->Height() <= 0)
            return true;
        Notify(callback);
        return false;
    });
}

} // namespace ViviruZI::UI::WorldSpaceUI
