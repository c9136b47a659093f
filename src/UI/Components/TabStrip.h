#pragma once

#include "UI/Utils/FormFactor.h"
#include "UI/ViewTypes.h"

#include <vector>

/// A screen's tabs: a list row of pills on flat screens, the template's bottom bar on a headset.
namespace ViviruZI::UI::TabStrip {

inline constexpr float RowHeight = 56;

struct Tab {
    /// Of its button.
    std::string Name;
    std::string Text;
    Action OnClick;
};

/// The list row (class "tabs-card"), to which more controls may be added.
Ref<> MakeRow(const std::vector<Tab>& tabs);
/// Labels and wires the bottom bar's buttons.
void WireBottomBar(const Ref<>& root, const std::vector<Tab>& tabs);

void SetActive(const Ref<>& button, bool active);

} // namespace ViviruZI::UI::TabStrip
