/*
 * Keeps the lists of registered roots, tilted regions and modal roots that the cursor and gaze
 * code work from. The lists last as long as the program, so elements that are gone are weeded out
 * when a list is read.
 */
#include "XR/Cursor/VRCursor.h"

#include "Utils/DeviceDetect.h"
#include "XR/Input/VRThumbstickScroll.h"

#include <algorithm>

namespace ViviruZI::XR::VRCursor {
namespace {

using Toolkit::Ref;

constexpr float PressAlpha = 0.5f;

std::vector<Ref<>> roots;
std::vector<Ref<>> tiltedRegions;
std::vector<Ref<>> modalRoots;
Engine::Color pressColor{1, 0.42f, 0.21f, PressAlpha};

bool IsOffPanel(const Ref<>& element)
{
    return !element || !element->IsAttached();
}

/// True when the element was not there yet.
bool Register(std::vector<Ref<>>& list, const Ref<>& element)
{
    if (!element || !Utils::DeviceDetect::IsVR() || std::ranges::find(list, element) != list.end())
        return false;
    list.push_back(element);
    return true;
}

// Elements that no longer exist leave the list for good. Those merely off a panel are left out of
// the returned copy only, so they count again once attached.
std::vector<Ref<>> OnPanels(std::vector<Ref<>>& list)
{
    std::erase_if(list, [](const Ref<>& element) { return !element; });
    auto shown = list;
    std::erase_if(shown, IsOffPanel);
    return shown;
}

} // namespace

void Attach(const Ref<>& root)
{
    if (Register(roots, root))
        VRThumbstickScroll::TrackPanel(root);
}

void AttachTiltedRegion(const Ref<>& region)
{
    Register(tiltedRegions, region);
}

std::vector<Ref<>> Roots()
{
    return OnPanels(roots);
}

std::vector<Ref<>> TiltedRegions()
{
    return OnPanels(tiltedRegions);
}

void PushModal(const Ref<>& root)
{
    // Removing it first keeps one entry per root, and pushing a root again moves it to the top.
    PopModal(root);
    if (root)
        modalRoots.push_back(root);
}

void PopModal(const Ref<>& root)
{
    std::erase(modalRoots, root);
}

Ref<> ActiveModal()
{
    // Unlike the other lists, a root found off its panel at the top is forgotten, and must be
    // pushed again to count.
    while (!modalRoots.empty() && IsOffPanel(modalRoots.back()))
        modalRoots.pop_back();
    return modalRoots.empty() ? nullptr : modalRoots.back();
}

Engine::Color PressColor()
{
    return pressColor;
}

void SetPressColor(Engine::Color color)
{
    pressColor = color.WithAlpha(PressAlpha);
}

} // namespace ViviruZI::XR::VRCursor
