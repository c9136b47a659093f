/*
 * Chooses a scenario's language by matching a ranked list of wishes against the normalized codes
 * that the scenario offers. The card title then looks up the fetched texts for the chosen
 * language. Comparisons are exact, so codes have to pass through Normalize first.
 */
#include "Application/Presentation/Services/ScenarioLanguages.h"

#include "Application/Presentation/Services/ScenarioLanguagePrefs.h"
#include "Core/Text/Strings.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Localization/LocalizationManager.h"
#include "Localization/StringExtensions.h"
#include "Utils/LocalPrefs.h"

#include <algorithm>

namespace ViviruZI::Application::ScenarioLanguages {

using Localization::LocalizationManager;

std::string Normalize(std::string_view locale)
{
    return ToUpper(Trim(locale));
}

std::vector<std::string> Offered(const ScenarioSummary& summary)
{
    // A primary "de" with the locales "DE ", "en" and "" gives DE, EN.
    std::vector<std::string> offered;
    const auto offer = [&](const std::string& locale) {
        if (auto code = Normalize(locale); !code.empty() && std::ranges::count(offered, code) == 0)
            offered.push_back(std::move(code));
    };
    offer(summary.PrimaryLocale);
    std::ranges::for_each(summary.Locales, offer);
    return offered;
}

std::string Resolve(const ScenarioSummary& summary)
{
    const auto offered = Offered(summary);
    // With fewer than two languages there is nothing to choose, so the stored pick and the
    // settings are not consulted.
    if (offered.size() < 2)
        return offered.empty() ? "" : offered.front();

    const auto interfaceId = Utils::LocalPrefs::Variables::ApplicationLanguage.Get();
    const bool followsDevice = interfaceId == LocalizationManager::IdDeviceLanguage;
    const std::string wishes[] = {
        ScenarioLanguagePrefs::GetChoice(GetKey(summary).Value),
        followsDevice ? Utils::LanguageHelper::Get2LetterISOCodeFromSystemLanguage() : "",
        LocalizationManager::GetLanguageItemFromId(interfaceId).Locale,
    };
    // The order of the wishes decides, not that of the offer: "", "FR", "EN" against DE, EN, FR
    // gives FR. Blank wishes drop out because the offer holds no blanks, and a pick that is no
    // longer offered falls through to the next wish.
    const auto granted = std::ranges::find_first_of(wishes, offered);
    return granted != std::end(wishes) ? *granted : offered.front();
}

std::string CardTitle(const ScenarioSummary& summary)
{
    // Passing the summary's id keeps a title fetched for another version off the card.
    const auto texts = ScenarioLanguagePrefs::GetText(GetKey(summary).Value, Resolve(summary), summary.Id);
    return texts && !texts->Name.empty() ? texts->Name : summary.Name;
}

std::string DisplayName(std::string_view locale)
{
    const auto code = Normalize(locale);
    for (const auto& item : LocalizationManager::GetCurrentLanguageItems()) {
        if (item.Locale == code)
            return Localization::Translate(item.LocalizationKey);
    }
    return code;
}

} // namespace ViviruZI::Application::ScenarioLanguages
