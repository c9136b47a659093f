/*
 * Serves two kinds of tab button: those it makes for a list row, and those a template already
 * holds, which it finds by tab name.
 */
#include "UI/Components/TabStrip.h"

namespace ViviruZI::UI::TabStrip {

Ref<> MakeRow(const std::vector<Tab>& tabs)
{
    const Ref<> card = Make().WithClass("tabs-card");
    const Ref<> frame = card->Add().WithClass("tabs-frame");
    for (const Tab& tab : tabs)
        frame->Add<Button>(tab.Text, tab.OnClick).WithName(tab.Name).WithClass("tab");
    return card;
}

void WireBottomBar(const Ref<>& root, const std::vector<Tab>& tabs)
{
    for (const Tab& tab : tabs) {
        const auto button = root->Get<Button>("#" + tab.Name);
        button->Get<Label>(".vr-bottom-tab__label")->SetText(tab.Text);
        button->OnClick(tab.OnClick);
    }
}

void SetActive(const Ref<>& button, bool active)
{
    // The class "tab" is what MakeRow gives its buttons; a button without it is taken for one of
    // the bottom bar.
    button->SetClass(button->HasClass("tab") ? "tab--active" : "vr-bottom-tab--active", active);
}

} // namespace ViviruZI::UI::TabStrip
