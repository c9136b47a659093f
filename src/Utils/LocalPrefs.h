#pragma once

#include "Core/Json/EnumTable.h"
#include "Core/Preferences.h"
#include "Data/Content/CatalogueFilters.h"
#include "Data/Content/ContentEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Utils {

enum class PlayStyle { Standing, Sitting };
EnumTable DescribeEnum(PlayStyle);

/// The user's settings, each under a fixed key of the current preference store, with its default.
namespace LocalPrefs {

/// Booleans are stored as 1 and 0, enumerations by name.
template <typename T>
struct Pref {
    std::string_view Key;
    std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T> Default;

    T Get() const
    {
        const auto& store = Preferences::Current();
        if constexpr (std::is_same_v<T, bool>) {
            return store.GetInt(Key, Default) == 1;
        } else if constexpr (std::is_same_v<T, int>) {
            return store.GetInt(Key, Default);
        } else if constexpr (std::is_same_v<T, float>) {
            return store.GetFloat(Key, Default);
        } else if constexpr (std::is_enum_v<T>) {
            const auto name = store.GetString(Key);
            const auto value = ParseEnum<T>(name);
            return value && IsDefined(*value) && EnumName(*value) == name ? *value : Default;
        } else {
            return store.GetString(Key, Default);
        }
    }

    void Set(const T& value) const
    {
        auto& store = Preferences::Current();
        if constexpr (std::is_integral_v<T>)
            store.SetInt(Key, value);
        else if constexpr (std::is_same_v<T, float>)
            store.SetFloat(Key, value);
        else if constexpr (std::is_enum_v<T>)
            store.SetString(Key, EnumName(value));
        else
            store.SetString(Key, value);
    }

    void Delete() const { Preferences::Current().DeleteKey(Key); }
};

/// A text for which absent is not the same as empty.
struct OptionalPref {
    std::string_view Key;

    std::optional<std::string> Get() const;
    void Set(const std::optional<std::string>& value) const;
};

namespace Variables {

inline constexpr Pref<MediaSize> SelectedMediaSize{"SelectedMediaSize", MediaSize::Normal};
inline constexpr Pref<SortFilterType> FiltersSortByType{"FiltersSortBy", SortFilterType::Alphabetical};
inline constexpr Pref<ShowFilterType> FiltersShowType{"FiltersShow", ShowFilterType::All};
inline constexpr Pref<ScenarioTypeFilter> FiltersScenarioType{"FiltersType", ScenarioTypeFilter::All};
inline constexpr OptionalPref SelectedGroup{"SelectedGroup"};
inline constexpr Pref<bool> VoiceControlIsActive{"VoiceControlActive", false};
inline constexpr Pref<bool> PassthroughIsActive{"PassthroughActive", false};
/// 1 for controllers, 0 for gaze.
inline constexpr Pref<int> UseController{"UseController", 1};
/// An id of `LocalizationManager`'s language list.
inline constexpr Pref<std::string> ApplicationLanguage{"ApplicationLanguage", "0"};
inline constexpr Pref<bool> PlayerMuted{"PlayerMuted", false};
inline constexpr Pref<bool> GyroEnabled{"GyroEnabled", true};
inline constexpr Pref<bool> SubtitlesEnabled{"SubtitlesEnabled", false};
inline constexpr Pref<bool> StereoEnabled{"StereoEnabled", true};

// Left by older versions for the migration to find. A verification code is never written here.
inline constexpr Pref<bool> V4DataMigrationFlag{"V4MigrationFlag", false};
inline constexpr struct {
    std::string_view Key = "VerificationCode";
    std::string Get() const { return Preferences::Current().GetString(Key); }
} VerificationCode;

// Installations may hold these, so their keys are taken, but nothing acts on them at present.
inline constexpr Pref<bool> ShowSwipeTutorial{"SwipeTutorial", true};
inline constexpr Pref<bool> MediaSizeCanBeChoosen{"MediaSizeCanBeChoosen", true};
inline constexpr Pref<bool> ShowSessionLoginCard{"ShowSessionLoginCard", true};
inline constexpr Pref<int> AppBundleVersion{"AppBuildVersion", 0};
inline constexpr Pref<int> MouseSensitivity{"MouseSensitivity", 100};
inline constexpr Pref<bool> CanPlayHighQuality{"SupportMediumQuality", false};
inline constexpr Pref<bool> HolidayModeActive{"HolidayModeActive", true};
inline constexpr Pref<Utils::PlayStyle> PlayStyle{"PlayStyle", Utils::PlayStyle::Standing};
inline constexpr Pref<bool> UseStereoscopic{"UseStereoscopic", true};
inline constexpr Pref<float> VrUiOffset{"VrUiOffset", 1.5f};
inline constexpr Pref<bool> IsDevice6Dof{"IsDevice6Dof", true};

} // namespace Variables

/// The client organisations that the user has hidden from the catalogue. Saving flushes the store at once.
namespace OrganizationsFilters {

std::vector<std::string> GetFilteredOutOrganizations();

void SaveOrganizationsFiltersList(const std::vector<std::string>& filteredOutOrganizations);
void ClearAllOrganizationsFilter();

} // namespace OrganizationsFilters

} // namespace LocalPrefs
} // namespace ViviruZI::Utils
