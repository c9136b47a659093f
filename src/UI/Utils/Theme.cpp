/*
 * Prepares a root element with the shared sheet, its device class and the brand colours as style
 * variables, and loads the template that belongs to a layout and form. The tints are computed from
 * the primary colour when `Apply` runs, so they follow a later change of brand only after another
 * call.
 */
#include "UI/Utils/Theme.h"

#include "UI/Utils/BrandColors.h"

#include <fmt/format.h>

namespace ViviruZI::UI::Theme {

namespace {

std::string_view FileName(ScreenLayout layout)
{
    // There is no default case, so compilers can warn when a new layout has no name here. A value
    // outside the enumeration gives an empty name.
    switch (layout) {
    case ScreenLayout::Welcome: return "welcome";
    case ScreenLayout::FillCode: return "fill-code";
    case ScreenLayout::FillEmail: return "fill-email";
    case ScreenLayout::EmailSent: return "email-sent";
    case ScreenLayout::Demo: return "demo";
    case ScreenLayout::AcceptTerms: return "accept-terms";
    case ScreenLayout::SharedDeviceWaiting: return "shared-device-waiting";
    case ScreenLayout::SharedDeviceSuccess: return "shared-device-success";
    case ScreenLayout::SharedDeviceGroup: return "shared-device-group";
    case ScreenLayout::Home: return "home";
    case ScreenLayout::CourseDetails: return "course-details";
    case ScreenLayout::ScenarioDetails: return "scenario-details";
    case ScreenLayout::Settings: return "settings";
    case ScreenLayout::EditProfile: return "edit-profile";
    case ScreenLayout::TopBar: return "top-bar";
    }
    return {};
}

} // namespace

void Apply(const Ref<>& root, FormFactor form)
{
    root->AddStyleSheet(Toolkit::StyleSheet::Load("styles/global.css"));
    root->SetClass("device--tablet", form == FormFactor::Tablet);
    root->SetClass("device--vr", form == FormFactor::VR);
    // The tints are white with 8% or 18% of the primary colour: a green channel of 0.275 becomes
    // about 0.942 in the weaker one.
    root->Style()
        .SetVariable("--color-primary", BrandColors::Primary)
        .SetVariable("--color-primary-tint", Engine::Lerp(Engine::Colors::White, BrandColors::Primary, 0.08f))
        .SetVariable("--color-primary-tint-strong", Engine::Lerp(Engine::Colors::White, BrandColors::Primary, 0.18f))
        .SetVariable("--color-secondary", BrandColors::Secondary);
}

std::shared_ptr<const Template> LoadLayout(ScreenLayout layout, FormFactor form)
{
    // The top bar comes from "vr" and the scenario details from "flat" whatever the form. Home
    // depends on it: "layouts/vr/home.xml" on a headset, "layouts/flat/home.xml" on a tablet.
    const bool isVRVariant =
        layout == ScreenLayout::TopBar || (form == FormFactor::VR && layout != ScreenLayout::ScenarioDetails);
    return Template::Load(fmt::format("layouts/{}/{}.xml", isVRVariant ? "vr" : "flat", FileName(layout)));
}

} // namespace ViviruZI::UI::Theme
