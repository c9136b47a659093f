/*
 * Builds the previews of the popups. Unlike the panels they do not clear the stage: each opens on
 * its layer, over the screen or menu that is already there. Confirm and Selector make a preview
 * function from a few texts, while popups that need more have a function of their own. Their
 * callbacks only write to the log, so no choice made in a popup has a further effect.
 */
#include "Previews.h"

#include "../LogCategories.h"
#include "Core/Text/Numbers.h"
#include "Localization/L.h"
#include "UI/Popups/AnotherDevicePopup.h"
#include "UI/Popups/ConfirmPopup.h"
#include "UI/Popups/LoadingPopup.h"
#include "UI/Popups/RemoteStartScenarioPopup.h"
#include "UI/Popups/SelectorPopup.h"

namespace ViviruZI::DevTools {

using namespace UI;

namespace {

using Context = const PreviewContext&;

// Returns the popup for callers that still want to change it, such as ShowAnotherDevice and
// ShowLoading; the others drop the pointer.
template <class Kind, class... Args>
std::shared_ptr<Kind> Show(Context gallery, Args... args)
{
    const auto popup = std::make_shared<Kind>(std::move(args)...);
    popup->Show(gallery.Stage.Layer(), 0);
    return popup;
}

// Runs once, when the list is built; the returned lambda runs each time the preview opens. It
// copies `type`, but of `question` and `action` only the pointers, so pass string literals or
// other texts that live as long as the list.
auto Confirm(const std::string& type, const char* question, const char* action, Color color)
{
    return [=](Context gallery) {
        Show<ConfirmPopup>(gallery, ConfirmPopupData{question, "", action, color, "Cancel"},
                           LogOnly("Confirmed: " + type), LogOnly("Cancelled: " + type));
    };
}

// `title` is kept as a pointer, as in Confirm, while `options` is copied into the lambda and
// copied again for each popup, so it can be opened repeatedly.
auto Selector(const std::string& type, const char* title, std::vector<std::string> options)
{
    return [=](Context gallery) {
        Show<SelectorPopup>(gallery, SelectorPopupData{title, "", options, 2},
                            SelectorPopup::Actions{[](int index) { Log::Info(Logs::Plain, "Selected: {}", index); },
                                                   LogOnly("Cancelled: " + type)});
    };
}

void ShowAnotherDevice(Context gallery)
{
    Show<AnotherDevicePopup>(gallery, LogOnly("Close another device"), LogOnly("Refresh code"))->SetCode("482915");
}

// Only builds the popup. The caller decides how it opens: "video-quality" uses Show and
// "video-test" uses ShowConfirmOnly.
std::shared_ptr<VideoQualityPopup> MakeVideoQuality()
{
    const auto done = [](VideoQuality quality) {
        Log::Info(Logs::Plain, "Quality selected: {}", quality == VideoQuality::High ? "High" : "Medium");
    };
    const auto confirm = [](bool seen) { Log::Info(Logs::Plain, "4K confirm: {}", BoolText(seen)); };
    const auto popup = std::make_shared<VideoQualityPopup>(
        SampleContent::VideoQuality(), VideoQualityPopup::Actions{done, LogOnly("Quality cancelled"), confirm});
    popup->SetVideoTexture(SampleContent::Thumbnail());
    return popup;
}

// Passes a single callback, where Confirm passes a second one for cancelling. Fields that are not
// named here, such as the colour, keep their defaults.
void ShowExplanation(Context gallery)
{
    Show<ConfirmPopup>(gallery,
                       ConfirmPopupData{.Title = L::RoleplayAboutPopup_Title(),
                                        .Body = L::RoleplayAboutPopup_Message(),
                                        .ActionText = L::Roleplay_Button_EchoDetected(),
                                        .LeftAlignText = true},
                       LogOnly("Explanation read"));
}

void ShowLoading(Context gallery)
{
    const auto popup = Show<LoadingPopup>(gallery, L::ScenarioDetails_Title_VoiceControlDownload(),
                                          L::ScenarioDetails_Message_VoiceControlDownload());
    // Stands in for the end of real work by removing the popup after five seconds. The lambda
    // captures a reference and not the shared pointer, so the timer does not keep the popup alive.
    popup->Root()->After(5s, [&loading = *popup] { loading.Remove(); });
}

// The popup data is filled by position, so the order of these values has to follow the order of
// the fields in the struct.
void ShowRemoteStart(Context gallery)
{
    Show<RemoteStartScenarioPopup>(
        gallery,
        RemoteStartScenarioPopupData{
            L::Home_Message_RemoteClassStartScenario(), L::Home_Notification_RemoteClassStartScenario(),
            L::Home_Button_RemoteClassStartScenarioStart(), L::Home_Button_RemoteClassStartScenarioDecline(),
            BrandColors::Primary, gallery.Samples.Title("Scenario title"), SampleContent::Thumbnail(),
            SampleContent::ClientLogo(), 3},
        LogOnly("Remote start"), LogOnly("Remote start declined"));
}

} // namespace

// The deletions and the sign-out share the warning colour, while "download-all" uses the ink
// colour. "group-filter" is also opened by name from the shared device group panel, so a new name
// is needed there as well. Its vector holds the same text four times, which makes four equal rows.
std::vector<Preview> PopupPreviews()
{
    const Color warning = BrandColors::Warning;
    return {
        {"delete-download", "P1. Delete Download",
         Confirm("delete", "Are you sure you want to delete this download?", "Delete download", warning)},
        {"delete-all", "P2. Delete All",
         Confirm("deleteAll", "Are you sure you want to delete all downloads?", "Delete all downloads", warning)},
        {"download-all", "P3. Download All",
         Confirm("downloadAll", "Are you sure you want to download all scenarios in this course?",
                 "Download all scenarios", BrandColors::Ink)},
        {"sign-out", "P4. Sign Out", Confirm("signOut", "Are you sure you want to sign out?", "Sign out", warning)},
        {"group-filter", "P6. Group Filter",
         Selector("group", "Select group", std::vector<std::string>(4, "Group name"))},
        {"language", "P7. Language",
         Selector("language", "Select language",
                  {"Device language (English)", "Dutch", "English", "French", "German", "Italian", "Spanish"})},
        {"another-device", "P8. Another Device", ShowAnotherDevice},
        {"video-quality", "P9. Video Quality",
         [](Context gallery) { MakeVideoQuality()->Show(gallery.Stage.Layer(), 0); }},
        {"video-test", "P10. 4K Test",
         [](Context gallery) { MakeVideoQuality()->ShowConfirmOnly(gallery.Stage.Layer(), 0); }},
        {"filter", "P11. Home Filter",
         [](Context gallery) { Show<FilterPopup>(gallery, gallery.Samples.Filters(), FilterPopup::Actions{}); }},
        {"explanation", "P12. Explanation", ShowExplanation},
        {"loading", "P13. Loading", ShowLoading},
        {"remote-start", "P14. Remote Start", ShowRemoteStart},
    };
}

} // namespace ViviruZI::DevTools
