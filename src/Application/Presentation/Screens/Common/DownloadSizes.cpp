/*
 * Chooses a scenario's listed size for a quality, and turns byte counts into text for the reader
 * or whole numbers.
 */
#include "Application/Presentation/Screens/Common/DownloadSizes.h"

#include "Core/Text/DisplayNumbers.h"
#include "Data/Lookup/VideoExtensions.h"
#include "Localization/LocalizationManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace ViviruZI::Application {

std::string FormatBytes(double bytes)
{
    // Units are powers of 1024: 1572864 bytes divided by 1048576 gives 1.5, shown in MB. One byte
    // short of a megabyte still counts in KB.
    constexpr double Kilobyte = 1024, Megabyte = 1024 * Kilobyte, Gigabyte = 1024 * Megabyte;
    const std::string language = Localization::LocalizationManager::CurrentLocale();
    if (bytes >= Gigabyte)
        return FormatDecimalForReader(bytes / Gigabyte, 1, language) + " GB";
    if (bytes >= Megabyte)
        return FormatDecimalForReader(bytes / Megabyte, 1, language) + " MB";
    return FormatDecimalForReader(bytes / Kilobyte, 0, language) + " KB";
}

double DownloadBytes(const ScenarioSummary& scenario, MediaSize quality)
{
    if (!scenario.Sizes || scenario.Sizes->empty())
        return 0;
    const auto& sizes = *scenario.Sizes;
    const auto match = std::ranges::find(sizes, ToEventQuality(quality), &ScenarioSizeData::Quality);
    return (match != sizes.end() ? *match : sizes.front()).ByteSize;
}

std::string FormatScenarioSize(const ScenarioSummary& scenario, MediaSize quality)
{
    // Checked here as well, because the 0 from `DownloadBytes` would be shown as a size.
    return scenario.Sizes && !scenario.Sizes->empty() ? FormatBytes(DownloadBytes(scenario, quality)) : "";
}

int64_t ToWholeBytes(double bytes)
{
    // Converting a double outside the range of `int64_t` is undefined. The upper limit of 1e18
    // lies below that type's maximum of about 9.2e18, and negative sizes become 0.
    return static_cast<int64_t>(std::clamp(bytes, 0.0, 1e18));
}

} // namespace ViviruZI::Application
