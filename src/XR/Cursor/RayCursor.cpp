/*
 * Draws one ray's dot, marks the card under it and passes a press through empty panels. Update
 * runs once a frame: it handles a new press, picks a tilted region or else a panel, then moves the
 * dot and the card's class. Each host visited keeps its own dot container, of which at most one is
 * shown.
 */
#include "XR/Cursor/RayCursor.h"

#include "XR/Cursor/CursorPicker.h"
#include "XR/Cursor/PanelHits.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Cursor/VRCursorManager.h"
#include "XR/Gaze/VRGazeManager.h"
#include "XR/Rays/RayInteractor.h"

namespace ViviruZI::XR {

using namespace Toolkit;

namespace {

constexpr std::string_view ControllerHoverClass = "controller-hovered";

Ref<> CreateCursorElements()
{
    // The container has no size and cannot be picked, so it neither covers the panel's content nor
    // takes its clicks.
    auto container = Make().WithName(CursorPicker::CursorHostName).Unpickable();
    container->Style().Parse("position: absolute; left: 0; top: 0; width: 0; height: 0");
    const auto dot = container->Add().WithName("vr-cursor").WithStyle("position: absolute; border-radius: 50%");
    dot.Unpickable()->Style().SetBorderWidth(VRCursor::BorderWidth).SetBorderColor(VRCursor::BorderColor);
    return container;
}

} // namespace

RayCursor::RayCursor(RayInteractor& interactor) : _interactor(interactor) {}

RayCursor::~RayCursor()
{
    Hide();
}

RayInteractor* RayCursor::Interactor() const
{
    return _interactor.Get();
}

bool RayCursor::IsPressed() const
{
    return _interactor && _interactor->IsPressed();
}

void RayCursor::Update(const Pins& pins)
{
    if (!_interactor || !_interactor->IsPointing())
        return Hide();
    // The exchange stores the new state and returns the old one, so the condition holds only in
    // the frame where the press begins.
    if (!std::exchange(_wasPressed, IsPressed()) && _wasPressed)
        FallThroughClick();

    const Ray ray = _interactor->GetRay();
    const auto tilted = CursorPicker::PickTiltedRegion(ray);
    // On a tilted region the hover stays empty, so no card is marked and Hover() reports no panel.
    _hover = tilted ? std::nullopt : CursorPicker::PickPanel(ray);
    if (tilted) {
        ShowDot(tilted->Target, tilted->Local);
    } else if (_hover) {
        const auto pin = pins.find(_hover->Target);
        // A pin moves only the dot. The hover and the card below still follow the ray's real
        // point.
        ShowDot(_hover->Target, pin != pins.end() ? pin->second : _hover->Local);
    } else {
        HideDot();
    }
    MoveClass(ControllerHoverClass, _hoveredCard,
              _hover ? CursorPicker::FindCardAt(_hover->Target, _hover->Local) : nullptr);
}

void RayCursor::Hide()
{
    HideDot();
    _hover.reset();
    MoveClass(ControllerHoverClass, _hoveredCard, nullptr);
}

// Walks the hits from near to far and stops at the first panel with something to click. If that is
// the nearest panel, the ray's ordinary press handles it and nothing is done here.
void RayCursor::FallThroughClick()
{
    const auto hits = HitsOnRoots(_interactor->GetRay(), VRCursorManager::MaxRayCastDistance);
    for (const auto& hit : hits) {
        const auto picked = VRGazeManager::ManualPick(hit.Target, hit.Local);
        if (!picked)
            continue;
        // The ray's own press has the last word on what is covered, clipped or turned away, and must not click again.
        if (&hit != &hits.front() && picked == _interactor->UiTarget()) {
            _interactor->WithholdClick();
            VRGazeManager::DispatchClick(picked);
        }
        return;
    }
}

void RayCursor::ShowDot(const Ref<>& host, Vec2 position)
{
    // Hosts that are gone are dropped first, along with their dots.
    std::erase_if(_containers, [](const auto& entry) { return !entry.first; });
    Ref<>& container = _containers[host];
    if (!container)
        container = CreateCursorElements();
    if (container != _shownContainer)
        HideDot();
    _shownContainer = container;

    const auto parent = host->Content();
    // The container is kept as the last child so that the dot is drawn over the content. It is
    // added again only when something else has taken that place.
    if (parent->ChildCount() == 0 || parent->ChildAt(parent->ChildCount() - 1) != container)
        parent->Add(container);
    // Absolute children are placed from inside the border.
    const Vec2 border(parent->Resolved().BorderLeftWidth, parent->Resolved().BorderTopWidth);
    // With a left border of 4 pixels, a point 100 pixels from the parent's edge needs a
    // translation of 96.
    const Vec2 offset = host->LocalTo(parent, position) - border;
    container->Style().SetTranslate(offset.x, offset.y).SetDisplay(Display::Flex);

    // In whole pixels, so that a swaying head does not lay the panel out again every frame.
    const float size = std::round(CursorPicker::ComputeSize(host));
    auto& dot = container->ChildAt(0)->Style();
    // Half the size to the left and up puts the dot's centre on the container's origin: a dot of
    // 32 starts at -16.
    dot.SetSize(size, size).SetLeft(-size / 2).SetTop(-size / 2);
    dot.SetBackgroundColor(IsPressed() ? VRCursor::PressColor() : VRCursor::NormalColor);
    dot.SetScale(IsPressed() ? VRCursor::PressScale : 1);
}

void RayCursor::HideDot()
{
    if (const auto container = std::exchange(_shownContainer, nullptr))
        container->SetDisplayed(false);
}

} // namespace ViviruZI::XR
