#pragma once

#include "Localization/L.h"
#include "Toolkit/Controls/Label.h"

#include <string>

namespace ViviruZI::UI {

/// "Hi Ana" as rich text, or the anonymous greeting for an empty name.
inline std::string Greeting(const std::string& userName)
{
    return userName.empty() ? L::Home_Title_GreetingAnonymous()
                            : L::Home_Title_Greeting(Toolkit::EscapeRichText(userName));
}

} // namespace ViviruZI::UI
