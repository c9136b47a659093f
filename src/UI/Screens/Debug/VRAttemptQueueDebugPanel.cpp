/*
 * Builds a fixed frame of heading, summary, buttons and scrolling list, which `Show` fills with a
 * snapshot of the queue. Button presses leave through the public events, and the panel's content
 * does not change until `Show` is called again. `Dispose` ends the panel's use and also runs from
 * the destructor.
 */
#include "UI/Screens/Debug/VRAttemptQueueDebugPanel.h"

#include <fmt/format.h>

#include <algorithm>

namespace ViviruZI::UI {

VRAttemptQueueDebugPanel::VRAttemptQueueDebugPanel()
    : _root(Make().WithName("attempt-queue").WithStyle("background-color: rgba(0, 0, 0, 0.85); padding: 12px 16px"))
{
    _root->Add<Label>("Attempt queue")
        .WithStyle("color: white; font-size: 22px; font-weight: bold; margin-bottom: 6px");
    _summary = _root->Add<Label>("(not read yet)")
                   .WithName("attempt-queue-summary")
                   .WithStyle("color: rgb(204, 217, 230); font-size: 16px; margin-bottom: 8px");

    const auto bar = _root->Add().WithStyle("flex-direction: row; margin-bottom: 8px");
    AddButton(bar, "Refresh", &VRAttemptQueueDebugPanel::OnRefreshClicked);
    AddButton(bar, "Expire tokens", &VRAttemptQueueDebugPanel::OnExpireTokensClicked);
    AddButton(bar, "Flush now", &VRAttemptQueueDebugPanel::OnFlushClicked);

    _list = _root->Add<ScrollView>().WithName("attempt-queue-list").WithStyle("flex-grow: 1");
}

VRAttemptQueueDebugPanel::~VRAttemptQueueDebugPanel()
{
    // After an explicit `Dispose`, this finds no subscribers and no parent left and changes
    // nothing.
    Dispose();
}

Ref<Button> VRAttemptQueueDebugPanel::AddButton(const Ref<>& bar, std::string text,
                                                Event<> VRAttemptQueueDebugPanel::* pressed)
{
    const auto button = bar->Add<Button>(std::move(text));
    button->Style().Parse("height: 44px; margin-right: 8px; padding: 0 14px; font-size: 16px; justify-content: center");
    // The member pointer lets one helper serve every button. The event is looked up in this object
    // at each press, so hosts can subscribe after construction, but the panel has to stay at its
    // address.
    button->OnClick([this, pressed] { (this->*pressed).Raise(); });
    return button;
}

void VRAttemptQueueDebugPanel::Show(const std::optional<std::vector<Row>>& rows)
{
    // Cleared before the early return, so that an empty queue leaves no old rows behind.
    _list->Clear();
    if (!rows || rows->empty()) {
        _summary->SetText("queue is EMPTY — everything played has reached the backend");
        return;
    }
    // With five rows of which two have an expired refresh token, the summary says that 5 are
    // waiting and 2 can no longer be delivered; with none expired it says only "5 waiting".
    const auto lost = std::ranges::count_if(*rows, &Row::RefreshExpired);
    _summary->SetText(lost > 0 ? fmt::format("{0} waiting — {1} can no longer be delivered (refresh token expired)",
                                             rows->size(), lost)
                               : fmt::format("{0} waiting", rows->size()));
    for (const Row& row : *rows)
        AddRow(row);
}

void VRAttemptQueueDebugPanel::AddRow(const Row& row)
{
    const auto element =
        _list->Add()
            .WithClass("attempt-queue-row")
            .WithStyle("margin-bottom: 6px; padding-bottom: 6px; border-bottom: 1px solid rgba(255, 255, 255, 0.15)");
    element->Add<Label>(DescribeRow(row)).WithStyle("color: white; font-size: 16px");
    const auto state = element->Add<Label>(DescribeState(row)).WithStyle("font-size: 14px");
    // The refresh token alone decides the colour: an expired access token leaves the line grey.
    state->Style().SetColor(row.RefreshExpired ? Color{1, 0.45f, 0.45f, 1} : Color{0.75f, 0.8f, 0.85f, 1});
}

std::string VRAttemptQueueDebugPanel::DescribeRow(const Row& row)
{
    return fmt::format("{0}   {1} old   retries {2}   {3} events", row.ShortId, row.Age, row.Retries, row.EventCount);
}

std::string VRAttemptQueueDebugPanel::DescribeState(const Row& row)
{
    const auto validity = [](bool expired) { return expired ? "EXPIRED" : "valid"; };
    // A row without scenario ids shows "?", and the last placeholder stays empty unless the row
    // has been reported.
    return fmt::format("scenarios {}   access {}   refresh {}{}", row.ScenarioIds.empty() ? "?" : row.ScenarioIds,
                       validity(row.AccessExpired), validity(row.RefreshExpired), row.Reported ? "   [reported]" : "");
}

void VRAttemptQueueDebugPanel::SetVisible(bool visible)
{
    _root->SetDisplayed(visible);
}

void VRAttemptQueueDebugPanel::Dispose()
{
    OnRefreshClicked.Clear();
    OnExpireTokensClicked.Clear();
    OnFlushClicked.Clear();
    if (_root && _root->Parent())
        _root->Detach();
}

} // namespace ViviruZI::UI
