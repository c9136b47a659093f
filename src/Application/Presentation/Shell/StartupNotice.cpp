#include "Application/Presentation/Shell/StartupNotice.h"

#include "Localization/L.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Application {

using namespace Toolkit;

StartupNotice StartupNotice::StorageWaitNotice(const Ref<>& parent)
{
    return {parent, "storage-wait-notice-root", L::Startup_Title_WaitingForStorage(),
            L::Startup_Message_WaitingForStorage()};
}

StartupNotice StartupNotice::FailureNotice(const Ref<>& parent, const std::string& reason)
{
    return {parent, "startup-failure-notice-root", L::Startup_Title_Failure(), EscapeRichText(reason)};
}

StartupNotice::StartupNotice(const Ref<>& parent, std::string_view name, const std::string& title,
                             const std::string& body)
    : _root(parent->Add().WithName(name).WithClass("startup-notice"))
{
    _root->AddStyleSheet(StyleSheet::Load("styles/startup-notice.css"));
    const auto card = _root->Add().WithClass("startup-notice__card");
    card->Add<Label>(title).WithClass("confirm-popup__title");
    card->Add<Label>(body).WithClass("confirm-popup__body");
}

} // namespace ViviruZI::Application
