/*
 * Makes a pair of paging buttons that scroll a view by pages and follow its state. For builds them
 * and wires them to a scroll view; PositionNextTo then places them beside a reference element.
 * Both rely on geometry events, so the buttons adapt when content or layout changes.
 */
#include "UI/Components/VRScrollButtons.h"

#include "Toolkit/Text/Icons.h"
#include "UI/Utils/DragScrollManipulator.h"
#include "UI/Utils/ScrollPaging.h"

namespace ViviruZI::UI {

namespace {

// From the reference's bottom right corner: 8 to the right and 122 up.
constexpr Vec2 OffsetFromCorner{8, -122};

/// From layout alone, because the reference may be in the middle of an entrance that scales it.
Vec2 BottomRightIn(const Ref<>& ancestor, Ref<> element)
{
    // Starts with the element's size and adds each position on the way up to the ancestor, whose
    // own position is left out.
    Vec2 corner = element->Layout().Size();
    for (; element && element != ancestor; element = element->Parent())
        corner += element->Layout().Position();
    return corner;
}

} // namespace

VRScrollButtons::VRScrollButtons(Callback<float> onPage)
{
    AddClass("vr-scroll-buttons");
    // The sign is the paging direction: -1 goes up, 1 goes down.
    _upButton = AddButton("up", [onPage] { Notify(onPage, -1.0f); });
    _downButton = AddButton("down", [onPage] { Notify(onPage, 1.0f); });
}

Ref<Button> VRScrollButtons::AddButton(const std::string& direction, Action action)
{
    const auto button = Add<Button>("", std::move(action)).WithName("page-" + direction).WithClass("vr-scroll-btn");
    // Both buttons use the same arrow; the class with the direction tells them apart for styling.
    button->Add<Label>(Toolkit::Icons::ArrowLeft)
        .WithClass("icon vr-scroll-btn__icon vr-scroll-btn__icon--" + direction);
    return button;
}

Ref<VRScrollButtons> VRScrollButtons::For(const Ref<ScrollView>& scrollView, Ref<> rows)
{
    // Without rows of its own, the view's whole content is handed to the paging.
    if (!rows)
        rows = scrollView->Content();
    scrollView->AddClass("vr-pick-clip");
    scrollView->AddManipulator<DragScrollManipulator>();

    const auto buttons =
        Make<VRScrollButtons>([=](float direction) { ScrollPaging::ScrollByPage(scrollView, rows, direction); });
    buttons->Follow(scrollView);
    return buttons;
}

void VRScrollButtons::Follow(const Ref<ScrollView>& scrollView)
{
    const auto update = [buttons = Ref<VRScrollButtons>(this), scrollView] {
        if (!buttons)
            return;
        buttons->SetVisible(scrollView->MaxOffset() > 0);
        // One pixel of tolerance at both ends. With a maximum of 300, an offset of 299.5 counts as
        // the bottom and disables the down button.
        buttons->UpdateState(scrollView->Offset() > 1, scrollView->Offset() < scrollView->MaxOffset() - 1);
    };
    scrollView->OnScroll([update](float) { update(); });
    // The maximum offset can change without any scrolling, when the viewport is resized or rows
    // are added, so both sizes are watched too.
    scrollView->Viewport()->On<GeometryChangedEvent>(update);
    scrollView->Content()->On<GeometryChangedEvent>(update);
    // Sets the first state, before any event has come.
    update();
}

void VRScrollButtons::UpdateState(bool canScrollUp, bool canScrollDown)
{
    for (const auto& [button, canScroll] : {std::pair{_upButton, canScrollUp}, {_downButton, canScrollDown}}) {
        button->SetClass("vr-scroll-btn--disabled", !canScroll);
        button->SetEnabled(canScroll);
    }
    Style().SetVisibility(canScrollUp || canScrollDown ? Toolkit::Visibility::Visible : Toolkit::Visibility::Hidden);
}

void VRScrollButtons::PositionNextTo(const Ref<>& panelRoot, const Ref<>& reference)
{
    if (!panelRoot || !reference)
        return;

    const Ref<> buttons = panelRoot->Add(Ref<>(this));
    Style().SetPosition(Toolkit::Positioning::Absolute);
    const auto place = [=] {
        // Skips a reference that has no width yet; its next geometry change places the buttons.
        if (!buttons || !reference || reference->Width() <= 0)
            return;
        // A reference of 400 by 300 at (100, 50) in the panel has its corner at (500, 350), which
        // puts the buttons at (508, 228).
        const Vec2 position = BottomRightIn(panelRoot, reference) + OffsetFromCorner;
        buttons->Style().SetLeft(position.x).SetTop(position.y);
    };
    reference->On<GeometryChangedEvent>(place);
    panelRoot->On<GeometryChangedEvent>(place);
    // Covers a reference that is laid out already and may not send another event.
    place();
}

} // namespace ViviruZI::UI
