#pragma once

#include "UI/Utils/FormFactor.h"
#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// Every layout template. A headset has its own variant of each but the scenario details; the top bar is its alone.
enum class ScreenLayout {
    Welcome,
    FillCode,
    FillEmail,
    EmailSent,
    Demo,
    AcceptTerms,
    SharedDeviceWaiting,
    SharedDeviceSuccess,
    SharedDeviceGroup,
    Home,
    CourseDetails,
    ScenarioDetails,
    Settings,
    EditProfile,
    TopBar,
};

/// Where the views find their look.
namespace Theme {

/// Prepares a root that will hold screens or popups: the global sheets, the current brand colours, and the class
/// "device--tablet" or "device--vr".
void Apply(const Ref<>& root, FormFactor form = CurrentFormFactor());

/// Throws `MarkupError` when the file is missing or faulty.
std::shared_ptr<const Template> LoadLayout(ScreenLayout layout, FormFactor form = CurrentFormFactor());

} // namespace Theme

} // namespace ViviruZI::UI
