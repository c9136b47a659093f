#pragma once

#include "Data/LanguageData.h"
#include "Utils/SystemLanguage.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Localization {

using Utils::SystemLanguage;

/// A language that the user can choose for the interface.
struct LanguageItem {
    std::string Id;
    SystemLanguage Language = SystemLanguage::English;
    /// The language's name in that language.
    std::string DefaultLabel;
    /// The text key of the language's name.
    std::string LocalizationKey;
    std::string Locale;
};

/// Looks texts up in the current language, then in the built-in English, and at last answers with the key itself, so
/// that a text is never missing. The static functions use the manager that is alive, and work without one.
class LocalizationManager {
public:
    static constexpr std::string_view DefaultLocale = "EN";
    static constexpr std::string_view IdDeviceLanguage = "0";

    /// `Unknown` lets the device decide what the "device language" choice means.
    explicit LocalizationManager(SystemLanguage overrideLanguage = SystemLanguage::Unknown);
    LocalizationManager(SystemLanguage overrideLanguage, const std::filesystem::path& resource);
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;
    ~LocalizationManager();

    /// Fills in the build's own pages wherever a text has "<name_url/>" or "<name_host/>".
    void SetAddress(const std::string& name, std::string_view url);
    /// How such a page reads in a text; empty when it has not been set.
    static std::string GetAddressHost(const std::string& name);

    static std::string GetStringFromKeyWithDefault(std::string_view key);
    /// The locale of the texts shown now, such as "DE"; the built-in English without a manager.
    static std::string CurrentLocale();
    static std::string GetStringFromKeyWithLocale(std::string_view key, std::string_view locale);

    // Each leaves the current language as it is when the resource does not have the new one.
    static void ChangeCurrentLanguageWithLocale(std::string_view locale);
    static void ChangeCurrentLanguageWithId(std::string_view id);
    static void ChangeCurrentLanguageToUserDefined();

    /// The device-language item for an id that is not in the list.
    static LanguageItem GetLanguageItemFromId(std::string_view id);
    /// The device language first, then the fixed choices.
    static std::vector<LanguageItem> GetCurrentLanguageItems();

private:
    static std::string Resolve(const LanguageData* language, std::string_view key);
    const LanguageData* FindLast(std::string_view locale) const;

    SystemLanguage _overrideLanguage;
    std::vector<LanguageData> _languages;
    const LanguageData* _currentLanguage = nullptr;
    const LanguageData* _defaultLanguage = nullptr;
    std::map<std::string, std::string> _addressesByTag;
    LocalizationManager* _previous;
};

} // namespace ViviruZI::Localization
