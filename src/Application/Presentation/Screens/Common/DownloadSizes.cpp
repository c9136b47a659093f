#include "Application/Presentation/Screens/Common/DownloadSizes.h"

#include "Data/Lookup/VideoExtensions.h"

#include <fmt/format.h>

#include <algorithm>

namespace ViviruZI::Application {

std::string FormatBytes(double bytes)
{
    constexpr double Kilobyte = 1024, Megabyte = 1024 * Kilobyte, Gigabyte = 1024 * Megabyte;
    if (bytes >= Gigabyte)
        return fmt::format("{:.1f} GB", bytes / Gigabyte);
    return bytes >= Megabyte ? fmt::format("{:.1f} MB", bytes / Megabyte) : fmt::format("{:.0f} KB", bytes / Kilobyte);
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
    return scenario.Sizes && !scenario.Sizes->empty() ? FormatBytes(DownloadBytes(scenario, quality)) : "";
}

int64_t ToWholeBytes(double bytes)
{
    return static_cast<int64_t>(std::clamp(bytes, 0.0, 1e18));
}

} // namespace ViviruZI::Application
