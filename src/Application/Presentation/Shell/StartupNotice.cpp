/*
 * Builds the card shown while there is no first screen, either for a wait on storage or for a
 * failed start. The two factories choose the texts, and the private constructor lays them out
 * under the given parent, leaving out the parts that are empty.
 */
#include "Application/Presentation/Shell/StartupNotice.h"

#include "Application/Bootstrap/StartupFailure.h"
#include "Localization/L.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Application {

using namespace Toolkit;

StartupNotice StartupNotice::StorageWaitNotice(const Ref<>& parent)
{
    return {parent, "storage-wait-notice-root", L::Startup_Title_WaitingForStorage(),
            L::Startup_Message_WaitingForStorage()};
}

// The cause and what to do next are the trainee's to read; the program's own words, in English, only where it names
// no cause that the trainee could act on, for whoever they ask.
StartupNotice StartupNotice::FailureNotice(const Ref<>& parent, const StartupFailure& failure)
{
    using Cause = StartupFailure::Cause;
    // Subject, settings path and detail come from outside the localised texts, so each is escaped
    // before a label shows it; otherwise markup characters in them could be read as formatting.
    const std::string subject = EscapeRichText(failure.Subject);
    switch (failure.Kind) {
    case Cause::UnknownFeature:
        return {parent, "startup-failure-notice-root", L::Startup_Title_Failure(),
                L::Startup_Message_UnknownFeature(subject),
                L::Startup_Message_CheckSettings(EscapeRichText(failure.SettingsFile.string()))};
    case Cause::Storage:
        return {parent, "startup-failure-notice-root", L::Startup_Title_Failure(),
                L::Startup_Message_StorageFailed(subject), L::Startup_Message_CheckStorage()};
    // Leaves the switch for the general notice below, which also takes a value that no case names.
    case Cause::Unexpected: break;
    }
    // The one notice that passes a detail; if that is empty, the constructor adds no label for it.
    return {parent,
            "startup-failure-notice-root",
            L::Startup_Title_Failure(),
            L::Startup_Message_Unexpected(),
            L::Startup_Message_TryAgain(),
            EscapeRichText(failure.Detail)};
}

// _root owns the added element, so the whole card leaves the parent's tree with the notice. A
// storage wait passes neither advice nor detail and gets just a title and a body.
StartupNotice::StartupNotice(const Ref<>& parent, std::string_view name, const std::string& title,
                             const std::string& body, const std::string& advice, const std::string& detail)
    : _root(parent->Add().WithName(name).WithClass("startup-notice"))
{
    _root->AddStyleSheet(StyleSheet::Load("styles/startup-notice.css"));
    const auto card = _root->Add().WithClass("startup-notice__card");
    card->Add<Label>(title).WithClass("confirm-popup__title");
    card->Add<Label>(body).WithClass("confirm-popup__body");
    if (!advice.empty())
        card->Add<Label>(advice)
            .WithName("startup-notice-advice")
            .WithClass("confirm-popup__body startup-notice__advice");
    if (!detail.empty())
        card->Add<Label>(detail).WithName("startup-notice-detail").WithClass("startup-notice__detail");
}

} // namespace ViviruZI::Application
