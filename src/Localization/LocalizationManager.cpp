/*
 * Reads the translations from a JSON resource and answers look-ups from the chosen language,
 * falling back to the built-in English and then to the key. The static functions reach the living
 * manager through `instance`, which the constructor sets and the destructor puts back. Language
 * choices travel as ids, which lead to a `LanguageItem` and by its locale to the loaded
 * `LanguageData`. Every look-up ends in `Resolve`, which also fills in the page addresses.
 * `_currentLanguage` and `_defaultLanguage` point into `_languages`, so that vector must not
 * change after construction.
 */
#include "Localization/LocalizationManager.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Text/Strings.h"
#include "Localization/LanguageKeysList.h"
#include "Localization/StringExtensions.h"
#include "Utils/LocalPrefs.h"

#include <algorithm>

namespace ViviruZI::Localization {
namespace {

using namespace Utils;

// The newest living manager, or null when there is none.
LocalizationManager* instance = nullptr;

// The user's stored choice is compared with these ids, so giving an id to another language would
// change what a stored choice means. The order here is the order of the list that callers get.
const std::vector<LanguageItem>& FixedLanguages()
{
    static const std::vector<LanguageItem> items{
        {"6", SystemLanguage::Dutch, "Nederlands", "Settings_Label_Dutch", "NL"},
        {"1", SystemLanguage::English, "English", "Settings_Label_English", "EN"},
        {"2", SystemLanguage::French, "Français", "Settings_Label_French", "FR"},
        {"3", SystemLanguage::German, "Deutsch", "Settings_Label_German", "DE"},
        {"5", SystemLanguage::Italian, "Italiano", "Settings_Label_Italian", "IT"},
        {"4", SystemLanguage::Spanish, "Español", "Settings_Label_Spanish", "ES"},
    };
    return items;
}

const LanguageItem& SupportedItem(SystemLanguage language)
{
    const auto found = std::ranges::find(FixedLanguages(), language, &LanguageItem::Language);
    // The recursion ends after one step, because English is in the list.
    return found != FixedLanguages().end() ? *found : SupportedItem(SystemLanguage::English);
}

std::vector<LanguageData> ReadLanguages(const std::filesystem::path& resource)
{
    try {
        return Json::FromValue<std::vector<LanguageData>>(
            JsonValue::Parse(Files::ReadAll(resource))["data"]["languages"]);
    } catch (const std::exception&) {
        // A missing or malformed resource leaves no languages, and look-ups then use the built-in
        // English.
        return {};
    }
}

std::string_view Find(const LanguageData* language, std::string_view key)
{
    if (language) {
        const auto found = std::ranges::find(language->Translations, key, &TranslationData::Key);
        if (found != language->Translations.end())
            return found->Value;
    }
    const auto& english = LanguageKeysList::KeyListDictionary();
    const auto found = english.find(key);
    // The view may point into a translation, the built-in table or `key` itself, so it is good
    // only while its source lives. `Resolve` copies it at once.
    return found != english.end() ? found->second : key;
}

std::string_view HostOf(std::string_view url)
{
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 3);
    return url.substr(0, url.find_first_of("/?#"));
}

} // namespace

LocalizationManager::LocalizationManager(SystemLanguage overrideLanguage)
    : LocalizationManager(overrideLanguage, AssetPath("languages/languages-new.json"))
{
}

LocalizationManager::LocalizationManager(SystemLanguage overrideLanguage, const std::filesystem::path& resource)
    : _overrideLanguage(overrideLanguage), _languages(ReadLanguages(resource)), _previous(std::exchange(instance, this))
{
    // `instance` is already set here, which the next line needs: what the device-language choice
    // means depends on this manager's override. A stored "3" leads to "DE"; if the resource lacks
    // it, `_currentLanguage` stays null and look-ups use the default language.
    _defaultLanguage = FindLast(DefaultLocale);
    _currentLanguage = FindLast(GetLanguageItemFromId(LocalPrefs::Variables::ApplicationLanguage.Get()).Locale);
}

LocalizationManager::~LocalizationManager()
{
    // Managers that overlap must go in the reverse order of their making, or `instance` would
    // point to one that is gone.
    instance = _previous;
}

void LocalizationManager::SetAddress(const std::string& name, std::string_view url)
{
    // The name "help" fills the tags "<help_url/>" and "<help_host/>". Setting a name again
    // replaces both.
    _addressesByTag[name + "_url"] = url;
    _addressesByTag[name + "_host"] = HostOf(url);
}

std::string LocalizationManager::GetAddressHost(const std::string& name)
{
    if (!instance)
        return {};
    const auto found = instance->_addressesByTag.find(name + "_host");
    return found == instance->_addressesByTag.end() ? std::string() : found->second;
}

std::string LocalizationManager::GetStringFromKeyWithDefault(std::string_view key)
{
    if (!instance)
        return Resolve(nullptr, key);
    return Resolve(instance->_currentLanguage ? instance->_currentLanguage : instance->_defaultLanguage, key);
}

std::string LocalizationManager::CurrentLocale()
{
    const LanguageData* language =
        instance ? instance->_currentLanguage ? instance->_currentLanguage : instance->_defaultLanguage : nullptr;
    return language ? language->Locale : std::string(DefaultLocale);
}

std::string LocalizationManager::GetStringFromKeyWithLocale(std::string_view key, std::string_view locale)
{
    if (instance) {
        for (const auto& language : instance->_languages) {
            if (EqualsIgnoreCase(language.Locale, locale))
                return Resolve(&language, key);
        }
    }
    // An unknown locale gets the built-in English, not the current language.
    return Resolve(nullptr, key);
}

void LocalizationManager::ChangeCurrentLanguageWithLocale(std::string_view locale)
{
    if (const auto* language = instance ? instance->FindLast(locale) : nullptr)
        instance->_currentLanguage = language;
}

void LocalizationManager::ChangeCurrentLanguageWithId(std::string_view id)
{
    // An unknown id such as "9" comes back as the device item "0". Comparing the ids tells the two
    // apart, so the language stays.
    if (const auto item = GetLanguageItemFromId(id); item.Id == id)
        ChangeCurrentLanguageWithLocale(item.Locale);
}

void LocalizationManager::ChangeCurrentLanguageToUserDefined()
{
    ChangeCurrentLanguageWithId(LocalPrefs::Variables::ApplicationLanguage.Get());
}

LanguageItem LocalizationManager::GetLanguageItemFromId(std::string_view id)
{
    const auto items = GetCurrentLanguageItems();
    const auto found = std::ranges::find(items, id, &LanguageItem::Id);
    return found != items.end() ? *found : items.front();
}

std::vector<LanguageItem> LocalizationManager::GetCurrentLanguageItems()
{
    const bool isOverridden = instance && instance->_overrideLanguage != SystemLanguage::Unknown;
    // On a German device the first item is a copy of the German one, with the id "0" and its own
    // label. A device language outside the fixed list gives English.
    auto device = SupportedItem(isOverridden ? instance->_overrideLanguage : LanguageHelper::DeviceLanguage());
    device.Id = IdDeviceLanguage;
    device.DefaultLabel = "DeviceLanguage";

    auto items = FixedLanguages();
    // `GetLanguageItemFromId` relies on the device item being in front, as its answer for unknown
    // ids.
    items.insert(items.begin(), std::move(device));
    return items;
}

std::string LocalizationManager::Resolve(const LanguageData* language, std::string_view key)
{
    std::string text(Find(language, key));
    // Spares texts without a tag the loop. Tags with no address stay in the text, where `Text`
    // fills in its arguments afterwards.
    if (instance && Contains(text, "/>")) {
        for (const auto& [tag, address] : instance->_addressesByTag)
            text = ReplaceTag(text, tag, address);
    }
    return text;
}

const LanguageData* LocalizationManager::FindLast(std::string_view locale) const
{
    const LanguageData* last = nullptr;
    // Of several entries for one locale the last wins, and an entry without a locale never
    // matches.
    for (const auto& language : _languages) {
        if (!language.Locale.empty() && EqualsIgnoreCase(language.Locale, locale))
            last = &language;
    }
    return last;
}

} // namespace ViviruZI::Localization
