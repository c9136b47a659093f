/*
 * Registers one row type per kind of banner with the home list and decides which single banner row
 * the list gets. `SetWanted` records a name for each wanted banner, and `AppendTo` emits a row for
 * the first in priority, carrying that name. The list then builds the element through `MakeBanner`
 * and fills its label in the bind callback. The callbacks given to the list and the buttons
 * capture `this`, so the object must outlive their use.
 */
#include "UI/Screens/Home/HomeBanners.h"

#include "Localization/L.h"
#include "Localization/LocalizationManager.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/ButtonHover.h"

#include <fmt/format.h>

namespace ViviruZI::UI {

namespace {

struct BannerNames {
    const char* Type;
    const char* Button;
};

// `Type` also forms the item type and the label's name. A new banner needs its own case, since the
// fallback holds null pointers, which cannot be appended to the prefix.
BannerNames NamesOf(HomeBanner banner)
{
    switch (banner) {
    case HomeBanner::Lms: return {"lms-banner", "lms-close"};
    case HomeBanner::Anonymous: return {"anonymous-banner", "anonymous-sign-out"};
    case HomeBanner::Demo: return {"demo-banner", "demo-close"};
    case HomeBanner::Group: return {"group-banner", "group-switch-user"};
    }
    return {};
}

std::string DemoLink()
{
    const auto color = Engine::Color32::From(BrandColors::Primary);
    // Each channel becomes two hex digits, so 255, 128, 0 gives `#FF8000`. This only looks like a
    // link; the press is handled by the button that `MakeBanner` puts around the label.
    return fmt::format("<color=#{:02X}{:02X}{:02X}><u>{}</u></color>", color.R, color.G, color.B,
                       Localization::LocalizationManager::GetAddressHost("website"));
}

std::string MessageOf(HomeBanner banner, const std::string& plainName)
{
    // The label reads rich text, so names are escaped, while `DemoLink` is passed as the markup it
    // is.
    const std::string name = Toolkit::EscapeRichText(plainName);
    switch (banner) {
    case HomeBanner::Lms: return L::Home_Message_LmsMode(name);
    case HomeBanner::Anonymous:
        return plainName.empty() ? L::Home_Message_AnonymousNoGroup() : L::Home_Message_Anonymous(name);
    case HomeBanner::Demo: return L::Home_Message_DemoLearnMore(DemoLink());
    case HomeBanner::Group:
        return plainName.empty() ? L::Home_Message_GroupSharedDevice() : L::Home_Message_GroupSharedDeviceIn(name);
    }
    return {};
}

std::string ButtonTextOf(HomeBanner banner)
{
    if (banner == HomeBanner::Lms)
        return L::Home_Button_LmsModeClose();
    return banner == HomeBanner::Group ? L::Home_Button_SwitchUserGroupSharedDevice()
                                       : L::Settings_Button_UserSignOut();
}

} // namespace

HomeBanners::HomeBanners(VirtualScrollView& list, FormFactor form, Callback<HomeBanner> onButton, Action onLearnMore)
    : _prefix(form == FormFactor::VR ? "vr-" : ""), _onButton(std::move(onButton)), _onLearnMore(std::move(onLearnMore))
{
    for (const HomeBanner banner : {HomeBanner::Lms, HomeBanner::Anonymous, HomeBanner::Demo, HomeBanner::Group}) {
        // On a headset `Lms` gives the type `vr-lms-banner` and the selector
        // `#vr-lms-banner-label`, which must match the name set in `MakeBanner`.
        const std::string type = _prefix + NamesOf(banner).Type;
        list.RegisterItemType(
            type, form == FormFactor::VR ? 84 : 96, [this, banner] { return MakeBanner(banner); },
            [banner, label = "#" + type + "-label"](const Ref<>& element, const std::any& name) {
                // The row must carry a `std::string`, as `AppendTo` puts there; `any_cast` throws
                // on another type.
                element->Get<Label>(label)->SetText(MessageOf(banner, std::any_cast<std::string>(name)));
            });
    }
}

void HomeBanners::SetWanted(HomeBanner banner, bool wanted, std::string name)
{
    if (wanted)
        _wanted[banner] = std::move(name);
    else
        _wanted.erase(banner);
}

void HomeBanners::AppendTo(std::vector<VirtualItem>& items) const
{
    if (_wanted.empty())
        return;
    // The map sorts by enum value, so its first entry has the highest priority: with `Demo` and
    // `Group` wanted, `Demo` shows, and once it is erased `Group` takes its place at the next
    // rebuild.
    const auto& [banner, name] = *_wanted.begin();
    items.push_back({_prefix + NamesOf(banner).Type, name});
}

Ref<> HomeBanners::MakeBanner(HomeBanner banner) const
{
    // All kinds share the demo banner's classes; only the element names differ by kind.
    const std::string block = _prefix + "demo-banner";
    const bool isPlain = banner != HomeBanner::Lms;
    const Ref<> element = Make().WithClass(block);
    element->SetClass(block + "--plain", isPlain);

    const auto label = Make<Label>().WithName(_prefix + NamesOf(banner).Type + "-label").WithClass(block + "__label");
    // The demo message is itself a button, so its label is unpickable to let the press reach that
    // button.
    if (banner == HomeBanner::Demo) {
        const auto link = element->Add<Button>("", _onLearnMore).WithName(_prefix + "demo-learn-more");
        link.WithClass("home-banner__text")->Add(label.Unpickable());
    } else {
        element->Add(label.WithClass("home-banner__text"));
    }

    const auto button = element->Add<Button>(ButtonTextOf(banner), [this, banner] { Notify(_onButton, banner); });
    button.WithName(_prefix + NamesOf(banner).Button).WithClass(block + "__close");
    button->SetClass(block + "__close--auto", isPlain);
    ButtonHover::Fill(button, isPlain ? BrandColors::Ink : BrandColors::Primary);
    return element;
}

} // namespace ViviruZI::UI
