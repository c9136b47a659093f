/*
 * Fills the settings screen by turning each record of the data into a card through
 * BuildSettingsCard. The constructor wires what outlives a refresh: the back button, the fading
 * header and, on a headset, the scroll buttons. SetData clears the scroll content and builds it
 * anew, so references to old cards do not survive it.
 */
#include "UI/Screens/Settings/SettingsPanel.h"

#include "Localization/L.h"
#include "UI/Components/ToggleSwitch.h"
#include "UI/Screens/Settings/SettingsCards.h"

namespace ViviruZI::UI {

namespace {

constexpr float TitleHeight = 46;

/// Returns the left column. What is added to it is shared out between both once its heights are known.
Ref<> AddMasonry(const Ref<>& parent)
{
    const Ref<> masonry = parent->Add().WithClass("settings-masonry");
    const Ref<> left = masonry->Add().WithClass("settings-masonry__col");
    const Ref<> right = masonry->Add().WithClass("settings-masonry__col");

    // Heights exist only after layout, hence the wait for the event. Moving cards changes the
    // geometry again, so the flag lets the sharing out run just once.
    masonry->On<GeometryChangedEvent>([left, right, isBalanced = false]() mutable {
        if (std::exchange(isBalanced, true))
            return;

        float leftExcess = 0;
        for (const Ref<>& card : left->Children()) {
            const float height = card->Height() + card->Resolved().MarginBottom.Value;
            // A card goes right only while the left column is ahead. Heights 100, 60, 50, 80 give
            // an excess of 100, 40, -10, 70: the first and last stay left.
            if (leftExcess <= 0) {
                leftExcess += height;
            } else {
                leftExcess -= height;
                right->Add(card);
            }
        }
    });
    return left;
}

} // namespace

SettingsPanel::SettingsPanel(const Template& layout, Actions actions, FormFactor form)
    : ScreenPanel(layout), _actions(std::move(actions)), _form(form), _scrollView(Get<ScrollView>("#settings-scroll"))
{
    // Reads the member, as the parameter has already been moved from.
    OnClick("#back-button", _actions.OnBack);
    FadingHeader(Get("#settings-header"), _scrollView, "settings-header__shadow-line--visible", TitleHeight)
        .SetTitle(L::Settings_Title());

    if (form == FormFactor::VR) {
        _scrollButtons = VRScrollButtons::For(_scrollView);
        _scrollButtons->PositionNextTo(Root(), Get("#settings-root"));
    }
}

void SettingsPanel::SetData(const SettingsPanelData& data)
{
    SetText("#version-label", data.VersionText);

    const Ref<> content = _scrollView->Content();
    content->Clear();
    content->Add<Label>(L::Settings_Title()).WithClass("settings-panel__title");
    const Ref<> column = _form == FormFactor::VR ? AddMasonry(content) : content;
    for (const SettingsCardData& card : data.Cards)
        column->Add(BuildSettingsCard(card, _actions, _form));
}

void SettingsPanel::SetVideoQuality(bool isHigh)
{
    // Finds nothing when the data held no video quality card.
    if (const auto toggle = Root()->Find<ToggleSwitch>("#video-quality-card .toggle-switch"))
        toggle->SetValue(isHigh);
}

} // namespace ViviruZI::UI
